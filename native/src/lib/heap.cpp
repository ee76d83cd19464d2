// The heap settings of the process and the bounds on what it keeps (see heap.h).
#include "lib/heap.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace lib {

unsigned heap_arenas_for(unsigned workers) {
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    return std::max(2u, workers);
}

void keep_kernel_blocks_in_heap(unsigned workers) {
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    mallopt(M_ARENA_MAX, static_cast<int>(heap_arenas_for(workers)));
}

void give_back_free_heap() { malloc_trim(0); }

namespace {
std::atomic<unsigned long> jobs_ended{0};
}  // namespace

void job_ended() {
    if ((jobs_ended.fetch_add(1, std::memory_order_relaxed) + 1) % kJobsBetweenGivingBack == 0) give_back_free_heap();
}

}  // namespace lib
