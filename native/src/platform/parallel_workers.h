// The kernel's worker threads. OpenCASCADE runs its parallel loops on two libraries' threads: the
// parallel library's (TBB), which ends the program when it cannot start a worker, and its own
// pool's, which waits for ever on a thread that could not be started. Both start their threads
// when a loop first asks for them. So the program fixes their number at start-up, to the threads it
// can start then (at most one per core for each), and starts them all at once while threads are to
// be had. The parallel library still starts more workers later, while several jobs' loops run at
// once, some from its own workers, where a thread the system refuses ends the program; the pool
// never does. So from then on the kernel's loops run on the pool's threads.
#pragma once

namespace platform {

// Fixes and starts the kernel's workers; `threads` 0 means one per core (the calling thread counts
// as one). Once per process, before any kernel work; later calls do nothing. Answers the number of
// threads each library's loops run on from now on.
unsigned start_parallel_workers(unsigned threads = 0);

}  // namespace platform
