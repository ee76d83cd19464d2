// File commands over POSIX calls; writes go through the replacement of files.
#include "lib/file_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lib/base64.h"
#include "lib/file_checks.h"
#include "lib/replace_file.h"
#include "model/utf8.h"

namespace lib {

namespace {

std::unexpected<std::string> refused(const std::string& path, std::string_view why) {
    return std::unexpected(refusal(path, why));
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

}  // namespace

FileResult write_file_atomic(const std::string& path, std::string_view bytes) {
    auto replacing = Replacement::begin(path);
    if (!replacing) return std::unexpected(replacing.error().text);
    if (!write_all(replacing->fd(), bytes)) return std::unexpected(file_error(path, errno));
    if (auto done = replacing->commit(); !done) return std::unexpected(done.error().text);
    return {};
}

FileResult save_text(const std::string& path, std::string_view text) {
    if (auto refused_path = relative_path(path)) return std::unexpected(*refused_path);
    return write_file_atomic(path, text);
}

std::expected<std::string, std::string> load_bytes(const std::string& path) {
    if (auto refused_path = unusable_path(path)) return std::unexpected(*refused_path);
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
    if (auto refused_path = relative_path(path)) return std::unexpected(*refused_path);
    auto bytes = decode_base64(data);
    if (!bytes) return std::unexpected(bytes.error());
    return write_file_atomic(path, *bytes);
}

}  // namespace lib
