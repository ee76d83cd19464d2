// Extrusion: the sketch's regions (or, as a surface, its curves) swept along the plane's normal,
// one-sided, two-sided or symmetric, optionally tapered, "through" far enough to pass every body;
// a one-sided cut drawn on the far side of the bodies is turned round.
#include <algorithm>
#include <cmath>

#include "rebuild/apply.h"
#include "rebuild/body_ops.h"
#include "rebuild/checks.h"
#include "rebuild/feature_helpers.h"
#include "rebuild/messages.h"
#include "rebuild/profile.h"
#include "rebuild/profile_tool.h"
#include "rebuild/scene.h"
#include "rebuild/vec.h"

namespace rebuild {

namespace {

// Long enough to pass through every body from the sketch plane on either side: at least twice
// the scene size and 1000 mm, and at least twice the farthest reach of the bodies' box from the
// plane along d, so that a symmetric extrusion's half still passes them all.
double through_length(const Bodies& bodies, Measures& measures, const occt::Vec3& origin, const occt::Vec3& d) {
    const auto box = scene_box(bodies.shapes(), measures);
    return std::max(2 * scene_size(box) + 1000, 2 * reach_along(box, origin, d) + 1000);
}

// One face swept by v, tapered by `taper` degrees.
Expected<occt::Shape> extrude_face(const occt::Shape& face, const occt::Vec3& v, double taper) {
    auto made = std::abs(taper) < 1e-9 ? face.prism(v) : face.prism_taper(v, taper);
    if (made || taper == 0) return made;
    return failure(fill(msg::kTaperMisfit, {shortest(taper), made.error()}));
}

// The step from one face to its solid piece, extruded along d by the direction rule.
MakePiece solid_piece(const std::string& direction, const occt::Vec3& d, double l1, double l2, double taper) {
    return [&direction, d, l1, l2, taper](const occt::Shape& face) -> occt::Result {
        if (direction == "two" || (direction == "symmetric" && taper != 0)) {
            const double ahead = direction == "two" ? l1 : l1 / 2;
            const double behind = direction == "two" ? l2 : l1 / 2;
            auto front = extrude_face(face, d * ahead, taper);
            if (!front) return front;
            auto back = extrude_face(face, -d * behind, taper);
            if (!back) return back;
            return front->fuse(*back);
        }
        if (direction == "symmetric") {
            auto moved = face.translate(-d * (l1 / 2));
            if (!moved) return moved;
            return extrude_face(*moved, d * l1, taper);
        }
        return extrude_face(face, d * l1, taper);
    };
}

// The step from one wire to its surface piece.
MakePiece surface_piece(const std::string& direction, const occt::Vec3& d, double l1, double l2) {
    return [&direction, d, l1, l2](const occt::Shape& wire) -> occt::Result {
        if (direction == "two" || direction == "symmetric") {
            const double back = direction == "two" ? l2 : l1 / 2;
            const double span = direction == "two" ? l1 + l2 : l1;
            auto moved = wire.translate(-d * back);
            if (!moved) return moved;
            return moved->prism(d * span);
        }
        return wire.prism(d * l1);
    };
}

// The least volume a one-sided cut must remove to count as hitting the bodies: 1e-6 mm³, or for
// very large bodies a billionth of their volume, above the noise of measuring them twice.
double hit_threshold(const Bodies& bodies, Measures& measures) {
    double total = 0;
    for (const auto& body : bodies.shapes()) {
        if (const auto* m = measures.mass(body)) total += std::abs(m->volume);
    }
    return std::max(1e-6, 1e-9 * total);
}

}  // namespace

Outcome apply_extrude(std::string_view id, const model::kinds::Extrude& f, Ctx& ctx) {
    const SketchData* sketch = find_sketch(ctx, f.sketch);
    if (!sketch) return failure(msg::kSketchNotFound);
    if (!f.through) {
        // a straight prism needs a length; a tapered one the kernel measures against its taper
        const auto check = f.taper == 0 ? check_size : check_length;
        if (auto ok = check("distance", f.distance); !ok) return ok;
        if (f.direction == "two") {
            if (auto ok = check("distance2", f.distance2); !ok) return ok;
        }
    }
    const occt::Vec3 d = f.reverse ? -sketch->plane.normal : sketch->plane.normal;
    const double t = f.through ? through_length(ctx.bodies, ctx.measures, sketch->plane.origin, d) : 0;
    const double l1 = f.through ? t : f.distance;
    const double l2 = f.through ? t : f.distance2;

    if (f.surface) return add_surface(ctx, id, *sketch, f.regions, f.curves, surface_piece(f.direction, d, l1, l2));
    const double taper = f.through ? 0 : f.taper;
    const bool one_sided_cut = f.operation == model::Op::Cut && f.direction != "two" && f.direction != "symmetric" &&
                               !ctx.bodies.empty();
    if (!one_sided_cut) {
        return add_solid(ctx, id, *sketch, f.regions, solid_piece(f.direction, d, l1, l2, taper), f.operation, f.body);
    }

    auto faces = profile_faces(*sketch, f.regions);
    if (!faces) return failure(std::move(faces.error()));
    auto tool = fuse_pieces(*faces, solid_piece(f.direction, d, l1, l2, taper));
    if (!tool) return failure(std::move(tool.error()));
    if (!*tool) return failure(msg::kNoProfile);

    // A one-sided cut that removes nothing is tried the other way round; the cuts worked out to
    // see that are the cuts made, and only their dropped slivers count.
    const double threshold = hit_threshold(ctx.bodies, ctx.measures);
    const int earlier = occt::take_dropped_slivers();
    Cuts cuts = cut_all(ctx.bodies, **tool, ctx.measures);
    int slivers = occt::take_dropped_slivers();
    if (cuts.removed < threshold) {
        auto flipped = fuse_pieces(*faces, solid_piece(f.direction, -d, l1, l2, taper));
        if (!flipped) return failure(std::move(flipped.error()));
        if (*flipped) {
            Cuts other = cut_all(ctx.bodies, **flipped, ctx.measures);
            const int other_slivers = occt::take_dropped_slivers();
            if (other.removed > threshold) {
                *tool = std::move(*flipped);
                cuts = std::move(other);
                slivers = other_slivers;
            }
        }
    }
    occt::add_dropped_slivers(earlier + slivers);
    faces->clear();
    return finish_cut(ctx, id, std::move(**tool), f.body, std::move(cuts));
}

}  // namespace rebuild
