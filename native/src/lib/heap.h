// How the process's heap keeps the kernel's working memory. The mesher and the Booleans take
// their working memory in blocks of half a megabyte and more (several per face) and give them
// back at the end of each step. With the C library's defaults such blocks are mapped afresh, or
// cut from the top of the heap and handed back to the system as soon as they are freed, so every
// rebuild pays the system for fresh zeroed pages again: on a small part that was half of its
// meshing. So the heap keeps them while work goes on, within bounds:
// - the heap has a few arenas, not one for every thread that ever allocated (the workers and the
//   kernel's own threads for parallel Booleans would otherwise each keep up to the kept top of
//   an arena, and the free pieces between blocks in use, in an arena of its own);
// - every so many jobs, and after a job that left the process much larger, the heap hands its
//   free memory back, so that pieces freed between blocks still in use do not pile up over
//   thousands of rebuilds;
// - once the jobs have stopped for a while it hands its free memory back: an idle program holds
//   what its parts hold, not what its largest job once took.
#pragma once

#include <chrono>
#include <cstddef>

namespace lib {

// Blocks under 4 MiB come from the heap, and up to 32 MiB freed at the top of each of its arenas
// stays there for the next step instead of going back to the system; the heap has one arena for
// every four modelling workers, at least two (`workers` 0: one worker per core). Called once at
// start, before the kernel's first work and before any other thread starts.
void keep_kernel_blocks_in_heap(unsigned workers = 0);

// The arenas the heap may have for that many modelling workers (0: one per core).
unsigned heap_arenas_for(unsigned workers);

// How long the jobs stop before the heap's free memory goes back to the system.
inline constexpr std::chrono::milliseconds kIdleBeforeGivingBack{2000};

// Every this many jobs the heap's free memory goes back to the system (a job then takes fresh
// pages for its working memory again: a small share of the jobs' time).
inline constexpr unsigned kJobsBetweenGivingBack = 256;

// A job after which the memory the process holds (not mapped from files) stands this much above
// where it stood when the job began is a large one: the heap's free memory goes back at once.
inline constexpr std::size_t kLargeJobGrowth = std::size_t(64) << 20;

// Hands the free memory of every arena of the heap back to the system (the pages of free blocks
// inside the heap too, not only its top).
void give_back_free_heap();

// The memory the process holds that is not mapped from files (heap, stacks, the kernel's own
// mappings), in bytes; 0 where it cannot be read.
std::size_t resident_anonymous_bytes();

// Runs a modelling job under the heap's bounds: gives the heap's free memory back after it when
// it was a large one or when it ends a round of kJobsBetweenGivingBack jobs.
template <class Job>
decltype(auto) run_with_bounded_heap(Job&& job);

namespace heap_detail {
std::size_t job_begins();
void job_ended(std::size_t held_at_start);
}  // namespace heap_detail

template <class Job>
decltype(auto) run_with_bounded_heap(Job&& job) {
    struct AtEnd {
        std::size_t held = heap_detail::job_begins();
        ~AtEnd() { heap_detail::job_ended(held); }
    } at_end;
    return job();
}

}  // namespace lib
