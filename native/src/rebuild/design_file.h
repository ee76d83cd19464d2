// Reading a design file that a derived part names: only a regular file, and only up to a bounded
// size, so that a named pipe or a device fails at once instead of blocking the replay's worker;
// and the canonical name of such a file, by which a derive that leads back to a file it is reading
// is found.
#pragma once

#include <cstddef>
#include <string>

#include "rebuild/context.h"

namespace rebuild {

// The largest design file a derived part reads.
inline constexpr std::size_t kMostDesignBytes = std::size_t(64) << 20;

// The whole file, or "<path>: <system message>" (or what is refused instead of read).
Expected<std::string> read_design_file(const std::string& path);

// The path with links, "." and ".." resolved, by which a derive recognises a file it is already
// reading however it was named; the path as given when it cannot be resolved (a missing file,
// which fails when it is read anyway).
std::string canonical_design_path(const std::string& path);

}  // namespace rebuild
