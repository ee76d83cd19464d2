/*
 * Runs queued tasks on a set of worker threads that share one mutex-guarded queue, idle list and
 * job counters. submit appends the task and wakes the worker that went idle last by popping the
 * back of idle_ and setting its Waiter's woken flag. Each worker loops in work(), taking tasks
 * from the front of queue_ and running them without the lock. Once nothing is queued or running
 * and a job has ended, one waiting worker times the idle wait and then calls when_idle_ outside
 * the lock. The destructor sets stopping_ and joins every thread; workers still run what is queued
 * before they return.
 */
#include "platform/job_pool.h"

#include <algorithm>
#include <system_error>

namespace platform {

JobPool::JobPool(unsigned workers, std::function<void()> when_idle, std::chrono::milliseconds idle_after)
    : when_idle_(std::move(when_idle)), idle_after_(idle_after) {
    // hardware_concurrency may answer 0, so max keeps at least one worker.
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    threads_.reserve(workers);
    std::lock_guard lock(mutex_);
    // The loop stops at the first refused thread, so the pool may hold fewer workers than asked;
    // the workers it starts block on mutex_ until the constructor returns.
    while (threads_.size() < workers && start_worker()) {
    }
}

bool JobPool::start_worker() {
    try {
        threads_.emplace_back([this] { work(); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

unsigned JobPool::size() const {
    std::lock_guard lock(mutex_);
    return static_cast<unsigned>(threads_.size());
}

JobPool::~JobPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (Waiter* waiter : idle_) waiter->ready.notify_one();
    }
    // Joined outside the lock, since each worker needs mutex_ to see stopping_ and return.
    for (auto& t : threads_) t.join();
}

bool JobPool::submit(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    // A pool that could start no worker tries once more here; the task is queued only when some
    // worker exists.
    if (threads_.empty() && !start_worker()) return false;
    queue_.push_back(std::move(task));
    if (idle_.empty()) return true;  // a worker takes it when its job ends
    Waiter* last_idle = idle_.back();
    idle_.pop_back();
    // woken is set before notify so the wait's predicate holds and a spurious wake-up is not taken
    // for a job.
    last_idle->woken = true;
    last_idle->ready.notify_one();
    return true;
}

unsigned JobPool::idle_workers() {
    std::lock_guard lock(mutex_);
    return static_cast<unsigned>(idle_.size());
}

bool JobPool::wait_idle(std::unique_lock<std::mutex>& lock, Waiter& self, std::chrono::steady_clock::time_point until) {
    self.woken = false;
    idle_.push_back(&self);
    const auto woken = [&] { return self.woken || stopping_; };
    // time_point::max() means no deadline, and the comma expression makes that branch answer true.
    const bool was_woken = until == std::chrono::steady_clock::time_point::max()
                               ? (self.ready.wait(lock, woken), true)
                               : self.ready.wait_until(lock, until, woken);
    // A worker woken by submit was already popped from idle_; one that timed out or saw stopping_
    // is still listed and is removed here.
    if (const auto at = std::find(idle_.begin(), idle_.end(), &self); at != idle_.end()) idle_.erase(at);
    return was_woken;
}

void JobPool::work() {
    Waiter self;
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            while (queue_.empty() && !stopping_) {
                // The worker that ended the last job of a spell watches for the idle time. A job
                // queued meanwhile ends the watch; one that came and went on another worker starts
                // it again from its end.
                if (when_idle_ && idle_owed_ && running_ == 0) {
                    const unsigned long seen = ended_;
                    const bool work_came = wait_idle(lock, self, std::chrono::steady_clock::now() + idle_after_);
                    // Everything is checked again after the timeout: for example, if a job ran and
                    // ended on another worker meanwhile, ended_ no longer equals seen, and the
                    // loop restarts the watch.
                    if (!work_came && queue_.empty() && running_ == 0 && ended_ == seen && idle_owed_) {
                        idle_owed_ = false;
                        // when_idle_ runs without the lock, so submit and other workers are not
                        // held up by it.
                        lock.unlock();
                        when_idle_();
                        lock.lock();
                    }
                    continue;
                }
                wait_idle(lock, self);
            }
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
