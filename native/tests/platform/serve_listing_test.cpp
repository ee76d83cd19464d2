// The real browser front end (`plovex --serve`) serving the folder listing: refused without the
// run's token like every command, answered with it; and its answer to whether the page has to draw
// the dialogs itself (no display and no preset answers) or not (preset answers).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Reply {
    int status = 0;
    std::string body;
};

class Server {
public:
    // Starts the program without a display; `presets` (when not empty) as the test dialog answers.
    explicit Server(const std::string& presets) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string_view v(*e);
            if (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY=") || v.starts_with("PLOVEX_TEST_DIALOGS="))
                continue;
            env.emplace_back(v);
        }
        if (!presets.empty()) env.push_back("PLOVEX_TEST_DIALOGS=" + presets);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string program = PLOVEX_PROGRAM;
        char serve[] = "--serve", port[] = "--port", zero[] = "0";
        char* argv[] = {program.data(), serve, port, zero, nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // the first line names the address and the token
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
        ::close(out[0]);
        // "serving http://127.0.0.1:PORT/#token=HEX"
        static const std::string head = "serving http://127.0.0.1:", mark = "/#token=";
        const auto at = line.find(mark);
        if (line.rfind(head, 0) == 0 && at != std::string::npos && at > head.size()) {
            const std::string port = line.substr(head.size(), at - head.size());
            const std::string token = line.substr(at + mark.size());
            const auto digits = [](const std::string& s, const char* set) {
                return !s.empty() && s.find_first_not_of(set) == std::string::npos;
            };
            if (digits(port, "0123456789") && digits(token, "0123456789abcdef")) {
                port_ = std::stoi(port);
                token_ = token;
            }
        }
    }
    ~Server() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool up() const { return port_ > 0; }
    const std::string& token() const { return token_; }

    // POST `path` with `body`; `authorization` is the whole header value, none when empty.
    Reply post(const std::string& path, const std::string& body, const std::string& authorization) const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return {};
        }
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
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            response.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        Reply r;
        if (response.starts_with("HTTP/1.1 ")) r.status = std::atoi(response.c_str() + 9);
        const auto blank = response.find("\r\n\r\n");
        if (blank != std::string::npos) r.body = response.substr(blank + 4);
        return r;
    }

private:
    pid_t pid_ = 0;
    int port_ = 0;
    std::string token_;
};

TEST(ServeListing, RefusesTheListingWithoutTheTokenAndAnswersWithIt) {
    Server server("");
    ASSERT_TRUE(server.up());
    const std::string body = "{\"path\":\"/\"}";
    for (const std::string& auth : {std::string(), std::string("Bearer wrong"), "Bearer " + server.token() + "x",
                                    server.token(), "Basic " + server.token()}) {
        Reply r = server.post("/ipc/list_folder", body, auth);
        EXPECT_EQ(r.status, 401) << auth;
        EXPECT_EQ(r.body, "missing or wrong token") << auth;
        EXPECT_EQ(r.body.find("\"entries\""), std::string::npos);
    }
    Reply ok = server.post("/ipc/list_folder", body, "Bearer " + server.token());
    EXPECT_EQ(ok.status, 200) << ok.body;
    EXPECT_TRUE(ok.body.starts_with("{\"path\":\"/\",\"parent\":null,")) << ok.body.substr(0, 200);
    Reply relative = server.post("/ipc/list_folder", "{\"path\":\"etc\"}", "Bearer " + server.token());
    EXPECT_EQ(relative.status, 422);
    EXPECT_EQ(relative.body, "etc: not an absolute path");
}

TEST(ServeListing, TellsThePageWhetherItDrawsTheDialogs) {
    struct Case {
        const char* presets;
        const char* answer;
    } cases[] = {
        {"", "false"},                                // no display, nothing preset: the page draws them
        {"{\"open\": [\"/tmp/a.plovex\"]}", "true"},  // a test script answers them
    };
    for (const Case& c : cases) {
        Server server(c.presets);
        ASSERT_TRUE(server.up());
        Reply r = server.post("/ipc/native_dialogs", "{}", "Bearer " + server.token());
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, c.answer) << c.presets;
        EXPECT_EQ(server.post("/ipc/native_dialogs", "{}", "").status, 401);
    }
}

}  // namespace
