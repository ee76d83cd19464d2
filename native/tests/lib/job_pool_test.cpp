// The job pool runs at most its number of workers at once and runs every queued task.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/job_pool.h"

namespace {

TEST(JobPool, BoundsConcurrencyAndRunsEverything) {
    constexpr unsigned workers = 3;
    constexpr int tasks = 12;
    std::atomic<int> running{0}, peak{0}, done{0};
    std::promise<void> all_done;
    {
        platform::JobPool pool(workers);
        EXPECT_EQ(pool.size(), workers);
        for (int k = 0; k < tasks; ++k) {
            pool.submit([&] {
                int now = ++running;
                int seen = peak.load();
                while (now > seen && !peak.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                --running;
                if (++done == tasks) all_done.set_value();
            });
        }
        all_done.get_future().wait();
    }
    EXPECT_EQ(done.load(), tasks);
    EXPECT_EQ(peak.load(), static_cast<int>(workers));
}

TEST(JobPool, DefaultsToOneWorkerPerCore) {
    platform::JobPool pool;
    EXPECT_EQ(pool.size(), std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace
