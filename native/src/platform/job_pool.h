// A bounded pool of worker threads for the long jobs: at most as many jobs run at once as the
// machine has cores; the rest wait in order.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class JobPool {
public:
    // `workers` 0 means one per core.
    explicit JobPool(unsigned workers = 0);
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
    std::vector<std::thread> threads_;
};

}  // namespace platform
