// The job pool runs at most its number of workers at once, on that many threads, and runs every
// queued task, the ones still queued when it is destroyed included. The tasks hold each other at
// a gate instead of sleeping, so that what is seen never depends on how busy the machine is; the
// gate's outer limit only ends a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/job_pool.h"

namespace {

// Far longer than any wait of these tests takes on a busy machine: only a hang reaches it.
constexpr auto hang_limit = std::chrono::minutes(2);

// The tasks of one test: each notes its thread and how many run beside it, then waits at the
// gate until `together` tasks have been running at once (or the gate is opened by hand).
class Gate {
public:
    explicit Gate(int together) : together_(together) {}

    void pass() {
        std::unique_lock lock(mutex_);
        threads_.insert(std::this_thread::get_id());
        peak_ = std::max(peak_, ++running_);
        if (running_ >= together_) open_ = true;
        changed_.notify_all();
        const bool opened = changed_.wait_for(lock, hang_limit, [this] { return open_; });
        if (!opened) timed_out_ = true;
        --running_;
        ++done_;
        changed_.notify_all();
    }

    // Waits until `count` tasks went through; false on a hang.
    bool wait_done(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, hang_limit, [&] { return done_ >= count; });
    }

    int peak() {
        std::lock_guard lock(mutex_);
        return peak_;
    }
    std::size_t threads() {
        std::lock_guard lock(mutex_);
        return threads_.size();
    }
    bool timed_out() {
        std::lock_guard lock(mutex_);
        return timed_out_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const int together_;
    int running_ = 0;
    int peak_ = 0;
    int done_ = 0;
    bool open_ = false;
    bool timed_out_ = false;
    std::set<std::thread::id> threads_;
};

// Submits `tasks` tasks that meet at a gate for `workers` at once; answers the gate once all ran.
void run_meeting(platform::JobPool& pool, Gate& gate, int tasks) {
    for (int k = 0; k < tasks; ++k) pool.submit([&gate] { gate.pass(); });
    ASSERT_TRUE(gate.wait_done(tasks)) << "the pool never ran all " << tasks << " tasks";
}

TEST(JobPool, RunsAsManyAtOnceAsItHasWorkersOnThatManyThreadsAndRunsEverything) {
    constexpr int workers = 3;
    constexpr int tasks = 12;
    Gate gate(workers);
    platform::JobPool pool(workers);
    run_meeting(pool, gate, tasks);
    // the first tasks met at the gate: all workers ran at once, and never more than they
    EXPECT_FALSE(gate.timed_out()) << "fewer than " << workers << " tasks ever ran at once";
    EXPECT_EQ(gate.peak(), workers);
    EXPECT_EQ(gate.threads(), static_cast<std::size_t>(workers));
}

TEST(JobPool, DefaultsToOneWorkerPerCore) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    Gate gate(cores);
    platform::JobPool pool;
    run_meeting(pool, gate, 2 * cores);
    EXPECT_FALSE(gate.timed_out()) << "fewer than " << cores << " tasks ever ran at once";
    EXPECT_EQ(gate.peak(), cores);
    EXPECT_EQ(gate.threads(), static_cast<std::size_t>(cores));
}

TEST(JobPool, RunsTheTasksStillQueuedWhenDestroyedInTheOrderTheyCame) {
    std::vector<int> order;
    std::mutex mutex;
    {
        platform::JobPool pool(1);
        for (int k = 0; k < 20; ++k) {
            pool.submit([&, k] {
                std::lock_guard lock(mutex);
                order.push_back(k);
            });
        }
    }
    std::vector<int> expected(20);
    for (int k = 0; k < 20; ++k) expected[static_cast<std::size_t>(k)] = k;
    EXPECT_EQ(order, expected);
}

}  // namespace
