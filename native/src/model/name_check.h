// The check that ties a name the program gives a file or folder of its own to the very one it
// names. A clean-up removes only what carries the check of its own inode number, so a user's file
// of a like name, or a copy of one of the program's, is never taken for the program's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace model {

inline constexpr std::size_t kNameCheckLength = 16;

// 64 bits of FNV-1a over `key` (one for each kind of thing named), the name's own part and the
// inode number, as 16 lowercase hex digits.
std::string name_check(std::string_view key, std::string_view part, std::uint64_t inode);

}  // namespace model
