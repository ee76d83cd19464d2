// The job pool runs at most its number of workers at once, on that many threads, and runs every
// queued task, the ones still queued when it is destroyed included; a pool that can start no
// thread refuses its tasks instead of ending the program, and takes them once a thread can be had. The tasks hold each
// other at a gate instead of sleeping, so that what is seen never depends on how busy the machine is; the gate's outer
// limit only ends a hang.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>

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
    std::set<std::thread::id> thread_ids() {
        std::lock_guard lock(mutex_);
        return threads_;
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

// Edits that come one after another, each once the last one's reply is out, run on one worker
// (the one that went idle last), not on each worker in turn.
TEST(JobPool, JobsThatComeOneAtATimeRunOnTheWorkerThatWentIdleLast) {
    constexpr int workers = 4;
    platform::JobPool pool(workers);
    Gate gate(workers);
    run_meeting(pool, gate, workers);  // every worker has run and gone idle in some order
    std::set<std::thread::id> threads;
    for (int k = 0; k < 12; ++k) {
        const auto deadline = std::chrono::steady_clock::now() + hang_limit;
        while (pool.idle_workers() < workers && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        ASSERT_EQ(pool.idle_workers(), unsigned(workers)) << "the workers never all went idle";
        Gate one(1);
        run_meeting(pool, one, 1);
        threads.merge(one.thread_ids());
    }
    EXPECT_EQ(threads.size(), 1u);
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

// The idle task runs once after each spell of work, never while a job runs or waits, and never
// without a job since the last time.
TEST(JobPool, RunsTheIdleTaskOnceAfterEachSpellOfWorkAndNeverDuringOne) {
    std::mutex mutex;
    std::condition_variable changed;
    int idle_runs = 0, running = 0, ran_during_work = 0;
    {
        platform::JobPool pool(
            3,
            [&] {
                std::lock_guard lock(mutex);
                ++idle_runs;
                ran_during_work += running > 0;
                changed.notify_all();
            },
            std::chrono::milliseconds(20));
        // The jobs of a spell hold until all of them are queued, so that no gap opens inside it
        // however slowly the test thread queues them.
        bool released = false;
        const auto spell = [&](int expected_runs) {
            {
                std::lock_guard lock(mutex);
                released = false;
            }
            for (int k = 0; k < 9; ++k)
                pool.submit([&] {
                    std::unique_lock lock(mutex);
                    ++running;
                    changed.wait_for(lock, hang_limit, [&] { return released; });
                    --running;
                });
            std::unique_lock lock(mutex);
            released = true;
            changed.notify_all();
            return changed.wait_for(lock, hang_limit, [&] { return idle_runs >= expected_runs; });
        };
        ASSERT_TRUE(spell(1)) << "the idle task never ran after the first spell";
        ASSERT_TRUE(spell(2)) << "the idle task never ran after the second spell";
        // idle for many times the idle time: nothing more to give back
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(idle_runs, 2);
    EXPECT_EQ(ran_during_work, 0);
}

TEST(JobPool, WithoutAnIdleTaskRunsNoneAndStopsAtOnce) {
    int ran = 0;
    {
        platform::JobPool pool(2);
        pool.submit([&] { ++ran; });
    }
    EXPECT_EQ(ran, 1);
}

// In a child process of a user of its own (root runs it as "nobody") whose limit lets it have no
// thread but its one: the pool starts without workers and refuses a task; with the limit raised it
// starts a worker at the next task and runs it. The child answers by its exit status.
TEST(JobPool, WithoutAThreadToBeHadRefusesTasksAndTakesThemOnceOneCanBeStarted) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the pool as a user of its own";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
        const rlimit none_to_spare{1, 64};
        if (::setrlimit(RLIMIT_NPROC, &none_to_spare) != 0) ::_exit(11);
        {
            platform::JobPool pool(2);
            if (pool.size() != 0) ::_exit(12);
            if (pool.submit([] {})) ::_exit(13);
            const rlimit some{64, 64};
            if (::setrlimit(RLIMIT_NPROC, &some) != 0) ::_exit(14);
            std::promise<std::thread::id> ran;
            auto on = ran.get_future();
            if (!pool.submit([&ran] { ran.set_value(std::this_thread::get_id()); })) ::_exit(15);
            if (on.wait_for(hang_limit) != std::future_status::ready) ::_exit(16);
            if (on.get() == std::this_thread::get_id() || pool.size() != 1) ::_exit(17);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 setuid, 11 limit, 12 workers started, 13 task taken without a "
                                         "thread, 14 raise, 15 refused with a thread, 16 never ran, 17 wrong thread";
}

}  // namespace
