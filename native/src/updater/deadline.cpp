// The watcher of a transfer's deadline (see deadline.h).
#include "updater/deadline.h"

#include <algorithm>

namespace updater {

Deadline::Deadline(Clock::time_point at, std::function<bool()> stopped)
    : cancellable_(g_cancellable_new()), at_(at), caller_gone_(std::move(stopped)) {
    // If the thread cannot start, the cancellable is released before the error goes on, because no
    // destructor runs for an object that was never finished.
    try {
        watcher_ = std::thread([this] { watch(); });
    } catch (...) {
        g_object_unref(cancellable_);
        throw;
    }
}

Deadline::~Deadline() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the watcher sees it either before it waits or when the notify
        // wakes it.
        done_ = true;
    }
    changed_.notify_all();
    // Joined before the unref, so the cancellable outlives any cancel the watcher makes.
    watcher_.join();
    g_object_unref(cancellable_);
}

void Deadline::move_to(Clock::time_point at) {
    {
        std::lock_guard lock(mutex_);
        at_ = at;
    }
    changed_.notify_all();
}

void Deadline::watch() {
    std::unique_lock lock(mutex_);
    while (!done_) {
        if (Clock::now() >= at_) {
            passed_ = true;
            g_cancellable_cancel(cancellable_);
            return;
        }
        if (caller_gone_ && caller_gone_()) {
            stopped_ = true;
            g_cancellable_cancel(cancellable_);
            return;
        }
        // With a caller test, it wakes at least every kStoppedPoll to ask again; move_to and the
        // destructor wake it early, and the loop then rechecks the new deadline.
        changed_.wait_until(lock, caller_gone_ ? std::min(at_, Clock::now() + kStoppedPoll) : at_);
    }
}

}  // namespace updater
