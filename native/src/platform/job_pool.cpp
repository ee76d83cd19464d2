#include "platform/job_pool.h"

namespace platform {

JobPool::JobPool(unsigned workers, std::function<void()> when_idle, std::chrono::milliseconds idle_after)
    : when_idle_(std::move(when_idle)), idle_after_(idle_after) {
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    threads_.reserve(workers);
    for (unsigned k = 0; k < workers; ++k) threads_.emplace_back([this] { work(); });
}

JobPool::~JobPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& t : threads_) t.join();
}

void JobPool::submit(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    ready_.notify_one();
}

void JobPool::work() {
    const auto work_waits = [this] { return stopping_ || !queue_.empty(); };
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            // The worker that ended the last job of a spell watches for the idle time. A job
            // queued meanwhile ends the watch; one that came and went on another worker starts
            // it again from its end.
            if (when_idle_ && idle_owed_ && running_ == 0) {
                const unsigned long seen = ended_;
                const bool work_came = ready_.wait_for(lock, idle_after_, work_waits);
                if (!work_came && running_ == 0 && ended_ == seen && idle_owed_) {
                    idle_owed_ = false;
                    lock.unlock();
                    when_idle_();
                    continue;
                }
                if (!work_came) continue;
            }
            ready_.wait(lock, work_waits);
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
            ++running_;
        }
        task();
        std::lock_guard lock(mutex_);
        --running_;
        ++ended_;
        idle_owed_ = true;
    }
}

}  // namespace platform
