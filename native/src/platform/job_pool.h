// A bounded pool of worker threads for the long jobs: at most as many jobs run at once as the
// machine has cores; the rest wait in order. A pool given an idle task runs it once on one of its
// workers when no job has run or waited for the idle time after the last one ended (the program
// hands the heap's free memory back to the system then).
//
// A job goes to the worker that went idle last. Edits that come one after another then run on one
// thread, which keeps its part of the heap warm, instead of going round every worker in turn and
// leaving a part's working memory held in every worker's part of the heap.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// The answer of a job for which no thread could be started.
inline constexpr const char* kNoThreadForJobText =
    "no thread could be started for this job: the program is at its system's thread limit";

class JobPool {
public:
    // `workers` 0 means one per core. `when_idle`, when given, runs once after each spell of work,
    // `idle_after` after its last job ended with nothing queued or running. Workers that cannot be
    // started (the process at its thread limit) are done without; a pool left with none tries
    // again at each submit.
    explicit JobPool(unsigned workers = 0, std::function<void()> when_idle = {},
                     std::chrono::milliseconds idle_after = std::chrono::seconds(2));
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    // Queues a task; it runs on one of the workers. Tasks must not throw. Answers false, leaving the
    // task, when the pool has no worker and none can be started.
    bool submit(std::function<void()> task);

    unsigned size() const;

    // The workers waiting for a job now.
    unsigned idle_workers();

private:
    // Starts one more worker; false when no thread can be started. Called with the lock held.
    bool start_worker();

    // A worker waiting for a job; `woken` once a job was handed to it (or the pool stops).
    struct Waiter {
        std::condition_variable ready;
        bool woken = false;
    };

    void work();
    // Waits, idle, until woken or `until`; answers whether it was woken. Called with the lock held.
    bool wait_idle(std::unique_lock<std::mutex>& lock, Waiter& self,
                   std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());

    mutable std::mutex mutex_;
    std::vector<Waiter*> idle_;  // the idle workers, the last to go idle at the back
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
