// Fuzz target over the checks every member of an update package passes before it is written. The
// input is read as a list of members (a kind byte, a size byte, then the path and the link target,
// each ended by a zero byte) and offered to one MemberCheck with small caps. Beside it runs a model
// of the folder the admitted members would make: every admitted member must be written inside the
// folder, with nothing on its way that is a link, and every link admitted must lead, through any
// links it meets, to a place inside the folder. A member that breaks this, a cap exceeded, a
// refusal without its reason, or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "updater/members.h"

namespace {

void require(bool rule) {
    if (!rule) std::abort();
}

std::vector<std::string> parts_of(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c != '/') {
            part += c;
            continue;
        }
        if (!part.empty()) parts.push_back(part);
        part.clear();
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// The folder as the admitted members leave it: each path with the target of the link there
// ("" for anything that is not a symbolic link).
class Tree {
public:
    void put(const std::string& path, std::string link) { links_[path] = std::move(link); }
    bool is_link(const std::string& path) const {
        const auto it = links_.find(path);
        return it != links_.end() && !it->second.empty();
    }

    // Follows `target` from the folder `from` (its parts under the top) through any links met, as
    // the file system would; false when it leaves the top. A loop counts as inside (the system
    // refuses it).
    bool stays_inside(std::vector<std::string> from, std::string_view target, int hops = 0) const {
        return lands_inside(from, target, hops);
    }

    // Every admitted link, followed from where it stands, stays inside.
    bool links_stay_inside() const {
        for (const auto& [path, link] : links_) {
            if (link.empty()) continue;
            auto folder = parts_of(path);
            folder.pop_back();
            if (!stays_inside(folder, link)) return false;
        }
        return true;
    }

private:
    // As stays_inside, leaving in `at` the place the target leads to.
    bool lands_inside(std::vector<std::string>& at, std::string_view target, int hops) const {
        if (hops > 40) return true;
        if (target.starts_with('/')) return false;
        for (const auto& part : parts_of(target)) {
            if (part == ".") continue;
            if (part == "..") {
                if (at.empty()) return false;
                at.pop_back();
                continue;
            }
            at.push_back(part);
            const auto it = links_.find(joined(at));
            if (it == links_.end() || it->second.empty()) continue;
            at.pop_back();
            if (!lands_inside(at, it->second, hops + 1)) return false;
        }
        return true;
    }

    std::map<std::string, std::string> links_;
};

std::string_view take_text(std::string_view& in) {
    const auto end = in.find('\0');
    const auto text = in.substr(0, end);
    in.remove_prefix(end == std::string_view::npos ? in.size() : end + 1);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    const updater::MemberLimits limits{16, 4096};
    updater::MemberCheck check(limits);
    Tree tree;
    std::uint64_t admitted = 0;
    std::uint64_t bytes = 0;
    while (in.size() >= 2) {
        updater::Member member;
        member.kind = static_cast<updater::MemberKind>(static_cast<unsigned char>(in[0]) % 5);
        member.size = static_cast<unsigned char>(in[1]) * 64 - 1024;  // negative sizes too
        in.remove_prefix(2);
        member.path = std::string(take_text(in));
        member.link = std::string(take_text(in));
        const auto path = check.admit(member);
        if (!path) {
            require(path.error().starts_with("package refused: member \""));
            break;  // one refused member refuses the package
        }
        ++admitted;
        bytes += static_cast<std::uint64_t>(member.size);
        require(admitted <= limits.most_members && bytes <= limits.most_bytes);
        require(member.size >= 0);
        require(member.kind != updater::MemberKind::Other);
        // the normal form: relative, no empty, "." or ".." parts
        require(!path->starts_with('/') && !path->ends_with('/'));
        const auto parts = parts_of(*path);
        require(joined(parts) == *path);
        for (const auto& part : parts) require(part != "." && part != "..");
        // nothing on the way to the member is a link
        std::vector<std::string> way;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            way.push_back(parts[i]);
            require(!tree.is_link(joined(way)));
        }
        if (path->empty()) continue;
        const std::vector<std::string> folder(parts.begin(), parts.end() - 1);
        switch (member.kind) {
            case updater::MemberKind::Symlink:
                require(tree.stays_inside(folder, member.link));
                tree.put(*path, member.link);
                break;
            case updater::MemberKind::Hardlink:
                // a hard link names its target from the top of the package
                require(tree.stays_inside({}, member.link));
                require(!tree.is_link(joined(parts_of(member.link))));
                tree.put(*path, "");
                break;
            default: tree.put(*path, ""); break;
        }
    }
    // what the admitted members made, taken together, still stays inside
    require(tree.links_stay_inside());
    return 0;
}
