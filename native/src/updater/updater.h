// The service side of updating: the check against the release manifest, the install of a found
// release (download, signature, unpack, swap) and the pending update kept between the two.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "updater/http.h"
#include "updater/manifest.h"
#include "updater/members.h"

namespace updater {

// The update found by the last successful check, taken by the install. The lock is held only while
// the content is replaced or taken.
class Pending {
public:
    void replace(std::optional<Release> release);
    std::optional<Release> take();

private:
    std::mutex mutex_;
    std::optional<Release> release_;
};

// The program's one pending update.
Pending& pending();

struct Options {
    std::string current;                 // the running version
    std::vector<std::string> endpoints;  // the configured endpoints
    std::string public_key;              // the configured key (base64 of the key file)
    std::string folder;                  // the install folder
    HttpLimits manifest_limits{30, 1 << 20};
    HttpLimits package_limits{30, std::uint64_t(1) << 30};
    MemberLimits member_limits;
    // Told each step of an install ("downloaded", "verified", "unpacked", "swapped").
    std::function<void(std::string_view step)> on_step;
};

// The options of the running program: the compiled configuration with PLOVEX_UPDATE_URL and
// PLOVEX_UPDATE_PUBKEY (which counts only while the URL is set) applied, and the install folder.
std::expected<Options, std::string> program_options();

// The answer of update_check as JSON, {"current", "available", "auto"}.
std::expected<std::string, std::string> check(Pending& pending, const Options& options);

// update_install: takes the pending update and installs it.
std::expected<void, std::string> install(Pending& pending, const Options& options, const Progress& progress);

// Installs one release into options.folder.
std::expected<void, std::string> install_release(const Release& release, const Options& options,
                                                 const Progress& progress);

// An endpoint with its placeholders replaced.
std::string expand_endpoint(std::string url, std::string_view current);

// Whether the workbench should install without asking: PLOVEX_UPDATE_URL set and not empty and
// PLOVEX_UPDATE_AUTO exactly "1".
bool auto_install();

// Whether this process installed an update (its restart then runs the new version).
bool update_installed();

// Writes "[update] <text>" as one line on standard error.
void log_update(std::string_view text);

}  // namespace updater
