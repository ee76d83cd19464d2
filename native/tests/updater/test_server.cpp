#include "test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace updater_test {

namespace {

// Loops because send may write only part of the buffer, and gives up silently once the peer is
// gone. MSG_NOSIGNAL keeps a closed client from raising SIGPIPE in the test process.
void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Sends the body a byte at a time, `every_ms` apart, until it is sent, the client has gone or the
// server stops.
void trickle(int fd, const std::string& body, unsigned every_ms, const std::atomic<bool>& stop) {
    for (char c : body) {
        if (::send(fd, &c, 1, MSG_NOSIGNAL) <= 0) return;
        // The gap is slept in 50 ms steps so stop_ is seen quickly. For example, every_ms 120
        // sleeps at waited 0, 50 and 100, so each byte takes 150 ms.
        for (unsigned waited = 0; waited < every_ms; waited += 50) {
            if (stop) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

}  // namespace

TestServer::TestServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // addr has port 0, so bind takes any free port, and getsockname writes the chosen one back
    // into addr.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("test server cannot listen");
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
}

// Joining before close ensures the serving thread never polls or accepts on a closed descriptor.
TestServer::~TestServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

void TestServer::route(const std::string& path, Route r) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(r);
}

std::string TestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TestServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TestServer::serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::string request;
        char buffer[4096];
        // Bounded: a client that sends no full head within 5 s is dropped.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd c{fd, POLLIN, 0};
            if (::poll(&c, 1, 5000) <= 0) break;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // The path is the text between the first two spaces: "GET /m.json HTTP/1.1" gives
        // "/m.json". A request with no space is recorded and looked up as an empty path.
        const auto first_space = request.find(' ');
        const auto second_space = request.find(' ', first_space + 1);
        const std::string path = first_space == std::string::npos
                                     ? ""
                                     : request.substr(first_space + 1, second_space - first_space - 1);
        Route r;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(path);
            auto found = routes_.find(path);
            // r is a copy taken under the lock, so a route changed meanwhile cannot alter an
            // answer being sent.
            if (found == routes_.end()) r = Route{404, "not found"};
            else r = found->second;
        }
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n";
        // Without Content-Length, the client can only find the body's end when the connection
        // closes, which Connection: close and the shutdown below provide.
        if (r.status != 204 && r.send_length) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        head += "\r\n";
        write_all(fd, head.data(), head.size());
        if (r.status != 204) {
            // Content-Length still announces the whole body, so the client sees the connection
            // close early: a body of 100 bytes with cut_after 40 announces 100 and sends 40.
            const std::size_t n = r.cut_after ? std::min(*r.cut_after, r.body.size()) : r.body.size();
            if (r.byte_every_ms) trickle(fd, r.body.substr(0, n), r.byte_every_ms, stop_);
            else write_all(fd, r.body.data(), n);
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
}

}  // namespace updater_test
