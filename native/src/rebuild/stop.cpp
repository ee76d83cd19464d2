// Cancels and stops (see stop.h).
#include "rebuild/stop.h"

#include <cmath>
#include <cstdio>

namespace rebuild {

void Cancel::cancel(std::string why) {
    std::lock_guard lock(mutex_);
    // Checking under the lock makes the first caller's reason stick; later calls change nothing.
    if (cancelled_.load(std::memory_order_relaxed)) return;
    why_ = std::move(why);
    // The reason is written before the flag, both under the lock.
    cancelled_.store(true, std::memory_order_relaxed);
}

std::string Cancel::why() const {
    std::lock_guard lock(mutex_);
    return why_;
}

// Without a limit the deadline is the clock's maximum, so time alone never stops the job.
Stop::Stop(const Cancel* cancel, std::optional<Clock::duration> limit, std::string work)
    : cancel_(cancel),
      limit_(limit),
      deadline_(limit ? Clock::now() + *limit : Clock::time_point::max()),
      work_(std::move(work)) {}

bool Stop::requested() const {
    // A cancel is checked first, so its reason wins over an expired limit.
    if (cancel_ && cancel_->cancelled()) return true;
    return limit_ && Clock::now() >= deadline_;
}

std::string Stop::reason() const {
    if (cancel_ && cancel_->cancelled()) return cancel_->why();
    // Recomputes the deadline check, so a time stop's text appears only once the limit has passed.
    if (limit_ && Clock::now() >= deadline_) return over_time_text(*limit_, work_);
    return {};
}

std::string over_time_text(Stop::Clock::duration limit, std::string_view work) {
    // 120 s prints as "120" and 1.5 s as "1.5"; %g drops trailing zeros.
    const double seconds = std::chrono::duration<double>(limit).count();
    char text[64];
    if (seconds == std::floor(seconds)) std::snprintf(text, sizeof text, "%.0f", seconds);
    else std::snprintf(text, sizeof text, "%g", seconds);
    return std::string(work) + " took longer than " + text + " s";
}

}  // namespace rebuild
