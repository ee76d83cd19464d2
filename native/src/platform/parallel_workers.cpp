// The parallel library's workers, fixed and started at start-up (see parallel_workers.h).
#include "platform/parallel_workers.h"

#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <OSD_Parallel.hxx>
#include <OSD_ThreadPool.hxx>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

// How many more threads than this one can be started now, up to `wanted`: they are started, held
// until all have been tried, and ended again, so that the parallel library can take their places.
unsigned threads_to_be_had(unsigned wanted) {
    std::latch tried(1);
    std::vector<std::thread> held;
    held.reserve(wanted);
    try {
        while (held.size() < wanted) held.emplace_back([&tried] { tried.wait(); });
    } catch (const std::system_error&) {
        // the rest cannot be had now
    }
    tried.count_down();
    for (auto& t : held) t.join();
    return static_cast<unsigned>(held.size());
}

// One loop that needs every worker at once: each of its `threads` pieces waits until all have
// begun (or a second has passed), so each runs on a thread of its own and every worker is started.
void start_every_tbb_worker(unsigned threads) {
    std::atomic<unsigned> begun{0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    tbb::parallel_for(
        0u, threads,
        [&](unsigned) {
            begun.fetch_add(1);
            while (begun.load() < threads && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        },
        tbb::simple_partitioner());
}

// The kernel's own pool, made with `threads` (or made again, when it was made before any use with
// another number), and one loop over every thread of it, which starts them all.
void start_every_pool_thread(unsigned threads) {
    const Handle(OSD_ThreadPool)& pool = OSD_ThreadPool::DefaultPool(static_cast<int>(threads));
    if (pool->NbThreads() != static_cast<int>(threads)) pool->Init(static_cast<int>(threads));
    OSD_ThreadPool::Launcher launcher(*pool, pool->NbThreads());
    launcher.Perform(0, launcher.NbThreads(), [](int, int) {});
}

}  // namespace

unsigned start_parallel_workers(unsigned threads) {
    static unsigned fixed = 0;
    static std::once_flag once;
    std::call_once(once, [threads] {
        const unsigned wanted = threads ? threads : std::max(1u, std::thread::hardware_concurrency());
        // each library has its workers besides the thread that runs the loop
        fixed = 1 + threads_to_be_had(2 * (wanted - 1)) / 2;
        // Held for the life of the process: the library's limit lasts as long as its control.
        static tbb::global_control limit(tbb::global_control::max_allowed_parallelism, fixed);
        if (fixed > 1) start_every_tbb_worker(fixed);
        start_every_pool_thread(fixed);
        // The parallel library, while several jobs' loops run at once, starts new workers even with
        // their number fixed, some from its own workers, and ends the program when the system
        // refuses one. The kernel's pool never starts another thread once all of its own have been,
        // so the kernel's loops run on that pool from now on.
        OSD_Parallel::SetUseOcctThreads(true);
    });
    return fixed;
}

}  // namespace platform
