// Eight threads make, copy, combine, measure and free shapes at once, freeing each other's ids
// too; the registry ends empty. Built also under AddressSanitizer and ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "kernel.h"
#include "kernel_helpers.h"

TEST(occtStress, EightThreadsCreateCopyAndFreeAndTheRegistryEndsEmpty) {
    ASSERT_EQ(kernel::registry().size(), 0u);
    constexpr int kThreads = 8;
    constexpr int kRounds = 60;
    std::mutex pool_mutex;
    std::vector<int> pool;  // ids any thread may copy or free
    std::atomic<int> wrong{0};

    auto worker = [&](int seed) {
        std::mt19937 rng(seed);
        const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
        for (int i = 0; i < kRounds; ++i) {
            const int made = (rng() % 2) ? px_cylinder(base, axis, 1 + seed, 2) : kt::box(seed, 0, 0, 1, 1, 1);
            if (made == 0) ++wrong;
            const int copy = px_copy(made);
            if (copy == 0 || copy == made) ++wrong;
            if (i % 10 == 0) {
                const int cut = px_boolean(made, copy, 1);  // a shape minus itself
                if (cut == 0) ++wrong;
                px_free(cut);
            }
            double m[5];
            if (!px_mass_props(copy, m) || m[0] <= 0) ++wrong;
            int other = 0;
            {
                std::lock_guard lock(pool_mutex);
                pool.push_back(made);
                if (pool.size() > 4) {
                    const std::size_t k = rng() % pool.size();
                    other = pool[k];
                    pool.erase(pool.begin() + static_cast<long>(k));
                }
            }
            if (other) {
                const int again = px_copy(other);  // still held: nobody else owns it now
                if (again == 0) ++wrong;
                px_free(again);
                px_free(other);
                px_free(other);  // a second free is ignored
            }
            px_free(copy);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(worker, t + 1);
    for (std::thread& t : threads) t.join();
    for (int id : pool) px_free(id);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(kernel::registry().size(), 0u);
}
