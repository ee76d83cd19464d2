/*
 * Decides, member by member, whether an archive entry may be written and under which normal path.
 * normal_member_path turns an archive name into a relative slash-joined form or refuses it.
 * MemberCheck::admit then applies the limits and the link rules, remembering across calls the
 * symbolic links and folders seen so far. Members must therefore reach one MemberCheck per
 * package, in archive order.
 */
#include "updater/members.h"

#include <vector>

namespace updater {

namespace {

// Splits at every "/": "a//b" gives "a", "" and "b", a trailing "/" adds no empty part, and an
// empty path gives none.
std::vector<std::string_view> parts_of(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    return out + "\"";
}

}  // namespace

std::expected<std::string, std::string> normal_member_path(std::string_view path) {
    if (path.starts_with('/')) return std::unexpected("absolute path " + quoted(path));
    std::string out;
    for (const auto part : parts_of(path)) {
        // Empty and "." parts vanish, so "./a//b/" becomes "a/b", and "." or "" becomes "", the
        // top folder.
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::unexpected("\"..\" in path " + quoted(path));
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

// True when any proper prefix of the path that ends at a "/" is a recorded symbolic link; the full
// path itself is not tested.
bool MemberCheck::through_link(std::string_view path) const {
    for (auto slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1))
        if (links_.contains(path.substr(0, slash))) return true;
    return false;
}

std::expected<std::string, std::string> MemberCheck::admit(const Member& member) {
    const auto refuse = [&](std::string why) -> std::expected<std::string, std::string> {
        return std::unexpected("package refused: member " + quoted(member.path) + ": " + why);
    };
    if (++members_ > limits_.most_members) return refuse("too many members");
    auto path = normal_member_path(member.path);
    if (!path) return refuse(path.error());
    if (through_link(*path)) return refuse("path through a link");
    if (member.size < 0) return refuse("bad size");
    // Every parent folder is recorded as implied, whatever the member's kind, so a later file or
    // link cannot take a parent's place.
    for (auto slash = path->find('/'); slash != std::string::npos; slash = path->find('/', slash + 1))
        folders_.insert(path->substr(0, slash));
    // Sizes of every kind add to the total; the negative-size check above keeps the cast from
    // wrapping.
    bytes_ += static_cast<std::uint64_t>(member.size);
    if (bytes_ > limits_.most_bytes) return refuse("package too large when unpacked");
    switch (member.kind) {
        case MemberKind::Folder:
            if (links_.contains(*path)) return refuse("folder over a link");
            folders_.insert(*path);
            return path;
        case MemberKind::File:
            if (path->empty() || folders_.contains(*path)) return refuse("file over a folder");
            // A file written over an earlier symbolic link replaces it, so paths through that name
            // are no longer refused.
            links_.erase(*path);
            return path;
        case MemberKind::Hardlink: {
            if (path->empty() || folders_.contains(*path)) return refuse("link over a folder");
            auto target = normal_member_path(member.link);
            // The target must normalise to a non-empty path, which refuses absolute targets, ".."
            // parts and the top folder itself.
            if (!target || target->empty()) return refuse("hard link out of the folder");
            if (through_link(*target) || links_.contains(*target)) return refuse("hard link through a link");
            links_.erase(*path);
            return path;
        }
        case MemberKind::Symlink: {
            if (path->empty()) return refuse("link without a name");
            if (member.link.empty() || member.link.starts_with('/')) return refuse("link out of the folder");
            if (folders_.contains(*path)) return refuse("link over a folder");
            // Ascend only at the start of the target ("../../x", never "x/../y", whose ".." could
            // start from a link), and never above the top.
            const auto parts = parts_of(*path);
            // A link at "a/b/l" sits two folders deep, so its target may be "../../x" but not
            // "../../../x".
            std::size_t room = parts.size() - 1;
            bool descending = false;
            for (const auto part : parts_of(member.link)) {
                if (part.empty() || part == ".") continue;
                if (part != "..") {
                    descending = true;
                    continue;
                }
                if (descending || room == 0) return refuse("link out of the folder");
                --room;
            }
            links_.insert(*path);
            return path;
        }
        case MemberKind::Other: break;
    }
    return refuse("neither a file, a folder nor a link");
}

}  // namespace updater
