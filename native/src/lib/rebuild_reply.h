// The binary rebuild reply: the report as JSON, then one mesh blob per body.
//
//   u32 jsonLen, the report's JSON (jsonLen bytes), blanks up to a multiple of 4, u32 count, and
//   per body u32 B and B bytes of its mesh blob (B = 0: the body has no mesh). All integers
//   little-endian.
#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "rebuild/context.h"
#include "rebuild/prefix_cache.h"
#include "rebuild/stop.h"

namespace lib {

// The meshing tolerances of one reply, tied to the scene's size.
struct MeshTolerance {
    double lin;  // mm
    double ang;  // radians
};
MeshTolerance reply_tolerance(double scene_size);

// The reply of a replayed model: its report and a mesh per body. A body that cannot be meshed
// keeps its place with length 0. The scene's size, which sets the meshing tolerance, comes from the
// boxes the model's measurements hold; a body the replay did not measure is measured into them.
std::string pack_reply(rebuild::Model& model);

// The wall-clock limit of one rebuild: the seconds in the environment variable
// PLOVEX_REBUILD_SECONDS when it holds a positive number, else 120 s.
inline constexpr const char* kRebuildSecondsVariable = "PLOVEX_REBUILD_SECONDS";
std::chrono::steady_clock::duration rebuild_limit();

// Parses the kernel document, replays it and packs the reply; the document's error otherwise. The
// text is released once read, before the replay. own_path is the document's file, when it has one.
// The replay goes through the checkpoints of recent rebuilds in `cache` (by default the shared
// rebuild::prefix_cache; null: a replay from nothing, as benchmarks of whole replays want it), so
// an edit replays from the first feature that changed.
//
// A replay that runs past `limit` ends early (see rebuild::rebuild_depth): the reply then holds the
// features done so far and their bodies, every other feature failing with "the rebuild took
// longer than N s" or "not rebuilt: ..." of it. Meshing those bodies has a limit of its own, as
// long again; a body not meshed within it has no mesh. Once `cancel` is cancelled, the replay and
// the meshing stop and the answer is the cancel's reason.
std::expected<std::string, std::string> rebuild_blob(std::string doc, const rebuild::Cancel* cancel = nullptr,
                                                     std::optional<std::chrono::steady_clock::duration> limit = {},
                                                     const std::string& own_path = {},
                                                     rebuild::PrefixCache* cache = &rebuild::prefix_cache());

}  // namespace lib
