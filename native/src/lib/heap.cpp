// The heap settings of the process and the bounds on what it keeps (see heap.h).
#include "lib/heap.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace lib {

unsigned heap_arenas_for(unsigned workers) {
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    return std::max(2u, workers / 4);
}

void keep_kernel_blocks_in_heap(unsigned workers) {
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    mallopt(M_ARENA_MAX, static_cast<int>(heap_arenas_for(workers)));
}

void give_back_free_heap() { malloc_trim(0); }

std::size_t resident_anonymous_bytes() {
    // statm: total size, resident, resident shared with files, ... in pages
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long size = 0, resident = 0, shared = 0;
    const bool read = std::fscanf(statm, "%lu %lu %lu", &size, &resident, &shared) == 3;
    std::fclose(statm);
    if (!read || shared > resident) return 0;
    return (resident - shared) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

namespace heap_detail {

namespace {
std::atomic<unsigned long> jobs_ended{0};
}  // namespace

std::size_t job_begins() { return resident_anonymous_bytes(); }

void job_ended(std::size_t held_at_start) {
    const bool round_ends = (jobs_ended.fetch_add(1, std::memory_order_relaxed) + 1) % kJobsBetweenGivingBack == 0;
    if (round_ends || resident_anonymous_bytes() > held_at_start + kLargeJobGrowth) give_back_free_heap();
}

}  // namespace heap_detail

}  // namespace lib
