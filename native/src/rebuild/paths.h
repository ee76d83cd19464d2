// Paths of sweeps, pipes and ribs: the named curves of a sketch ordered into one chain, and the
// wire of a path reference (a 3D sketch's polyline or a sketch's chain on its plane).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "bridge/profile.h"
#include "model/records.h"
#include "rebuild/context.h"

namespace rebuild {

Expected<std::vector<occt::Seg>> path_segs(std::span<const model::Geom> geom, std::span<const std::string> ids);
Expected<occt::Shape> path_wire(const Ctx& ctx, const model::PathRef& path);

}  // namespace rebuild
