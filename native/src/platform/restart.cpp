#include "platform/restart.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <glib.h>

#include "updater/install.h"

namespace platform {

namespace {

// The children of the old image, as the restarted one finds them in its environment.
constexpr const char* kChildrenVariable = "PLOVEX_CHILDREN_BEFORE_RESTART";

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

void forget_child(GPid pid, gint /*status*/, gpointer /*data*/) { g_spawn_close_pid(pid); }

// The restarted image runs from /proc/self/exe, which would name the process "exe" in ps: it takes
// back the name of its first argument, as the program was started.
void keep_name() {
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    std::string first;
    if (!std::getline(cmdline, first, '\0') || first.empty()) return;
    const auto slash = first.rfind('/');
    const std::string name = first.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 15);
    ::prctl(PR_SET_NAME, name.c_str(), 0, 0, 0);
}

}  // namespace

std::vector<std::string> restart_environment(char** current, const std::string& children,
                                             const std::vector<std::string>& extra) {
    std::vector<std::string> out;
    const std::string children_prefix = std::string(kChildrenVariable) + "=";
    std::vector<std::string> dropped = {children_prefix, "PLOVEX_UPDATE_AUTO="};
    for (const auto& e : extra) dropped.push_back(e.substr(0, e.find('=') + 1));
    for (char** entry = current; entry && *entry; ++entry) {
        const std::string_view text = *entry;
        bool drop = false;
        for (const auto& prefix : dropped) drop = drop || text.starts_with(prefix);
        if (!drop) out.emplace_back(text);
    }
    out.push_back(children_prefix + children);
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

void restart_in_place(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The environment is handed over explicitly: this process has threads, so it never changes
    // its own (a getenv elsewhere could read it half-changed).
    auto environment = restart_environment(environ, child_ids(), extra_env);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    close_on_exec_above_stderr();
    // After an update /proc/self/exe names the replaced file: the path the program was started
    // from names the installed one.
    const std::string& exe = updater::installed_executable();
    ::execve(exe.empty() ? "/proc/self/exe" : exe.c_str(), args.data(), envp.data());
}

void reap_children_from_before_restart() {
    const char* listed = std::getenv(kChildrenVariable);
    if (!listed) return;
    keep_name();
    std::istringstream in(listed);
    for (std::string id; std::getline(in, id, ',');) {
        char* end = nullptr;
        const long pid = std::strtol(id.c_str(), &end, 10);
        if (end == id.c_str() || *end != '\0' || pid <= 0) continue;
        // Those that ended already are reaped at once, a pid that is no child of this process
        // is dropped; the others are reaped as they end, by GLib's child watch (on its worker
        // thread, so a busy main loop does not hold them back).
        if (::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG) == 0)
            g_child_watch_add(static_cast<GPid>(pid), forget_child, nullptr);
    }
}

}  // namespace platform
