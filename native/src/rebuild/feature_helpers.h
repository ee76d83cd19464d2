// Small steps that several profile features share.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "rebuild/context.h"

namespace rebuild {

// The sketch registered under the name, or null.
inline const SketchData* find_sketch(const Ctx& ctx, std::string_view name) {
    auto it = ctx.sketches.find(name);
    return it == ctx.sketches.end() ? nullptr : &it->second;
}

// The sketch's points (geometries of kind "point" with a position) mapped into the part, in
// sketch order; with `centres_first`, only those marked as hole centres when it has any.
inline std::vector<occt::Vec3> sketch_points(const SketchData& sketch, bool centres_first) {
    const bool centres_only = centres_first && std::any_of(sketch.geom.begin(), sketch.geom.end(), [](const auto& g) {
                                  return g.k == "point" && g.center && g.a;
                              });
    std::vector<occt::Vec3> out;
    for (const auto& g : sketch.geom) {
        if (g.k != "point" || !g.a || (centres_only && !g.center)) continue;
        out.push_back(sketch.plane.to3d((*g.a)[0], (*g.a)[1]));
    }
    return out;
}

}  // namespace rebuild
