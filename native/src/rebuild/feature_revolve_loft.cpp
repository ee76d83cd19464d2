// Revolution about a sketch line and loft through the profiles of several sketches, each as a
// solid tool or as a surface body.
#include <algorithm>

#include "rebuild/apply.h"
#include "rebuild/body_ops.h"
#include "rebuild/checks.h"
#include "rebuild/feature_helpers.h"
#include "rebuild/messages.h"
#include "rebuild/profile.h"
#include "rebuild/profile_tool.h"
#include "rebuild/vec.h"

namespace rebuild {

namespace {

// Degrees-to-radians factor (pi / 180): an angle of 90 becomes about 1.5708.
constexpr double kRadiansPerDegree = 0.017453292519943295;

}  // namespace

Outcome apply_revolve(std::string_view id, const model::kinds::Revolve& f, Ctx& ctx) {
    const SketchData* sketch = find_sketch(ctx, f.sketch);
    if (!sketch) return failure(msg::kSketchNotFound);
    auto axis = sketch_axis(*sketch, f.axis);
    if (!axis) return failure(std::move(axis.error()));
    auto [p, u] = *axis;
    if (length(u) == 0) return failure(fill(msg::kZeroLength, {"axis"}));
    // Reversing the axis direction turns the sweep the other way about the same line.
    if (f.reverse) u = -u;
    if (auto ok = check_angle("angle", f.angle); !ok) return ok;
    const double theta = f.angle * kRadiansPerDegree;

    // One piece-maker serves both the surface and the solid paths, so each region or curve set is
    // revolved by the same axis and angle.
    const MakePiece revolve = [&](const occt::Shape& profile) { return profile.revolve(p, u, theta); };
    if (f.surface) {
        std::vector<std::string> curves;
        // The axis curve is left out of the curves to revolve, since a line turned about itself
        // sweeps no area.
        std::copy_if(f.curves.begin(), f.curves.end(), std::back_inserter(curves),
                     [&](const std::string& c) { return c != f.axis; });
        return add_surface(ctx, id, *sketch, f.regions, curves, revolve);
    }
    return add_solid(ctx, id, *sketch, f.regions, revolve, f.operation, f.body);
}

Outcome apply_loft(std::string_view id, const model::kinds::Loft& f, Ctx& ctx) {
    // A loft needs at least two sections to span between.
    if (f.sections.size() < 2) return failure(msg::kLoftTooFew);
    std::vector<occt::Shape> profiles;
    profiles.reserve(f.sections.size());
    for (const model::Section& section : f.sections) {
        const SketchData* sketch = find_sketch(ctx, section.sketch);
        if (!sketch) return failure(msg::kLoftSketchNotFound);
        // Each section picks exactly one region, passed on as a one-element span.
        const model::Index region[1] = {section.region};
        if (!f.surface) {
            auto faces = profile_faces(*sketch, region);
            if (!faces) return failure(std::move(faces.error()));
            if (faces->empty()) return failure(msg::kEmptyLoftProfile);
            // Each section adds exactly one profile, so profiles stay in section order, one per
            // section.
            profiles.push_back(std::move(faces->back()));
        } else {
            auto wires = profile_wires(*sketch, region, section.curves);
            if (!wires) return failure(std::move(wires.error()));
            if (wires->empty()) return failure(msg::kEmptyLoftProfile);
            profiles.push_back(std::move(wires->front()));
        }
    }
    // The solid flag is the opposite of f.surface, so a surface loft is built from the open wires.
    auto shape = occt::loft(profiles, !f.surface, f.ruled);
    if (!shape) return failure(std::move(shape.error()));
    // The profiles are no longer needed once the loft exists.
    profiles.clear();
    if (f.surface) {
        std::vector<occt::Shape> one;
        one.push_back(std::move(*shape));
        // new_surface takes a list of shapes, so the single lofted shape is wrapped in one.
        return new_surface(ctx, id, std::move(one));
    }
    return finish_tool(ctx, id, std::move(*shape), f.operation, f.body);
}

}  // namespace rebuild
