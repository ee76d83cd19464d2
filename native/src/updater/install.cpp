// The install folder, its work folders beside it (made, checked and cleared) and the swap.
#include "updater/install.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "model/name_check.h"

namespace updater {

namespace {

std::string parent_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string work_prefix(const std::string& folder) { return "." + name_of(folder) + ".update-"; }

int remove_one(const char* path, const struct stat*, int type, FTW*) {
    if (type == FTW_DP) ::rmdir(path);
    else ::unlink(path);
    return 0;
}

constexpr std::size_t kRandomLength = 6;  // mkdtemp's letters

// The check of the work folder at `path` (from the folder open at `at`), named `name` before its
// "-<check>": over that name, the folder's inode number and, where its file system keeps one, its
// birth time (a folder made anew under the name may be given the same inode number, never the same
// birth). Empty for anything but a folder (not a link to one) of this user.
std::string work_check(int at, const char* path, std::string_view name) {
    struct statx st;
    if (::statx(at, path, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_UID | STATX_INO | STATX_BTIME, &st) != 0 ||
        !S_ISDIR(st.stx_mode) || st.stx_uid != ::geteuid())
        return {};
    std::string part(name);
    if (st.stx_mask & STATX_BTIME)
        part += " " + std::to_string(st.stx_btime.tv_sec) + "." + std::to_string(st.stx_btime.tv_nsec);
    return model::name_check("plovex update work folder", part, st.stx_ino);
}

// The installing program's number in the name of a work folder of this program beside `folder`,
// ".<name>.update-<pid>-XXXXXX-<check>", where `name` is an entry of the folder open at `parent`
// that passes its check; 0 for anything else.
long work_folder_pid(int parent, const std::string& name, const std::string& folder) {
    const std::string prefix = work_prefix(folder);
    if (!name.starts_with(prefix)) return 0;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 18 ||
        rest.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    const std::string_view tail = rest.substr(dash + 1);
    if (tail.size() != kRandomLength + 1 + model::kNameCheckLength || tail[kRandomLength] != '-') return 0;
    const std::string_view named = std::string_view(name).substr(0, name.size() - model::kNameCheckLength - 1);
    const std::string check = work_check(parent, name.c_str(), named);
    if (check.empty() || tail.substr(kRandomLength + 1) != check) return 0;
    return std::strtol(rest.data(), nullptr, 10);
}

}  // namespace

const std::string& installed_executable() {
    static const std::string exe = [] {
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }();
    return exe;
}

const std::string& install_folder() {
    static const std::string folder = parent_of(installed_executable());
    return folder;
}

std::expected<void, std::string> check_writable(const std::string& folder) {
    for (const auto& path : {folder, parent_of(folder)})
        if (::access(path.c_str(), W_OK | X_OK) != 0)
            return std::unexpected("cannot install the update: the folder " + path +
                                   " is not writable (a system-wide install is updated by its package manager)");
    return {};
}

std::expected<std::string, std::string> make_work_folder(const std::string& folder) {
    // made under the program's number and random letters, then named with its check
    std::string made = parent_of(folder) + "/" + work_prefix(folder) + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(made.data()))
        return std::unexpected("cannot install the update: cannot make a folder beside " + folder + ": " +
                               std::strerror(errno));
    errno = 0;
    const std::string check = work_check(AT_FDCWD, made.c_str(), name_of(made));
    int error = check.empty() ? (errno ? errno : EIO) : 0;
    const std::string named = made + "-" + check;
    if (error == 0 && ::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, named.c_str(), RENAME_NOREPLACE) != 0) {
        error = errno;
        // a file system without the no-replace rename: the name was checked free just now
        struct stat taken;
        if ((error == EINVAL || error == ENOSYS) && ::lstat(named.c_str(), &taken) != 0 && errno == ENOENT)
            error = ::rename(made.c_str(), named.c_str()) == 0 ? 0 : errno;
    }
    if (error != 0) {
        ::rmdir(made.c_str());
        return std::unexpected("cannot install the update: cannot make a folder beside " + folder + ": " +
                               std::strerror(error));
    }
    return named;
}

std::expected<void, std::string> swap_in(const std::string& tree, const std::string& folder) {
    if (::syscall(SYS_renameat2, AT_FDCWD, tree.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS)
        return std::unexpected("cannot install the update: cannot swap " + folder + ": " + std::strerror(errno));
    // A file system without exchange: two renames, undone if the second fails.
    const std::string old = tree + ".old";
    if (::rename(folder.c_str(), old.c_str()) != 0)
        return std::unexpected("cannot install the update: cannot move " + folder + ": " + std::strerror(errno));
    if (::rename(tree.c_str(), folder.c_str()) != 0) {
        const int error = errno;
        ::rename(old.c_str(), folder.c_str());
        return std::unexpected("cannot install the update: cannot move the new version into " + folder + ": " +
                               std::strerror(error));
    }
    ::rename(old.c_str(), tree.c_str());
    return {};
}

void remove_tree(const std::string& path) { ::nftw(path.c_str(), remove_one, 16, FTW_DEPTH | FTW_PHYS); }

void clean_leftovers(const std::string& folder) {
    const std::string parent = parent_of(folder);
    DIR* dir = ::opendir(parent.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const long pid = work_folder_pid(::dirfd(dir), name, folder);
        if (pid <= 0) continue;
        // A folder of another program that is still installing stays.
        if (pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
        remove_tree(parent + "/" + name);
    }
    ::closedir(dir);
}

}  // namespace updater
