// The browser front end's server under clients that send too much or too slowly: the real server
// on a free loopback port with a small connection cap, a small body cap and short deadlines, its
// main loop on a thread of its own, and raw sockets that play the clients. Every wait is an event
// (an answer, a close) with a generous outer limit that only catches a hang.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <glib.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/serve.h"

namespace {

constexpr std::size_t kSlots = 8;
constexpr std::int64_t kMostBody = 64 << 10;

GMainLoop* loop = nullptr;
std::thread looping;

// The one server of this test program, started on first use; its loop ends before the program.
const platform::Serving& server() {
    static const platform::Serving serving = [] {
        platform::ServeOptions options;
        options.limits.header_seconds = 5;
        options.limits.stall_seconds = 2;
        options.limits.body_seconds = 4;
        options.limits.most_connections = kSlots;
        options.most_body_bytes = kMostBody;
        auto started = platform::start_serving(options);
        if (!started) {
            ADD_FAILURE() << started.error();
            return platform::Serving{};
        }
        loop = g_main_loop_new(nullptr, FALSE);
        looping = std::thread([] { g_main_loop_run(loop); });
        return *started;
    }();
    return serving;
}

class StopServing : public ::testing::Environment {
public:
    void TearDown() override {
        if (!loop) return;
        g_main_loop_quit(loop);
        looping.join();
    }
};
const auto* stop_serving = ::testing::AddGlobalTestEnvironment(new StopServing);

// One client connection; closed when it goes.
class Client {
public:
    Client() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(server().port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    }
    ~Client() { ::close(fd_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // False once the server has closed or reset the connection.
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // Reads until the server closes, or `seconds` pass (a hang: the test fails).
    std::string answer(int seconds = 20) {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) return got;
            got.append(buf, static_cast<std::size_t>(n));
        }
        ADD_FAILURE() << "no end of the answer within " << seconds << " s; so far: " << got;
        return got;
    }

    // Whether the server has closed the connection, looking without waiting.
    bool closed() {
        pollfd p{fd_, POLLIN | POLLRDHUP, 0};
        if (::poll(&p, 1, 0) <= 0) return false;
        char byte;
        return ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0 || (p.revents & (POLLRDHUP | POLLHUP));
    }

private:
    int fd_ = -1;
};

std::string host() { return "Host: 127.0.0.1:" + std::to_string(server().port) + "\r\n"; }
std::string bearer() { return "Authorization: Bearer " + server().token + "\r\n"; }

int status_of(const std::string& response) {
    if (!response.starts_with("HTTP/1.1 ") || response.size() < 12) return 0;
    return std::stoi(response.substr(9, 3));
}

std::string chunk(const std::string& bytes) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
    return size + bytes + "\r\n";
}

// An authorised call that fails on its own path: its answer shows that the body was read whole.
const std::string kMissingFile = R"({"path":"/nonexistent/plovex"})";

TEST(ServeLimits, RefusesBodiesWhereNoneIsTakenAndLengthsThatDisagree) {
    const std::string events = "GET /events?token=" + server().token + " HTTP/1.1\r\n";
    struct Case {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        {"a page with a length", "GET / HTTP/1.1\r\n" + host() + "Content-Length: 5\r\n\r\nhello", 413},
        {"a page with a chunked body that never ends",
         "GET / HTTP/1.1\r\n" + host() + "Transfer-Encoding: chunked\r\n\r\n" + chunk("x"), 413},
        {"a POST to a page", "POST /index.html HTTP/1.1\r\n" + host() + "Content-Length: 1\r\n\r\nx", 413},
        {"the event stream with a body", events + host() + "Transfer-Encoding: chunked\r\n\r\n" + chunk("x"), 413},
        {"a page with an empty length", "GET /missing.js HTTP/1.1\r\n" + host() + "Content-Length: 0\r\n\r\n", 404},
        {"two lengths that differ",
         "POST /ipc/load_text HTTP/1.1\r\n" + host() + bearer() + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}",
         400},
        {"two lengths that differ, without the token",
         "POST /ipc/load_text HTTP/1.1\r\n" + host() + "Content-Length: 2\r\nContent-Length: 30\r\n\r\n{}", 400},
        {"a negative length", "POST /reach HTTP/1.1\r\n" + host() + bearer() + "Content-Length: -1\r\n\r\n{}", 400},
        {"a negative length on a page", "GET / HTTP/1.1\r\n" + host() + "Content-Length: -5\r\n\r\n", 400},
        {"a signed length", "POST /reach HTTP/1.1\r\n" + host() + bearer() + "Content-Length: +2\r\n\r\n{}", 400},
        {"one length said twice",
         "POST /reach HTTP/1.1\r\n" + host() + bearer() + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}", 200},
        {"a call over the cap by its length",
         "POST /ipc/save_text HTTP/1.1\r\n" + host() + bearer() + "Content-Length: " + std::to_string(kMostBody + 1) +
             "\r\n\r\n",
         413},
    };
    for (const Case& c : cases) {
        Client client;
        client.send(c.request);
        const std::string answer = client.answer();
        EXPECT_EQ(status_of(answer), c.status) << c.what << ": " << answer.substr(0, 200);
    }
}

