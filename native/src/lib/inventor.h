// Inventor files open only through a STEP conversion that already lies in the conversion cache:
// the program reads no Inventor file itself. A source path P is converted into the cache folder as
// "<stem of P>-<16 hex digits of the path hash>.stp", valid while it is not older than the source.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace inventor {

inline constexpr std::string_view kNotInventor = "not an Inventor part (.ipt) or assembly (.iam)";
inline constexpr std::string_view kNeedsInventor =
    "Opening Inventor files needs Autodesk Inventor on Windows. On this computer, export STEP from Inventor "
    "(File > Export > CAD Format) and import that.";

// SipHash-1-3 with both keys zero over the path's bytes followed by the byte 0xFF.
std::uint64_t path_hash(std::string_view path);
// The cache file's name for a source path: stem (or "inventor"), hyphen, hash in 16 hex digits, ".stp".
std::string cache_name(std::string_view path);

// The cached STEP file for the source, or why there is none. Creates the cache folder.
std::expected<std::string, std::string> to_step(const std::string& path, const std::string& folder);

}  // namespace inventor
