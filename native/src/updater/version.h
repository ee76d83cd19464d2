// Release versions as the update manifest writes them ("1.0.10", "2.1.0-beta.2"), compared part by
// part as numbers, so that 1.0.10 is newer than 1.0.9.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace updater {

struct Version {
    std::vector<std::uint64_t> numbers;  // major, minor, patch (and any further parts)
    std::string pre;                     // after "-", empty for a release; build data after "+" is dropped
};

std::optional<Version> parse_version(std::string_view text);

// Whether `candidate` is newer than `current`; false when either does not read as a version.
bool is_newer(std::string_view candidate, std::string_view current);

}  // namespace updater
