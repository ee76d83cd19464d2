// The whole-transfer deadline of an update transfer. The network calls of a transfer take its
// cancellable; at the deadline a watcher thread cancels it, so that a server sending one byte now
// and then (which never trips the stall timeout) still ends the transfer. The deadline can move
// once more is known (a download's length). The watcher also ends the transfer once its caller
// has gone (asked every kStoppedPoll).
#pragma once

#include <gio/gio.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace updater {

class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds kStoppedPoll{100};

    // Throws std::system_error when the watcher cannot be started. `stopped` (may be empty) answers
    // whether the transfer's caller has gone; it is asked on the watcher's thread.
    explicit Deadline(Clock::time_point at, std::function<bool()> stopped = {});
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    // Cancelled at the deadline; owned by this.
    GCancellable* cancellable() const { return cancellable_; }
    // The deadline becomes `at` (earlier or later), unless it has passed already.
    void move_to(Clock::time_point at);
    // Whether the deadline passed (and the transfer was cancelled for it).
    bool passed() const { return passed_.load(); }
    // Whether the caller went (and the transfer was cancelled for it).
    bool stopped() const { return stopped_.load(); }

private:
    void watch();

    GCancellable* cancellable_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Clock::time_point at_;
    bool done_ = false;
    std::atomic<bool> passed_{false};
    std::function<bool()> caller_gone_;
    std::atomic<bool> stopped_{false};
    std::thread watcher_;
};

}  // namespace updater
