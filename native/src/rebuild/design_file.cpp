// Reading a derived part's design file over POSIX calls (see design_file.h).
#include "rebuild/design_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "rebuild/messages.h"

namespace rebuild {

namespace {

std::unexpected<std::string> refused(const std::string& path, const std::string& why) {
    return failure(fill(msg::kPathError, {path, why}));
}

// Closes the descriptor when the read ends, however it ends.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

Expected<std::string> read_design_file(const std::string& path) {
    if (path.find('\0') != std::string::npos) return refused(path, "the path contains a NUL byte");
    // Opening a named pipe without blocking returns at once; what was opened is checked below
    // before anything is read. A socket cannot be opened at all.
    const Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) return refused(path, std::strerror(errno));
    struct stat st;
    if (::fstat(file.fd, &st) != 0) return refused(path, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return refused(path, std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode)) return refused(path, "not a regular file");
    const std::string too_large = "the file is larger than " + std::to_string(kMostDesignBytes >> 20) + " MB";
    if (static_cast<std::size_t>(st.st_size) > kMostDesignBytes) return refused(path, too_large);
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refused(path, std::strerror(errno));
        }
        if (n == 0) break;
        if (data.size() + static_cast<std::size_t>(n) > kMostDesignBytes) return refused(path, too_large);
        data.append(buf, static_cast<std::size_t>(n));
    }
    return data;
}

std::string canonical_design_path(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace rebuild
