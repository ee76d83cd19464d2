// Path segments and path wires (see paths.h).
#include "rebuild/paths.h"

#include "rebuild/messages.h"
#include "rebuild/profile.h"

namespace rebuild {

// The ids are resolved by pick_curves. Only lines, arcs, circles and splines are turned into
// segments, and the first bad curve ends the call with its text. order_chain then arranges the
// segments into one chain.
Expected<std::vector<occt::Seg>> path_segs(std::span<const model::Geom> geom, std::span<const std::string> ids) {
    std::vector<occt::Seg> segs;
    for (const model::Geom* g : pick_curves(geom, ids)) {
        // Points, ellipses and texts are not path curves.
        if (g->k != "line" && g->k != "arc" && g->k != "circle" && g->k != "spline") continue;
        auto seg = curve_seg(*g);
        if (!seg) return failure(std::move(seg.error()));
        segs.push_back(std::move(*seg));
    }
    // A pick of only points, ellipses or texts ends here.
    if (segs.empty()) return failure(msg::kPathNoCurves);
    return order_chain(std::move(segs));
}

Expected<occt::Shape> path_wire(const Ctx& ctx, const model::PathRef& path) {
    // 3D sketches are looked up first, so an id found in both maps is taken as a 3D sketch. A 3D
    // sketch's path is its whole list of points, and the path's geom ids are not read.
    if (auto it = ctx.sketches3d.find(path.sketch); it != ctx.sketches3d.end()) {
        if (it->second.size() < 2) return failure(msg::kSketch3dTooFew);
        std::vector<occt::Vec3> points;
        points.reserve(it->second.size());
        for (const auto& p : it->second) points.push_back({p[0], p[1], p[2]});
        return occt::polyline3d(points);
    }
    // Otherwise the picked curves become a wire on the sketch's plane.
    if (auto it = ctx.sketches.find(path.sketch); it != ctx.sketches.end()) {
        auto segs = path_segs(it->second.geom, path.geom);
        if (!segs) return failure(std::move(segs.error()));
        return occt::wire_from_segs(it->second.plane, *segs);
    }
    return failure(msg::kPathSketchNotFound);
}

}  // namespace rebuild
