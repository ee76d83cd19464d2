// The binary rebuild reply: the report as JSON, then one mesh blob per body.
//
//   u32 jsonLen, the report's JSON (jsonLen bytes), blanks up to a multiple of 4, u32 count, and
//   per body u32 B and B bytes of its mesh blob (B = 0: the body has no mesh). All integers
//   little-endian.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "rebuild/context.h"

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

// Parses the kernel document, replays it and packs the reply; the document's error otherwise. The
// text is released once read, before the replay. own_path is the document's file, when it has one.
std::expected<std::string, std::string> rebuild_blob(std::string doc, const std::string& own_path = {});

}  // namespace lib
