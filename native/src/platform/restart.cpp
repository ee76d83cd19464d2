#include "platform/restart.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <glib.h>

namespace platform {

namespace {

// The children of the old image, as the restarted one finds them in its environment.
constexpr const char* kChildrenVariable = "PLOVEX_CHILDREN_BEFORE_RESTART";
constexpr unsigned kReapIntervalMs = 250;

// The ids of this process's children, from each process's parent id in /proc.
std::string child_ids() {
    std::string ids;
    const std::string self = std::to_string(::getpid());
    DIR* proc = ::opendir("/proc");
    if (!proc) return ids;
    while (const dirent* entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat("/proc/" + name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (command) state ppid ...": the command may hold spaces and parentheses.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state, parent;
        if (rest >> state >> parent && parent == self) ids += (ids.empty() ? "" : ",") + name;
    }
    ::closedir(proc);
    return ids;
}

// Every descriptor above standard error closes on exec.
void close_on_exec_above_stderr() {
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) return;
    const int own = ::dirfd(fds);
    while (const dirent* entry = ::readdir(fds)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd < 3 || fd == own) continue;
        const int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
        if (flags >= 0) ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
    }
    ::closedir(fds);
}

gboolean reap_some(gpointer data) {
    auto* pids = static_cast<std::vector<pid_t>*>(data);
    std::erase_if(*pids, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
    if (!pids->empty()) return G_SOURCE_CONTINUE;
    delete pids;
    return G_SOURCE_REMOVE;
}

}  // namespace

void restart_in_place(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::setenv(kChildrenVariable, child_ids().c_str(), 1);
    close_on_exec_above_stderr();
    ::execv("/proc/self/exe", args.data());
    ::unsetenv(kChildrenVariable);
}

void reap_children_from_before_restart() {
    const char* listed = std::getenv(kChildrenVariable);
    if (!listed) return;
    auto* pids = new std::vector<pid_t>;
    std::istringstream in(listed);
    for (std::string id; std::getline(in, id, ',');) {
        char* end = nullptr;
        const long pid = std::strtol(id.c_str(), &end, 10);
        if (end != id.c_str() && *end == '\0' && pid > 0) pids->push_back(static_cast<pid_t>(pid));
    }
    ::unsetenv(kChildrenVariable);
    // Those that ended already are reaped at once; the others as they end. A pid that is not a
    // child of this process (any more) is dropped by the first wait.
    if (reap_some(pids) == G_SOURCE_CONTINUE) g_timeout_add(kReapIntervalMs, reap_some, pids);
}

}  // namespace platform
