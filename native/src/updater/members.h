// The rules every member of an update package passes before anything is written: a relative path
// without "..", not through a link met earlier, link targets that stay inside the folder, only
// files, folders and links, and caps on the member count and the total size. One refused member
// refuses the whole package.
#pragma once

#include <cstdint>
#include <expected>
#include <set>
#include <string>
#include <string_view>

namespace updater {

struct MemberLimits {
    std::uint64_t most_members = 100000;
    std::uint64_t most_bytes = std::uint64_t(4) << 30;
};

enum class MemberKind { File, Folder, Symlink, Hardlink, Other };

struct Member {
    std::string path;  // as the archive names it
    MemberKind kind = MemberKind::File;
    std::string link;  // the target of a symbolic or hard link
    std::int64_t size = 0;
};

class MemberCheck {
public:
    explicit MemberCheck(MemberLimits limits) : limits_(limits) {}

    // The member's path in normal form ("a/b", "" for the top folder itself), or why it is refused.
    std::expected<std::string, std::string> admit(const Member& member);

private:
    bool through_link(std::string_view path) const;
    MemberLimits limits_;
    std::uint64_t members_ = 0;
    std::uint64_t bytes_ = 0;
    std::set<std::string, std::less<>> links_;    // symbolic links admitted so far
    std::set<std::string, std::less<>> folders_;  // folders admitted or implied so far
};

// A relative path in normal form (no "", "." or ".." parts, no leading or trailing "/"), or nothing
// when it is absolute or has a ".." part.
std::expected<std::string, std::string> normal_member_path(std::string_view path);

}  // namespace updater
