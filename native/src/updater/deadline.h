// The whole-transfer deadline of an update transfer. The network calls of a transfer take its
// cancellable; at the deadline a watcher thread cancels it, so that a server sending one byte now
// and then (which never trips the stall timeout) still ends the transfer. The deadline can move
// once more is known (a download's length).
#pragma once

#include <gio/gio.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace updater {

class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit Deadline(Clock::time_point at);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    // Cancelled at the deadline; owned by this.
    GCancellable* cancellable() const { return cancellable_; }
    // The deadline becomes `at` (earlier or later), unless it has passed already.
    void move_to(Clock::time_point at);
    // Whether the deadline passed (and the transfer was cancelled for it).
    bool passed() const { return passed_.load(); }

private:
    void watch();

    GCancellable* cancellable_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Clock::time_point at_;
    bool done_ = false;
    std::atomic<bool> passed_{false};
    std::thread watcher_;
};

}  // namespace updater
