// One update check at a time: a check asked while another is running, or waiting for a thread to
// run on, shares that one's answer instead of asking the server again behind it. A check is asked
// when its request arrives (join) and answered when a thread gets to it (answer), so that checks
// queued behind a slow one are answered together with it.
#pragma once

#include <condition_variable>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace updater {

class CheckFlight {
public:
    using Result = std::expected<std::string, std::string>;

    class Ticket {
    public:
        // The flight's answer: this thread runs `run` when no other has started it, else it waits
        // for the answer of the thread that did. What `run` throws is answered as an error.
        Result answer(const std::function<Result()>& run);

    private:
        friend class CheckFlight;
        struct Flight;
        Ticket(CheckFlight& owner, std::shared_ptr<Flight> flight) : owner_(&owner), flight_(std::move(flight)) {}
        CheckFlight* owner_;
        std::shared_ptr<Flight> flight_;
    };

    // Joins the flight asked and not yet answered, or opens a new one.
    Ticket join();

private:
    std::mutex mutex_;
    std::condition_variable answered_;
    std::shared_ptr<Ticket::Flight> open_;
};

// The program's update checks.
CheckFlight& check_flight();

}  // namespace updater
