// A small HTTP server on 127.0.0.1 for the updater's tests: fixed answers by path, with the
// faults a real network has (no length, a body cut short, a body trickling in). One thread, one
// connection at a time.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace updater_test {

struct Route {
    Route() = default;
    Route(unsigned s, std::string b, bool length = true) : status(s), body(std::move(b)), send_length(length) {}
    unsigned status = 200;
    std::string body;
    bool send_length = true;
    std::optional<std::size_t> cut_after;  // close the connection after this many body bytes
    unsigned byte_every_ms = 0;            // a slow server: the body a byte at a time, this far apart
};

class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    void route(const std::string& path, Route r);
    std::string url(const std::string& path) const;
    // The paths requested so far, in order.
    std::vector<std::string> requests() const;

private:
    void serve();
    int listener_ = -1;
    unsigned port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace updater_test
