// One update check at a time (see check_flight.h).
#include "updater/check_flight.h"

#include <exception>

namespace updater {

struct CheckFlight::Ticket::Flight {
    bool started = false;
    std::optional<Result> result;
};

CheckFlight::Ticket CheckFlight::join() {
    std::lock_guard lock(mutex_);
    // The flight stays open until its runner has the answer, so every join before then shares it;
    // after the reset, the next join opens a new flight.
    if (!open_) open_ = std::make_shared<Ticket::Flight>();
    return Ticket(*this, open_);
}

CheckFlight::Result CheckFlight::Ticket::answer(const std::function<Result()>& run) {
    std::unique_lock lock(owner_->mutex_);
    if (!flight_->started) {
        flight_->started = true;
        // Unlocked while run executes, so other tickets can join and wait in the meantime.
        lock.unlock();
        // Starts as an error, so a throw of anything but std::exception still answers with this
        // text.
        Result result = std::unexpected(std::string("the update check broke down"));
        try {
            result = run();
        } catch (const std::exception& e) {
            result = std::unexpected("the update check broke down: " + std::string(e.what()));
        } catch (...) {
        }
        lock.lock();
        flight_->result = std::move(result);
        // Asked from now on: a check of its own.
        if (owner_->open_ == flight_) owner_->open_.reset();
        owner_->answered_.notify_all();
    }
    // The runner passes at once; the other tickets wait here for the result set under the lock.
    owner_->answered_.wait(lock, [&] { return flight_->result.has_value(); });
    return *flight_->result;
}

CheckFlight& check_flight() {
    static CheckFlight the_flight;
    return the_flight;
}

}  // namespace updater
