// The Inventor hand-off: the cache name of a source path and the lookup of its conversion.
#include "lib/inventor.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "bridge/error.h"
#include "model/utf8.h"

namespace inventor {

namespace {

// Every call below passes b between 13 and 32, so neither shift reaches 64.
std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct Sip {
    std::uint64_t v0 = 0x736f6d6570736575ULL, v1 = 0x646f72616e646f6dULL, v2 = 0x6c7967656e657261ULL,
                  v3 = 0x7465646279746573ULL;  // keys zero
    void round() {
        v0 += v1, v1 = rotl(v1, 13), v1 ^= v0, v0 = rotl(v0, 32);
        v2 += v3, v3 = rotl(v3, 16), v3 ^= v2;
        v0 += v3, v3 = rotl(v3, 21), v3 ^= v0;
        v2 += v1, v1 = rotl(v1, 17), v1 ^= v2, v2 = rotl(v2, 32);
    }
    // One compression round per eight-byte word: the word is mixed into v3 before the round and
    // into v0 after it.
    void block(std::uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

std::string system_text(int err) { return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"; }

// The last component of the path (trailing slashes ignored); empty when there is none.
std::string_view file_name(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    // Example: "/p/Bracket.ipt/" loses its trailing slash and gives "Bracket.ipt"; "/" is kept
    // whole by the loop and gives empty.
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name == "." || name == ".." || name == "/") return {};
    return name;
}

// Where the extension's dot is in the file name; npos without one (a leading dot starts no
// extension: ".ipt" is a name, not an extension).
std::size_t extension_dot(std::string_view name) {
    // The last dot counts: "a.b.ipt" has the extension "ipt".
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view::npos : dot;
}

// Folds only ASCII capitals, so every other byte, UTF-8 ones included, must match exactly.
bool equals_ascii_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool earlier(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// mkdir -p with 0777 before the file-creation mask; 0 or the error number.
int make_folders(const std::string& folder) {
    // Creates each prefix that ends before a slash, then the whole path: "/a/b" tries "/a" and
    // "/a/b". EEXIST is accepted even when the existing entry is a file, which the stat below
    // turns into ENOTDIR.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    }
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

std::uint64_t path_hash(std::string_view path) {
    std::string bytes(path);
    bytes += '\xFF';
    Sip s;
    // Bytes are read as little-endian eight-byte words. Example: "/a.ipt" plus 0xFF is 7 bytes, so
    // there is no whole word and the last word holds the length 7 in its top byte with those 7
    // bytes below it, the first lowest.
    const std::size_t whole = bytes.size() / 8 * 8;
    for (std::size_t i = 0; i < whole; i += 8) {
        std::uint64_t m = 0;
        for (int k = 7; k >= 0; --k) m = (m << 8) | static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
        s.block(m);
    }
    std::uint64_t last = static_cast<std::uint64_t>(bytes.size() & 0xFF) << 56;
    for (std::size_t k = whole; k < bytes.size(); ++k)
        last |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[k])) << (8 * (k - whole));
    s.block(last);
    // The finishing step: v2 is flipped by 0xFF, three more rounds follow, and all four words are
    // folded into the result.
    s.v2 ^= 0xFF;
    for (int r = 0; r < 3; ++r) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

// Example: "/p/Bracket.IPT" gives "Bracket-", 16 lower-case hex digits of the whole path's hash
// and ".stp", so the same file name in two folders gets two cache files; ".ipt" alone or a stem
// that is not UTF-8 gives the stem "inventor".
std::string cache_name(std::string_view path) {
    const std::string_view name = file_name(path);
    const std::size_t dot = extension_dot(name);
    std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
    if (stem.empty() || !model::utf8::valid(stem)) stem = "inventor";
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(path_hash(path)));
    return std::string(stem) + "-" + hex + ".stp";
}

// The extension is matched case-insensitively before any disk access, and the source must exist
// before the cache folder is made.
std::expected<std::string, std::string> to_step(const std::string& path, const std::string& folder) {
    const std::string_view name = file_name(path);
    const std::size_t dot = extension_dot(name);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (dot == std::string_view::npos || !model::utf8::valid(ext) ||
        !(equals_ascii_nocase(ext, "ipt") || equals_ascii_nocase(ext, "iam")))
        return std::unexpected(std::string(kNotInventor));
    struct stat source {};
    if (stat(path.c_str(), &source) != 0) return std::unexpected(path + ": " + system_text(errno));
    if (const int err = make_folders(folder)) return std::unexpected(system_text(err));
    const std::string candidate = folder + "/" + cache_name(path);
    struct stat cached {};
    // A conversion with the same modification time as the source still counts as current; a
    // missing or older one asks for Inventor.
    if (stat(candidate.c_str(), &cached) != 0 || earlier(cached.st_mtim, source.st_mtim))
        return std::unexpected(std::string(kNeedsInventor));
    return occt::valid_utf8(candidate);
}

}  // namespace inventor
