// How the process's heap keeps the kernel's working memory. The mesher and the Booleans take
// their working memory in blocks of half a megabyte and more (several per face) and give them
// back at the end of each step. With the C library's defaults such blocks are mapped afresh, or
// cut from the top of the heap and handed back to the system as soon as they are freed, so every
// rebuild pays the system for fresh zeroed pages again: on a small part that was half of its
// meshing. So the heap keeps them while work goes on, within bounds:
// - the heap has as many arenas as there are workers, not one for every thread that ever
//   allocated (the workers and the kernel's own threads for parallel Booleans would otherwise
//   each keep up to the kept top of an arena, and the free pieces between blocks in use, in an
//   arena of its own);
// - every so many jobs the heap hands all its free memory back, the kept tops of its arenas too, so
//   that pieces freed between blocks still in use, and arenas stretched past them, do not pile up
//   over thousands of rebuilds;
// - once the jobs have stopped for a while it hands it all back too: an idle program holds what its
//   parts hold, not what its largest job once took.
#pragma once

#include <chrono>

namespace lib {

// Blocks under 4 MiB come from the heap, and up to 32 MiB freed at the top of each of its arenas
// stays there for the next step instead of going back to the system; the heap has one arena for
// each modelling worker, at least two (`workers` 0: one worker per core), which the kernel's own
// threads share. (Fewer arenas hold less memory still, but the workers then wait on each other's
// arena: a quarter as many made eight rebuilds at once take half as long again.) Called once at
// start, before the kernel's first work and before any other thread starts.
void keep_kernel_blocks_in_heap(unsigned workers = 0);

// The arenas the heap may have for that many modelling workers (0: one per core).
unsigned heap_arenas_for(unsigned workers);

// How long the jobs stop before the heap's free memory goes back to the system.
inline constexpr std::chrono::milliseconds kIdleBeforeGivingBack{2000};

// Every this many jobs the heap's free memory goes back to the system (a job then takes fresh
// pages for its working memory again: a small share of the jobs' time).
inline constexpr unsigned kJobsBetweenGivingBack = 256;

// Hands the heap's free memory back to the system: the pages of free blocks inside every arena,
// between blocks still in use, and the free top that each arena keeps for the next job (which the
// C library's own trim leaves in place in all but the process's first arena).
void give_back_free_heap();

// Counts a modelling job that ended; the one that ends a round of kJobsBetweenGivingBack jobs
// hands the heap's free memory back. (A large job's memory goes back once the jobs stop for
// kIdleBeforeGivingBack; giving it back after the job itself would also hand back the working
// memory of the jobs running beside it, which they take again at once.)
void job_ended();

// Runs a modelling job and counts it (job_ended).
template <class Job>
decltype(auto) run_with_bounded_heap(Job&& job) {
    struct AtEnd {
        ~AtEnd() { job_ended(); }
    } at_end;
    return job();
}

}  // namespace lib
