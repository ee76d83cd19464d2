// A bounded pool of worker threads for the long jobs: at most as many jobs run at once as the
// machine has cores; the rest wait in order. A pool given an idle task runs it once on one of its
// workers when no job has run or waited for the idle time after the last one ended (the program
// hands the heap's free memory back to the system then).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class JobPool {
public:
    // `workers` 0 means one per core. `when_idle`, when given, runs once after each spell of work,
    // `idle_after` after its last job ended with nothing queued or running.
    explicit JobPool(unsigned workers = 0, std::function<void()> when_idle = {},
                     std::chrono::milliseconds idle_after = std::chrono::seconds(2));
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    // Queues a task; it runs on one of the workers. Tasks must not throw.
    void submit(std::function<void()> task);

    unsigned size() const { return static_cast<unsigned>(threads_.size()); }

private:
    void work();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    unsigned running_ = 0;
    unsigned long ended_ = 0;  // jobs ended so far
    bool idle_owed_ = false;   // a job ended since the idle task last ran
    std::function<void()> when_idle_;
    std::chrono::milliseconds idle_after_;
    std::vector<std::thread> threads_;
};

}  // namespace platform
