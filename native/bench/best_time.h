// The best wall-clock and CPU time of several runs of a piece of work, in milliseconds, for the
// benchmarks that time a job and its direct twin in turns and keep each one's best.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

struct Took {
    double wall = std::numeric_limits<double>::max(), cpu = wall;
};

/** Runs `work` once and lowers `best` to its times where they are better. */
template <class F>
void timed(Took& best, F&& work) {
    const auto wall = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    work();
    best.cpu = std::min(best.cpu, 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC);
    best.wall = std::min(best.wall,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count());
}
