// The release manifest the update endpoint serves: {"version", "notes", "pub_date",
// "platforms": {"<os>-<arch>": {"url", "signature"}}}. Only this program's platform entry is kept.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace updater {

inline constexpr std::string_view kPlatformKey = "linux-x86_64";

struct Release {
    std::string version;
    std::optional<std::string> notes;
    std::optional<std::string> date;  // the release date as date_text writes it
    std::string url;
    std::string signature;  // base64 of the whole ".minisig" file
};

std::expected<Release, std::string> parse_manifest(std::string_view json, std::string_view platform_key = kPlatformKey);

}  // namespace updater
