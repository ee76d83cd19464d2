// The heap settings of the process and the bounds on what it keeps (see heap.h).
#include "lib/heap.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <latch>
#include <system_error>
#include <thread>
#include <vector>

namespace lib {

unsigned heap_arenas_for(unsigned workers) {
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    return std::max(2u, workers);
}

namespace {

constexpr int kKeptTop = 32 << 20;     // the free top an arena keeps between steps
std::atomic<unsigned> arena_bound{0};  // the arenas the heap may have; 0: not bounded

// An arena hands its free top back only when a block of 64 KiB or more is freed into it while the top stands above
// the trim threshold; a thread allocates from the arena it took with its first allocation, and once the bound is
// reached new threads take the arenas in turn. So one short-lived thread per arena, each started once the one before
// it holds its arena, frees such a block with the threshold at nothing; they all hold their arenas until the last one
// has, so that a thread never takes an arena another of them left.
void give_back_arena_tops(unsigned arenas) {
    mallopt(M_TRIM_THRESHOLD, 0);
    std::latch all_done(1);
    std::deque<std::latch> trimmed;  // one for each thread, alive until all have ended
    std::vector<std::thread> threads;
    try {
        for (unsigned k = 0; k < arenas; ++k) {
            std::latch& this_one = trimmed.emplace_back(1);
            threads.emplace_back([&] {
                void* volatile block = std::malloc(64 << 10);  // volatile: the pair is not optimised away
                std::free(block);
                this_one.count_down();
                all_done.wait();
            });
            this_one.wait();
        }
    } catch (const std::system_error&) {
        // no thread to be had now: the arenas not reached keep their tops until the next time
    }
    all_done.count_down();
    for (auto& t : threads) t.join();
    mallopt(M_TRIM_THRESHOLD, kKeptTop);
}

}  // namespace

void keep_kernel_blocks_in_heap(unsigned workers) {
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, kKeptTop);
    arena_bound = heap_arenas_for(workers);
    mallopt(M_ARENA_MAX, static_cast<int>(arena_bound.load()));
}

void give_back_free_heap() {
    malloc_trim(0);
    if (const unsigned arenas = arena_bound.load()) give_back_arena_tops(arenas);
}

namespace {
std::atomic<unsigned long> jobs_ended{0};
}  // namespace

void job_ended() {
    if ((jobs_ended.fetch_add(1, std::memory_order_relaxed) + 1) % kJobsBetweenGivingBack == 0) give_back_free_heap();
}

}  // namespace lib
