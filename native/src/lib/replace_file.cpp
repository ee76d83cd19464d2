// Replacing files over POSIX calls: the temporary file, its lock, the sweep of left-behind ones,
// the rename and the copy in place.
#include "lib/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "lib/file_checks.h"
#include "model/name_check.h"

namespace lib {

namespace {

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
        std::string next(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), next.data(), next.size());
        if (n < 0) return std::unexpected(errno);
        next.resize(static_cast<std::size_t>(n));
        path = next.starts_with('/') ? next : folder_of(path) + next;
    }
    return std::unexpected(ELOOP);
}

// The process's file-creation mask, read without changing it (umask() would, for every thread).
mode_t current_umask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:")) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

// Gives the replacement the previous file's owner and group where the process may; a user who
// may not keep them still gets the file written, as an in-place write would have done.
void keep_owner(int fd, const struct stat& existing) {
    if (existing.st_uid == ::geteuid() && existing.st_gid == ::getegid()) return;
    if (::fchown(fd, existing.st_uid, existing.st_gid) == 0) return;
    if (::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) == 0) return;
    // neither may be set: the file keeps the writer's owner and group
}

constexpr std::size_t kRandomLength = 6;
constexpr std::size_t kCheckLength = model::kNameCheckLength;

// The check of a temporary file's name: over the program's own key, the six random letters and
// the file's inode number.
std::string name_check(std::string_view random, ino_t inode) {
    return model::name_check("plovex temporary file", random, static_cast<std::uint64_t>(inode));
}

// Removes the temporary files that killed writers left in `folder`: ours by name, check and owner,
// a minute old, and not locked by a live writer (a copier outliving its writer holds the lock too).
void sweep(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const int at = ::dirfd(dir);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!std::string_view(entry->d_name).starts_with(kTempPrefix)) continue;
        const int fd = ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st, named;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && own_temp_name(entry->d_name, st.st_ino) &&
            st.st_uid == ::geteuid() && now - st.st_mtime >= kStaleTempSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == st.st_ino &&
            named.st_dev == st.st_dev)
            ::unlinkat(at, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

struct Temp {
    std::string path;
    int fd = -1;
};

// Six random letters or digits.
std::string random_letters() {
    static constexpr std::string_view set = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kRandomLength];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device device;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
    }
    std::string out;
    for (unsigned char b : bytes) out += set[b % set.size()];
    return out;
}

// The temporary file made without a name first (O_TMPFILE) and given its checked name once its
// inode is known, so it never stands in the folder under another name. Nothing when the file
// system cannot make such a file or give it a name that way (the caller then makes it by name).
std::optional<std::expected<Temp, int>> make_unnamed_temp(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
        return std::unexpected(errno);
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    struct stat st;
    if (::fstat(fd, &st) == 0) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::string random = random_letters();
            Temp temp{folder + std::string(kTempPrefix) + random + "-" + name_check(random, st.st_ino), fd};
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.path.c_str(), AT_SYMLINK_FOLLOW) == 0) return temp;
            if (errno != EEXIST) break;
        }
    }
    ::close(fd);
    return std::nullopt;
}

// A new temporary file in `folder`, locked for as long as it is open here (or in a copier), under
// its checked name. Where the file system makes no unnamed file, the system makes it under the
// prefix and six random letters and it then takes its checked name (never over an existing file):
// a writer killed in between leaves a file that no sweep removes.
std::expected<Temp, int> make_temp(const std::string& folder) {
    if (auto unnamed = make_unnamed_temp(folder)) {
        if (*unnamed) sweep(folder);
        return std::move(*unnamed);
    }
    std::string made = folder + std::string(kTempPrefix) + "XXXXXX";
    const int fd = ::mkostemp(made.data(), O_CLOEXEC);
    if (fd < 0) return std::unexpected(errno);
    ::flock(fd, LOCK_EX | LOCK_NB);
    struct stat st;
    int err = ::fstat(fd, &st) == 0 ? 0 : errno;
    const std::string random = made.substr(made.size() - kRandomLength);
    Temp temp{made + "-" + (err == 0 ? name_check(random, st.st_ino) : std::string())};
    if (err == 0 && ::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, temp.path.c_str(), RENAME_NOREPLACE) != 0) {
        err = errno;
        // a file system without the no-replace rename: the name was checked free just now
        struct stat taken;
        if ((err == EINVAL || err == ENOSYS) && ::lstat(temp.path.c_str(), &taken) != 0 && errno == ENOENT)
            err = ::rename(made.c_str(), temp.path.c_str()) == 0 ? 0 : errno;
    }
    if (err != 0) {
        ::unlink(made.c_str());
        ::close(fd);
        return std::unexpected(err);
    }
    temp.fd = fd;
    sweep(folder);
    return temp;
}

