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
    std::string templ = parent_of(folder) + "/" + work_prefix(folder) + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(templ.data()))
        return std::unexpected("cannot install the update: cannot make a folder beside " + folder + ": " +
                               std::strerror(errno));
    return templ;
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
    const std::string parent = parent_of(folder), prefix = work_prefix(folder);
    DIR* dir = ::opendir(parent.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // A folder of another program that is still installing stays.
        if (pid > 0 && pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
        remove_tree(parent + "/" + name);
    }
    ::closedir(dir);
}

}  // namespace updater
