// File commands over POSIX calls, with the atomic replace of written files.
#include "lib/file_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "lib/base64.h"
#include "model/utf8.h"

namespace lib {

namespace {

// A path as it may be shown: a NUL byte written as "\0".
std::string shown(const std::string& path) {
    std::string out;
    for (char c : path) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
}

}  // namespace

std::string file_error(const std::string& path, int err) {
    return shown(path) + ": " + std::strerror(err) + " (os error " + std::to_string(err) + ")";
}

namespace {

std::unexpected<std::string> refused(const std::string& path, std::string_view why) {
    return std::unexpected(shown(path) + ": " + std::string(why));
}

// What a file that is not a regular one is, for the refusal; nothing for a regular file.
const char* not_regular(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISFIFO(mode)) return "not a regular file but a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "not a regular file but a device";
    if (S_ISSOCK(mode)) return "not a regular file but a socket";
    return "not a regular file";
}

// The system cuts a path at its first NUL byte; such a path names no file the caller meant.
std::expected<void, std::string> usable_path(const std::string& path) {
    if (path.find('\0') != std::string::npos) return refused(path, "the path contains a NUL byte");
    return {};
}

// Checks what stands at `st`: folders answer the system's own error, other non-regular files are
// refused by name.
std::expected<void, std::string> regular(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return std::unexpected(file_error(path, EISDIR));
    if (const char* why = not_regular(st.st_mode)) return refused(path, why);
    return {};
}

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

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file that a write replaces: symbolic links are followed one by one, also to a target that
// does not exist yet, so the link itself stays. A loop answers the system's ELOOP.
std::expected<std::string, int> write_target(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string next(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4095) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), next.data(), next.size());
        if (n < 0) return std::unexpected(errno);
        next.resize(static_cast<std::size_t>(n));
        path = next.starts_with('/') ? next : folder_of(path) + next;
    }
    return std::unexpected(ELOOP);
}

// Gives the replacement the previous file's owner and group where the process may; a user who
// may not keep them still gets the file written, as an in-place write would have done.
void keep_owner(int fd, const struct stat& existing) {
    if (existing.st_uid == ::geteuid() && existing.st_gid == ::getegid()) return;
    if (::fchown(fd, existing.st_uid, existing.st_gid) == 0) return;
    if (::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) == 0) return;
    // neither may be set: the file keeps the writer's owner and group
}

// The write into the target itself, for a writable file in a folder where no temporary file may
// be created. The bytes are ready before the file is touched.
FileResult write_in_place(const std::string& path, const std::string& target, std::string_view bytes) {
    int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::unexpected(file_error(path, errno));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused(path, "not a regular file");
    }
    int err = 0;
    if (!write_all(fd, bytes)) err = errno;
    if (!err && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) err = errno;
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (err) return std::unexpected(file_error(path, err));
    return {};
}

}  // namespace

FileResult write_file_atomic(const std::string& path, std::string_view bytes) {
    if (auto ok = usable_path(path); !ok) return ok;
    auto resolved = write_target(path);
    if (!resolved) return std::unexpected(file_error(path, resolved.error()));
    const std::string& target = *resolved;
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (auto ok = regular(path, existing); !ok) return ok;
        // a file the user may not write stays refused, as an in-place write would be
        if (::access(target.c_str(), W_OK) != 0) return std::unexpected(file_error(path, errno));
    }
    const auto slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = folder_of(target) + "." + base + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int err = errno;
        if (exists && (err == EACCES || err == EPERM)) return write_in_place(path, target, bytes);
        return std::unexpected(file_error(path, err));
    }

    auto fail = [&](int err) -> FileResult {
        ::close(fd);
        ::unlink(temp.c_str());
        return std::unexpected(file_error(path, err));
    };
    mode_t mode;
    if (exists) {
        mode = existing.st_mode & 07777;
        keep_owner(fd, existing);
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
    if (auto ok = usable_path(path); !ok) return std::unexpected(ok.error());
    // A socket cannot be opened at all; a named pipe opens at once without a writer, so the
    // check of what was opened below never waits.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return refused(path, not_regular(st.st_mode));
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(file_error(path, errno));
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return std::unexpected(file_error(path, err));
    }
    if (auto ok = regular(path, st); !ok) {
        ::close(fd);
        return std::unexpected(ok.error());
    }
    const std::string too_large = "the file is larger than " + std::to_string(kMostFileBytes >> 20) + " MB";
    if (static_cast<std::size_t>(st.st_size) > kMostFileBytes) {
        ::close(fd);
        return refused(path, too_large);
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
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
        // a file that grows while it is read (or one whose size the system does not tell)
        if (data.size() + static_cast<std::size_t>(n) > kMostFileBytes) {
            ::close(fd);
            return refused(path, too_large);
        }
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
