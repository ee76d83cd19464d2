// Reading a design file that a derived part names: only a regular file, and only up to a bounded
// size, so that a named pipe or a device fails at once instead of blocking the replay's worker.
#pragma once

#include <cstddef>
#include <string>

#include "rebuild/context.h"

namespace rebuild {

// The largest design file a derived part reads.
inline constexpr std::size_t kMostDesignBytes = std::size_t(64) << 20;

// The whole file, or "<path>: <system message>" (or what is refused instead of read).
Expected<std::string> read_design_file(const std::string& path);

}  // namespace rebuild