// The folders on the file system `device` where a temporary file for a target in `folder` may go
// when its own folder takes none: the enclosing folders, nearest first, then the usual places.
std::vector<std::string> folders_elsewhere(const std::string& folder, dev_t device) {
    std::vector<std::string> candidates;
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (real) {
        std::string up = real;
        std::free(real);
        while (up.size() > 1) {
            up.resize(up.rfind('/'));
            candidates.push_back((up.empty() ? "" : up) + "/");
        }
    }
    for (const char* place :
         std::initializer_list<const char*>{std::getenv("TMPDIR"), "/tmp", "/var/tmp", std::getenv("HOME")})
        if (place && *place) candidates.push_back(std::string(place) + "/");
    std::vector<std::string> out;
    for (const std::string& c : candidates) {
        struct stat st;
        if (::stat(c.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == device &&
            std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    }
    return out;
}

// Whether `need` more bytes fit on the file system of `fd`, where it cannot reserve them.
bool room_for(int fd, off_t need) {
    struct statvfs vfs;
    if (::fstatvfs(fd, &vfs) != 0) return false;
    const auto free_bytes = static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
    return need <= 0 || static_cast<unsigned long long>(need) < free_bytes;
}

bool write_all_at(int fd, const char* p, std::size_t left, off_t at) {
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, p, left, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// In the copier process (forked from a threaded one: system calls only): the `size` bytes of
// `from` written over `to`, which is then cut to that size and flushed. Answers 0 or the error.
int copy_over(int from, int to, off_t size, std::vector<char>& buffer) {
    off_t at = 0;
    while (at < size) {
        const auto want = static_cast<std::size_t>(std::min<off_t>(size - at, static_cast<off_t>(buffer.size())));
        const ssize_t n = ::pread(from, buffer.data(), want, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        if (!write_all_at(to, buffer.data(), static_cast<std::size_t>(n), at)) return errno;
        at += n;
    }
    if (::ftruncate(to, size) != 0) return errno;
    if (::fsync(to) != 0) return errno;
    return 0;
}

}  // namespace

void ignore_file_size_signal() { ::signal(SIGXFSZ, SIG_IGN); }

bool own_temp_name(std::string_view name, ino_t inode) {
    if (!name.starts_with(kTempPrefix) || name.size() != kTempPrefix.size() + kRandomLength + 1 + kCheckLength)
        return false;
    const std::string_view random = name.substr(kTempPrefix.size(), kRandomLength);
    const bool letters = std::all_of(random.begin(), random.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    return letters && name[kTempPrefix.size() + kRandomLength] == '-' &&
           name.substr(kTempPrefix.size() + kRandomLength + 1) == name_check(random, inode);
}

std::expected<Replacement, WriteFailure> Replacement::begin(const std::string& path) {
    if (auto refused = unusable_path(path)) return std::unexpected(WriteFailure{*refused});
    Replacement r;
    r.path_ = path;
    auto resolved = write_target(path);
    if (!resolved) return std::unexpected(r.failure(resolved.error()));
    r.target_ = std::move(*resolved);
    r.existed_ = ::stat(r.target_.c_str(), &r.existing_) == 0;
    if (r.existed_) {
        if (S_ISDIR(r.existing_.st_mode)) return std::unexpected(r.failure(EISDIR));
        if (const char* why = not_regular(r.existing_.st_mode))
            return std::unexpected(WriteFailure{refusal(path, why)});
        // a file the user may not write stays refused, as an in-place write would be
        if (::access(r.target_.c_str(), W_OK) != 0) return std::unexpected(r.failure(errno));
    }
    const std::string folder = folder_of(r.target_);
    auto temp = make_temp(folder);
    if (!temp && r.existed_ && (temp.error() == EACCES || temp.error() == EPERM)) {
        // a writable file in a folder the user may not write: the new bytes wait elsewhere
        r.beside_ = false;
        for (const std::string& elsewhere : folders_elsewhere(folder, r.existing_.st_dev))
            if ((temp = make_temp(elsewhere))) break;
        if (!temp)
            return std::unexpected(
                WriteFailure{refusal(path,
                                     "its folder takes no new file and no other folder on its file system takes the "
                                     "new content first, so the file is left as it is")});
    }
    if (!temp) return std::unexpected(r.failure(temp.error()));
    r.temp_ = std::move(temp->path);
    r.fd_ = temp->fd;
    return r;
}

Replacement::Replacement(Replacement&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, std::string())),
      fd_(std::exchange(other.fd_, -1)),
      beside_(other.beside_),
      existed_(other.existed_),
      existing_(other.existing_) {}

Replacement::~Replacement() {
    // removed while still locked, so no sweep can take a file of the same name meanwhile
    if (!temp_.empty()) ::unlink(temp_.c_str());
    if (fd_ >= 0) ::close(fd_);
}

WriteFailure Replacement::failure(int err) const { return WriteFailure{file_error(path_, err), err}; }

std::expected<void, WriteFailure> Replacement::commit() {
    if (fd_ < 0) return std::unexpected(failure(EBADF));
    return beside_ ? rename_over() : copy_in();
}

std::expected<void, WriteFailure> Replacement::rename_over() {
    if (existed_) keep_owner(fd_, existing_);
    const mode_t mode = existed_ ? (existing_.st_mode & 07777) : (0666 & ~current_umask());
    if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0) return std::unexpected(failure(errno));
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return std::unexpected(failure(errno));
    temp_.clear();
    return {};
}

// The target keeps its inode (and so its owner, mode and links); only its bytes change, and only
// once the new ones are whole on disk and the room for them is taken.
std::expected<void, WriteFailure> Replacement::copy_in() {
    struct stat st;
    if (::fsync(fd_) != 0 || ::fstat(fd_, &st) != 0) return std::unexpected(failure(errno));
    const off_t size = st.st_size;
    const int out = ::open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (out < 0) return std::unexpected(failure(errno));
    auto fail = [&](int err) {
        ::close(out);
        return std::unexpected(failure(err));
    };
    struct stat old;
    if (::fstat(out, &old) != 0) return fail(errno);
    if (!S_ISREG(old.st_mode)) {
        ::close(out);
        return std::unexpected(WriteFailure{refusal(path_, "not a regular file")});
    }
    // The copier writes over the target from its first byte: a size past the file-size limit
    // (lowered since the temporary file was written) would leave it half new.
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) > limit.rlim_cur)
        return fail(EFBIG);
    if (size > 0 && ::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
        if (errno != EOPNOTSUPP && errno != ENOSYS) return fail(errno);
        if (!room_for(out, size - old.st_size)) return fail(ENOSPC);
    }
    // The copier runs in a process of its own, in its own session: a writer killed meanwhile
    // leaves it to finish, so the target never stays half written. It reports on a pipe.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return fail(errno);
    std::vector<char> buffer(std::size_t(1) << 20);
    const pid_t copier = ::fork();
    if (copier < 0) {
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        return fail(err);
    }
    if (copier == 0) {
        ::setsid();
        int err = copy_over(fd_, out, size, buffer);
        if (err == 0) ::unlink(temp_.c_str());
        while (::write(report[1], &err, sizeof err) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int err = EIO;  // the copier ended without a word
    ssize_t got;
    while ((got = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    while (::waitpid(copier, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (got != static_cast<ssize_t>(sizeof err)) err = EIO;
    ::close(out);
    if (err != 0) return std::unexpected(failure(err));
    temp_.clear();  // the copier removed it
    return {};
}

}  // namespace lib
