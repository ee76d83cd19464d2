// Start-up log: the start instant, set once, and the lines that measure from it.
#include "lib/startup_log.h"

#include <cstdio>
#include <mutex>

namespace lib {

namespace {
// Guards start_instant, so that whichever of mark_start or seconds_since_start runs first sets it,
// even from threads at once, and every later call reads that one value.
std::once_flag start_once;
std::chrono::steady_clock::time_point start_instant;
}  // namespace

void mark_start() {
    std::call_once(start_once, [] { start_instant = std::chrono::steady_clock::now(); });
}

double seconds_since_start() {
    // A line logged before main's mark_start starts the clock itself, rather than measuring from
    // an unset time point.
    mark_start();
    auto elapsed = std::chrono::steady_clock::now() - start_instant;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
    // Whole seconds and the remainder are converted apart, so each stays exact: 1 370 000 000 ns
    // gives 1 + 0.37.
    return static_cast<double>(ns / 1000000000) + static_cast<double>(ns % 1000000000) / 1e9;
}

std::string startup_line(double seconds, std::string_view step) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "[startup %.2fs] ", seconds);
    return std::string(buf) + std::string(step);
}

void log_startup(std::string_view step) {
    std::string line = startup_line(seconds_since_start(), step) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace lib