TEST(ServeLimits, ChunkedCallIsRefusedAsSoonAsItPassesTheCap) {
    const std::string head = "POST /ipc/load_text HTTP/1.1\r\n" + host() + bearer() +
                             "Transfer-Encoding: chunked\r\n\r\n";
    // over the cap: the refusal comes while the body is still open (its last chunk is never sent)
    Client over;
    over.send(head);
    const std::string piece(4096, ' ');
    for (std::int64_t sent = 0; sent <= kMostBody; sent += static_cast<std::int64_t>(piece.size()))
        if (!over.send(chunk(piece))) break;
    const std::string refused = over.answer();
    EXPECT_EQ(status_of(refused), 413) << refused.substr(0, 200);
    EXPECT_TRUE(refused.ends_with("the request body is larger than " + std::to_string(kMostBody) + " bytes"))
        << refused;

    // under the cap the call is read whole and answered
    Client under;
    under.send(head + chunk(kMissingFile.substr(0, 10)) + chunk(kMissingFile.substr(10)) + "0\r\n\r\n");
    const std::string answered = under.answer();
    EXPECT_EQ(status_of(answered), 422) << answered;
    EXPECT_NE(answered.find("(os error 2)"), std::string::npos) << answered;
}

// A body that keeps coming, a byte at a time and never pausing long enough to stall, is still
// closed at its whole deadline.
TEST(ServeLimits, SteadyTrickleIsClosedAtTheBodyDeadline) {
    const std::size_t length = 10000;
    Client slow;
    ASSERT_TRUE(slow.send("POST /ipc/save_text HTTP/1.1\r\n" + host() + bearer() +
                          "Content-Length: " + std::to_string(length) + "\r\n\r\n"));
    std::size_t sent = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!slow.closed() && std::chrono::steady_clock::now() < end) {
        if (!slow.send("x")) break;
        ++sent;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_TRUE(slow.closed()) << "the trickle was not closed";
    EXPECT_LT(sent, length);
}

// Strangers that fill every slot make room for each other, oldest first; an authorised call that
// was already sending its body stays, and a new authorised call gets through.
TEST(ServeLimits, StrangersMakeRoomOldestFirstAndCallsGetThrough) {
    const std::string call = "POST /ipc/load_text HTTP/1.1\r\n" + host() + bearer() +
                             "Content-Length: " + std::to_string(kMissingFile.size()) + "\r\n\r\n";
    Client early;
    ASSERT_TRUE(early.send(call + kMissingFile.substr(0, 5)));

    // three times the slots: header tricklers, and strangers starting a slow body to a page
    std::vector<std::unique_ptr<Client>> crowd;
    auto trickles = [](std::size_t k) { return k % 3 == 0; };
    for (std::size_t k = 0; k < 3 * kSlots; ++k) {
        crowd.push_back(std::make_unique<Client>());
        if (trickles(k)) crowd.back()->send("GET / HTTP/1.1\r\n" + host());
        else crowd.back()->send("GET / HTTP/1.1\r\n" + host() + "Content-Length: 1000\r\n\r\nx");
    }
    // an authorised call arriving into the full table is answered
    Client reach;
    reach.send("POST /reach HTTP/1.1\r\n" + host() + bearer() + "Content-Length: 2\r\n\r\n{}");
    const std::string reached = reach.answer();
    EXPECT_EQ(status_of(reached), 200) << reached;

    // the earliest header tricklers are gone, the last ones still wait for their headers; the
    // bodies were refused from their headers
    std::vector<bool> gone;
    for (std::size_t k = 0; k < crowd.size(); ++k) {
        if (trickles(k)) gone.push_back(crowd[k]->closed());
        else EXPECT_EQ(status_of(crowd[k]->answer()), 413) << k;
    }
    EXPECT_TRUE(gone.front());
    EXPECT_FALSE(gone.back());
    EXPECT_TRUE(std::is_sorted(gone.begin(), gone.end(), std::greater<>()))
        << "a later stranger was closed before an earlier one";

    // the authorised call sent before the crowd was kept and finishes
    ASSERT_FALSE(early.closed());
    early.send(kMissingFile.substr(5));
    const std::string answered = early.answer();
    EXPECT_EQ(status_of(answered), 422) << answered;
}

}  // namespace
