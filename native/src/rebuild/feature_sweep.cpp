// Features that follow a path: sweep of profiles along sketch curves, pipe along a path, coil
// about a sketch line, and rib grown from an open sketch line to the body.
#include <algorithm>

#include "rebuild/apply.h"
#include "rebuild/body_ops.h"
#include "rebuild/checks.h"
#include "rebuild/feature_helpers.h"
#include "rebuild/messages.h"
#include "rebuild/paths.h"
#include "rebuild/profile.h"
#include "rebuild/profile_tool.h"
#include "rebuild/vec.h"

namespace rebuild {

// Checks that the profile sketch and the path wire exist, in that order, before any shape is
// built. The sweep lambda is then handed to add_surface or add_solid, which call it once per
// profile. Surface mode sweeps each profile into a shell. Solid mode sweeps each into a solid and
// combines it by f.operation with f.body.
Outcome apply_sweep(std::string_view id, const model::kinds::Sweep& f, Ctx& ctx) {
    const SketchData* sketch = find_sketch(ctx, f.sketch);
    if (!sketch) return failure(msg::kProfileSketchNotFound);
    auto path = path_wire(ctx, f.path);
    if (!path) return failure(std::move(path.error()));

    // The lambda captures `path` by reference, so it may only be called within this function,
    // where add_surface and add_solid call it.
    const MakePiece sweep = [&](const occt::Shape& profile) {
        return f.surface ? profile.sweep_shell(*path) : profile.sweep(*path);
    };
    // Only surface mode takes open curves as profiles, so only it can pick up the path's own
    // curves.
    if (f.surface) {
        std::vector<std::string> curves;
        // Curve ids only name the same curve when both lists come from one sketch. A path in
        // another sketch leaves every picked curve in.
        const bool same_sketch = f.path.sketch == f.sketch;
        for (const auto& c : f.curves) {
            // A curve that is also part of the path is dropped so the path is not swept along
            // itself. With path geom {a, b} and curves {a, c} in one sketch, only c is swept.
            if (!same_sketch || std::find(f.path.geom.begin(), f.path.geom.end(), c) == f.path.geom.end())
                curves.push_back(c);
        }
        return add_surface(ctx, id, *sketch, f.regions, curves, sweep);
    }
    return add_solid(ctx, id, *sketch, f.regions, sweep, f.operation, f.body);
}

Outcome apply_pipe(std::string_view id, const model::kinds::Pipe& f, Ctx& ctx) {
    // This runs before check_length, so zero or a negative diameter fails with the pipe's own
    // text.
    if (f.diameter <= 0) return failure(msg::kPipeDiameter);
    if (auto ok = check_length("diameter", f.diameter); !ok) return ok;
    if (auto ok = check_length("thickness", f.thickness); !ok) return ok;
    auto path = path_wire(ctx, f.path);
    if (!path) return failure(std::move(path.error()));
    // Diameter 10 with thickness 2 gives outer 5 and bore 3. Thickness 5 or more leaves no wall
    // and is refused. Thickness 0 or less keeps bore at 0.
    const double outer = f.diameter / 2;
    double bore = 0;
    if (f.thickness > 0) {
        bore = outer - f.thickness;
        if (bore <= 0) return failure(msg::kPipeWall);
    }
    // A 3D sketch's polyline turns its corners with round joints, a sketch path with sharp ones.
    const bool rounded = ctx.sketches3d.contains(f.path.sketch);
    // The 3D sketch lookup decides the joint style; the wire itself comes from path_wire above.
    auto pipe = path->pipe(rounded, outer, bore);
    if (!pipe) return failure(std::move(pipe.error()));
    return finish_tool(ctx, id, std::move(*pipe), f.operation, f.body);
}

Outcome apply_coil(std::string_view id, const model::kinds::Coil& f, Ctx& ctx) {
    const SketchData* sketch = find_sketch(ctx, f.sketch);
    if (!sketch) return failure(msg::kSketchNotFound);
    auto axis = sketch_axis(*sketch, f.axis);
    if (!axis) return failure(std::move(axis.error()));
    // p is a point on the axis line and u its direction, taken from the sketch line itself.
    auto [p, u] = *axis;
    // A zero direction is refused before it is reversed or passed to the kernel.
    if (length(u) == 0) return failure(fill(msg::kZeroLength, {"axis"}));
    if (f.reverse) u = -u;
    if (f.pitch <= 0 || f.turns <= 0) return failure(msg::kCoilPitchTurns);
    if (auto ok = check_size("pitch", f.pitch); !ok) return ok;
    if (auto ok = check_count("turns", f.turns, kMaxTurns); !ok) return ok;
    // The coil's height is pitch times turns, so pitch 2 with 50 turns is checked as a length of
    // 100.
    if (auto ok = check_length("coil height", f.pitch * f.turns); !ok) return ok;
    // The kernel receives the negation of f.clockwise.
    const MakePiece coil = [&](const occt::Shape& face) { return face.coil(p, u, !f.clockwise, f.pitch, f.turns); };
    return add_solid(ctx, id, *sketch, f.regions, coil, f.operation, f.body);
}

// The rib changes the chosen body in place rather than adding a body, so the feature id goes
// unused.
Outcome apply_rib(std::string_view, const model::kinds::Rib& f, Ctx& ctx) {
    const SketchData* sketch = find_sketch(ctx, f.path.sketch);
    if (!sketch) return failure(msg::kRibSketchNotFound);
    auto segs = path_segs(sketch->geom, f.path.geom);
    if (!segs) return failure(std::move(segs.error()));
    auto wire = occt::wire_from_segs(sketch->plane, *segs);
    if (!wire) return failure(std::move(wire.error()));
    // The body index is checked only after the path is built, so path errors are reported first.
    if (f.body >= ctx.bodies.size()) return failure(msg::kRibBodyMissing);
    if (auto ok = check_size("thickness", f.thickness); !ok) return ok;
    auto rib = ctx.bodies[f.body].rib(*wire, sketch->plane, f.thickness);
    if (!rib) return failure(std::move(rib.error()));
    // replace keeps the body at the same index.
    ctx.bodies.replace(f.body, std::move(*rib));
    return {};
}

}  // namespace rebuild
