// File commands over POSIX calls, with the atomic replace of written files.
#include "lib/file_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "lib/base64.h"
#include "model/utf8.h"

namespace lib {

std::string file_error(const std::string& path, int err) {
    return path + ": " + std::strerror(err) + " (os error " + std::to_string(err) + ")";
}

namespace {

bool write_all(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file that a write replaces: a symbolic link is followed, so the link itself stays.
std::string write_target(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved)) return resolved;
    }
    return path;
}

}  // namespace

FileResult write_file_atomic(const std::string& path, std::string_view bytes) {
    const std::string target = write_target(path);
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode)) return std::unexpected(file_error(path, EISDIR));
        // a file the user may not write stays refused, as an in-place write would be
        if (::access(target.c_str(), W_OK) != 0) return std::unexpected(file_error(path, errno));
    }
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = (slash == std::string::npos ? std::string() : folder) + "." + base + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return std::unexpected(file_error(path, errno));

    auto fail = [&](int err) -> FileResult {
        ::close(fd);
        ::unlink(temp.c_str());
        return std::unexpected(file_error(path, err));
    };
    mode_t mode;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) return fail(errno);
    if (!write_all(fd, bytes)) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return std::unexpected(file_error(path, err));
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return std::unexpected(file_error(path, err));
    }
    return {};
}

FileResult save_text(const std::string& path, std::string_view text) { return write_file_atomic(path, text); }

std::expected<std::string, std::string> load_bytes(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(file_error(path, errno));
    std::string data;
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return std::unexpected(file_error(path, err));
        }
        if (n == 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

std::expected<std::string, std::string> load_text(const std::string& path) {
    auto data = load_bytes(path);
    if (!data) return data;
    if (!model::utf8::valid(*data)) return std::unexpected(path + ": stream did not contain valid UTF-8");
    return data;
}

FileResult save_base64(const std::string& path, std::string_view data) {
    auto bytes = decode_base64(data);
    if (!bytes) return std::unexpected(bytes.error());
    return write_file_atomic(path, *bytes);
}

}  // namespace lib
