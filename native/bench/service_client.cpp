// The service in a benchmark program and its loopback client (see service_client.h).
#include "service_client.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <glib.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include "model/json_writer.h"
#include "platform/serve.h"

namespace bench_service {

namespace {

// error is non-empty only when the start failed; port and token are then unset.
struct Running {
    unsigned port = 0;
    std::string token;
    std::string error;
};

// The service runs until the program ends; its loop thread is left to end with it.
const Running& running() {
    // A function-local static starts the service once, even with several threads; a failed start
    // is cached and reported on every later call, never retried.
    static const Running r = [] {
        Running out;
        auto started = platform::start_serving(platform::ServeOptions{});
        if (!started) {
            out.error = started.error();
            return out;
        }
        out.port = started->port;
        out.token = started->token;
        // The loop runs on the default main context, on a detached thread that is never joined.
        std::thread([] { g_main_loop_run(g_main_loop_new(nullptr, FALSE)); }).detach();
        return out;
    }();
    return r;
}

bool send_all(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE; a partial send
        // carries on from the offset, and a return of 0 counts as failure.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool start(std::string& why) {
    why = running().error;
    return why.empty();
}

Answer call(const std::string& command, const std::string& args_json) {
    const Running& r = running();
    // Status 0 means no call was made; the body then holds the reason.
    if (!r.error.empty()) return {0, r.error};
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {0, std::strerror(errno)};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(r.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // errno is read into the answer before close can change it.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Answer failed{0, std::strerror(errno)};
        ::close(fd);
        return failed;
    }
    const std::string host = "127.0.0.1:" + std::to_string(r.port);
    // Host and Origin name the same loopback address and port.
    const std::string request = "POST /ipc/" + command + " HTTP/1.1\r\nHost: " + host + "\r\nOrigin: http://" + host +
                                "\r\nAuthorization: Bearer " + r.token +
                                "\r\nContent-Type: application/json\r\nContent-Length: " +
                                std::to_string(args_json.size()) + "\r\n\r\n" + args_json;
    std::string raw;
    if (send_all(fd, request)) {
        char buffer[1 << 16];
        // Reads until the service closes the connection or recv fails, which relies on the service
        // closing after each answer.
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            raw.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    const auto head_end = raw.find("\r\n\r\n");
    // The status is read from the digits after the nine-character "HTTP/1.1 ", so "HTTP/1.1 200
    // OK" gives 200; the body is everything after the blank line, taken as it comes.
    if (raw.rfind("HTTP/1.1 ", 0) != 0 || head_end == std::string::npos) return {0, "no HTTP answer"};
    return {std::atoi(raw.c_str() + 9), raw.substr(head_end + 4)};
}

// append_string writes each value as an escaped JSON string, giving {"doc":"…","lane":"…"}.
std::string rebuild_args(const std::string& doc, const std::string& lane) {
    std::string out = R"({"doc":)";
    model::json::append_string(out, doc);
    out += R"(,"lane":)";
    model::json::append_string(out, lane);
    out += "}";
    return out;
}

}  // namespace bench_service
