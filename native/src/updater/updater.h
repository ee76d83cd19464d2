// The service side of updating: the check against the release manifest, the install of a found
// release (download, signature, unpack, swap) and the pending update kept between the two.
#pragma once

#include <chrono>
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

// The manifest gets a minute in all; a package as long as its length takes at 64 kB/s (at least a
// minute, at most two hours).
inline constexpr std::chrono::seconds kManifestDeadline{60};
inline constexpr std::uint64_t kFloorRate = 64 * 1024;
inline constexpr std::chrono::seconds kDownloadCeiling{2 * 60 * 60};

struct Options {
    std::string current;                 // the running version
    std::vector<std::string> endpoints;  // the configured endpoints
    std::string public_key;              // the configured key (base64 of the key file)
    std::string folder;                  // the install folder
    HttpLimits manifest_limits{30, 1 << 20, kManifestDeadline, 0, kManifestDeadline, {}};
    HttpLimits package_limits{30, std::uint64_t(1) << 30, kManifestDeadline, kFloorRate, kDownloadCeiling, {}};
    MemberLimits member_limits;
    // Told each step of an install ("downloaded", "verified", "unpacked", "swapped").
    std::function<void(std::string_view step)> on_step;
};

// Who asks: the running version and the name it gives the server ("Plovex/1.0.5").
struct Program {
    std::string version;
    std::string agent;
};

// Seconds in this variable replace the manifest's deadline of a minute and bound a download as a
// whole, whatever its length (a positive number; anything else is passed over).
inline constexpr const char* kUpdateSecondsVariable = "PLOVEX_UPDATE_SECONDS";

// The options of the running program: the compiled configuration with PLOVEX_UPDATE_URL,
// PLOVEX_UPDATE_PUBKEY (which counts only while the URL is set) and PLOVEX_UPDATE_SECONDS applied,
// and the install folder.
std::expected<Options, std::string> program_options(const Program& program);

// The answer of update_check as JSON, {"current", "available", "auto"}.
std::expected<std::string, std::string> check(Pending& pending, const Options& options);

// update_install: takes the pending update and installs it. Once `stopped` (may be empty; asked from
// another thread) answers true, the install ends without changing the install folder.
std::expected<void, std::string> install(Pending& pending, const Options& options, const Progress& progress,
                                         const Stopped& stopped = {});

// Installs one release into options.folder; the work folder goes away on every outcome.
std::expected<void, std::string> install_release(const Release& release, const Options& options,
                                                 const Progress& progress, const Stopped& stopped = {});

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
