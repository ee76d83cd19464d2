// Start-up log lines on standard error: "[startup 1.37s] step".
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace lib {

// Sets the start instant, once; later calls keep the first.
void mark_start();
// Seconds since the start instant.
double seconds_since_start();
// "[startup " + seconds with two decimals + "s] " + step, without the line feed.
std::string startup_line(double seconds, std::string_view step);
// Writes the line for `step` to standard error.
void log_startup(std::string_view step);

}  // namespace lib
