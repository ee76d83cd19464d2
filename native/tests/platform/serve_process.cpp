/*
 * Runs the program with --serve --port 0 as a child whose standard output is a pipe, and reads its
 * first line to learn the port and the token. Requests then go to it as POSTs over loopback. The
 * child gets the test's own environment, minus the display variables and any inherited dialog
 * preset. up() holds only when that first line parsed, and the destructor sends SIGTERM and reaps
 * the child.
 */
#include "serve_process.h"

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

extern char** environ;

namespace serve_test {

ServeProcess::ServeProcess(const ServeOptions& options) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        // Dropped so the child finds no display, and sees only the preset given here, if any.
        if (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY=") || v.starts_with("PLOVEX_TEST_DIALOGS="))
            continue;
        env.emplace_back(v);
    }
    if (!options.presets.empty()) env.push_back("PLOVEX_TEST_DIALOGS=" + options.presets);
    for (const auto& e : options.extra_env) env.push_back(e);
    std::vector<char*> envp;
    // envp points into env's strings, so env must stay unchanged until execve.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = PLOVEX_PROGRAM;
    char serve[] = "--serve", port[] = "--port", zero[] = "0";
    char* argv[] = {program.data(), serve, port, zero, nullptr};

    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    // In the child, standard output becomes the pipe's write end, and both original ends are
    // closed.
    if (pid_ == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        // Groups are cleared before setgid and setuid, and ids change only when running as root. A
        // failed change exits with 126, so the program never runs under the wrong ids.
        if (options.user != 0 && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(options.user) != 0 || ::setuid(options.user) != 0))
            ::_exit(126);
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid_ < 0) {
        // Reset to 0 so that running() and the destructor see no child.
        pid_ = 0;
        ::close(out[0]);
        return;
    }
    // the first line names the address and the token
    std::string line;
    // Reading stops at a newline or at the end of the pipe. If the child exits first, the line
    // stays partial and up() stays false.
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    ::close(out[0]);
    // "serving http://127.0.0.1:PORT/#token=HEX"
    static const std::string head = "serving http://127.0.0.1:", mark = "/#token=";
    const auto at = line.find(mark);
    if (line.rfind(head, 0) == 0 && at != std::string::npos && at > head.size()) {
        const std::string port_text = line.substr(head.size(), at - head.size());
        const std::string token = line.substr(at + mark.size());
        const auto digits = [](const std::string& s, const char* set) {
            return !s.empty() && s.find_first_not_of(set) == std::string::npos;
        };
        if (digits(port_text, "0123456789") && digits(token, "0123456789abcdef")) {
            port_ = std::stoi(port_text);
            token_ = token;
        }
    }
}

ServeProcess::~ServeProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool ServeProcess::running() const {
    if (pid_ <= 0) return false;
    siginfo_t info{};
    // WNOWAIT leaves the exit status for the destructor's waitpid. si_pid stays 0 while the child
    // has not ended.
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

Reply ServeProcess::post(const std::string& path, const std::string& body, const std::string& authorization) const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Bounded: a program that never answers fails the call (status 0) instead of holding the test.
    const timeval most{60, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &most, sizeof most);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return {};
    }
    // Connection: close makes the server end the stream after its answer, which the read loop
    // below waits for.
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                          "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n";
    if (!authorization.empty()) request += "Authorization: " + authorization + "\r\n";
    request += "\r\n" + body;
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t n = ::write(fd, request.data() + sent, request.size() - sent);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    std::string response;
    char buffer[65536];
    // Reads until close, error or the 60 s timeout. A timeout with nothing read leaves status 0.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) response.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    Reply r;
    // Reads the three status digits after "HTTP/1.1 "; any other start keeps status 0.
    if (response.starts_with("HTTP/1.1 ")) r.status = std::atoi(response.c_str() + 9);
    const auto blank = response.find("\r\n\r\n");
    if (blank != std::string::npos) r.body = response.substr(blank + 4);
    return r;
}

Reply ServeProcess::call(const std::string& command, const std::string& args) const {
    // For example, call("rebuild", args) posts args to /ipc/rebuild with the run's token.
    return post("/ipc/" + command, args, "Bearer " + token_);
}

}  // namespace serve_test
