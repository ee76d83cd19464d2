// When a job gives up. A Cancel is its caller's word that the answer is no longer wanted (the
// client went away, a newer rebuild replaced it); a Stop adds the job's wall-clock limit. The
// replay asks its Stop between features and the kernel asks it inside its long operations
// (occt::StopScope), from any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace rebuild {

class Cancel {
public:
    // From any thread; the first reason holds.
    void cancel(std::string why);
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // The reason given, or empty.
    std::string why() const;

private:
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    std::string why_;
};

class Stop {
public:
    using Clock = std::chrono::steady_clock;

    // Stops only when `cancel` (may be null) is cancelled, or once `limit` has passed from now.
    // `work` names the job in the text of the limit ("the rebuild took longer than 120 s").
    explicit Stop(const Cancel* cancel = nullptr, std::optional<Clock::duration> limit = std::nullopt,
                  std::string work = "the rebuild");

    // Whether the job should stop now.
    bool requested() const;
    // Why it stops: the cancel's reason, or the text of the limit; empty while it may go on.
    std::string reason() const;
    std::optional<Clock::duration> limit() const { return limit_; }

private:
    const Cancel* cancel_;
    std::optional<Clock::duration> limit_;
    Clock::time_point deadline_;
    std::string work_;
};

// "<work> took longer than N s" for a limit of N seconds (a fraction only when there is one).
std::string over_time_text(Stop::Clock::duration limit, std::string_view work = "the rebuild");

}  // namespace rebuild
