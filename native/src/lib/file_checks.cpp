// The file checks' texts and kinds.
#include "lib/file_checks.h"

#include <sys/stat.h>

#include <cstring>

namespace lib {

namespace {

// A path as it may be shown: a NUL byte written as "\0".
std::string shown(const std::string& path) {
    std::string out;
    // A NUL byte becomes the two characters backslash and zero, and every other byte is copied as
    // it is. The text can therefore show the whole path, not only the part before the NUL.
    for (char c : path) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
}

}  // namespace

std::string file_error(const std::string& path, int err) {
    return shown(path) + ": " + std::strerror(err) + " (os error " + std::to_string(err) + ")";
}

std::string refusal(const std::string& path, std::string_view why) { return shown(path) + ": " + std::string(why); }

std::optional<std::string> unusable_path(const std::string& path) {
    // Only a NUL byte is refused here; an empty path passes.
    if (path.find('\0') != std::string::npos) return refusal(path, "the path contains a NUL byte");
    return std::nullopt;
}

std::optional<std::string> relative_path(const std::string& path) {
    // A path counts as absolute only when it starts with '/'. An empty path, "~/x" and "./x" are
    // all refused.
    if (path.starts_with('/')) return std::nullopt;
    return refusal(path, "not an absolute path");
}

const char* not_regular(mode_t mode) {
    // When the mode comes from lstat, a link's mode matches none of the tests below and gets the
    // plain text.
    if (S_ISREG(mode) || S_ISDIR(mode)) return nullptr;
    if (S_ISFIFO(mode)) return "not a regular file but a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "not a regular file but a device";
    if (S_ISSOCK(mode)) return "not a regular file but a socket";
    return "not a regular file";
}

}  // namespace lib
