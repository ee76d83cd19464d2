// The sheet-metal kinds of the replay: Face, Flange (a Hem is a Flange of 180°), Contour Flange
// and Cut grow the context's sheet model (native/src/sheet, which knows nothing of the replay),
// then the sheet body is rebuilt from the whole model and put back in the place the sheet body
// has in the body list.
#include "rebuild/feature_sm.h"

#include <cmath>
#include <numbers>

#include "rebuild/checks.h"
#include "rebuild/feature_helpers.h"
#include "rebuild/messages.h"
#include "rebuild/paths.h"
#include "rebuild/profile.h"
#include "rebuild/sampling.h"
#include "rebuild/vec.h"

namespace rebuild {

namespace {

namespace k = model::kinds;

// The sheet values a feature brings, within the ranges the document's sheet settings allow,
// before any reaches the kernel.
Outcome check_sheet_values(double thickness, double bend_radius, double k_factor) {
    if (auto ok = check_sheet_thickness(thickness); !ok) return ok;
    if (auto ok = check_at_least(msg::kFieldBendRadius, bend_radius, 0, " mm"); !ok) return ok;
    return check_between(msg::kFieldKFactor, k_factor, 0, 1);
}

bool has_sheet(const Ctx& ctx) { return !ctx.sheet.plates.empty() || !ctx.sheet.lofts.empty(); }

// The picked region indices, or every region in order when none are picked.
std::vector<model::Index> picked_regions(const SketchData& sketch, std::span<const model::Index> regions) {
    if (!regions.empty()) return {regions.begin(), regions.end()};
    std::vector<model::Index> all(sketch.regions.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<model::Index>(i);
    return all;
}

occt::Vec2 unit(const occt::Vec2& v) {
    const double l = std::hypot(v.x, v.y);
    return l > 0 ? occt::Vec2{v.x / l, v.y / l} : v;
}

}  // namespace

Outcome check_sheet_thickness(double thickness) {
    return check_at_least(msg::kFieldThickness, thickness, kSheetLeast, " mm");
}

Outcome sheet_update(Ctx& ctx) {
    auto solid = ctx.sheet.solid();
    if (!solid) return failure(solid.error());
    if (ctx.sheet_body && *ctx.sheet_body < ctx.bodies.size()) {
        ctx.bodies.replace(*ctx.sheet_body, std::move(*solid));
    } else {
        ctx.bodies.append(std::move(*solid));
        ctx.sheet_body = ctx.bodies.size() - 1;
    }
    return {};
}

void follow_sheet_body(Ctx& ctx) {
    if (!ctx.sheet_body) return;
    for (std::size_t i = 0; i < ctx.bodies.size(); ++i)
        if (ctx.bodies.origin(i) == *ctx.sheet_body) {
            ctx.sheet_body = i;
            return;
        }
    // Used up (combined into another body, stitched, removed): the next sheet feature appends.
    ctx.sheet_body.reset();
}

Outcome apply_sm_face(const k::SmFace& f, Ctx& ctx) {
    const SketchData* sketch = find_sketch(ctx, f.sketch);
    if (!sketch) return failure(msg::kSketchNotFound);
    if (auto ok = check_sheet_values(f.thickness, f.bendRadius, f.kFactor); !ok) return ok;
    const auto regions = picked_regions(*sketch, f.regions);
    if (regions.empty()) return failure(msg::kNoProfileSheet);
    sheet::Sheet& sh = ctx.sheet;
    for (const model::Index r : regions) {
        if (r >= sketch->regions.size()) return failure(msg::kProfileMissing);
        const auto& loops = sketch->regions[r].loops;
        const std::vector<occt::Seg> outer = loops.empty() ? std::vector<occt::Seg>{} : loop_segs(loops.front());
        sh.base(sketch->plane, sheet::region_polygon(outer), f.reverse, f.thickness, f.bendRadius, f.kFactor);
        sheet::Plate& plate = sh.plates.back();
        const sheet::PlaneMap map(sketch->plane, plate.origin, plate.x_dir, plate.y_dir);
        for (std::size_t i = 1; i < loops.size(); ++i) plate.holes.push_back(map.loop(loop_segs(loops[i])));
    }
    return sheet_update(ctx);
}

Outcome apply_sm_flange(const k::SmFlange& f, Ctx& ctx) {
    if (!has_sheet(ctx)) return failure(msg::kCreateFaceFirst);
    if (f.edge.body >= ctx.bodies.size()) return failure(fill(msg::kFlangeBodyMissing, {std::to_string(f.edge.body)}));
    if (auto ok = check_point(msg::kFieldFlangeEdge, f.edge.p); !ok) return ok;
    if (auto ok = check_angle(msg::kFieldFlangeAngle, f.angle); !ok) return ok;
    if (auto ok = check_at_least(msg::kFieldFlangeLength, f.length, kSheetLeast, " mm"); !ok) return ok;
    // a radius that is not a number bends at the sheet's; an infinite or negative one is refused
    if (f.bendRadius && !std::isnan(*f.bendRadius))
        if (auto ok = check_at_least(msg::kFieldBendRadius, *f.bendRadius, 0, " mm"); !ok) return ok;
    if (auto ok = ctx.sheet.flange(to_occt(f.edge.p), f.angle, f.length, f.bendRadius,
                                   f.edge.d ? std::optional(to_occt(*f.edge.d)) : std::nullopt);
        !ok)
        return ok;
    return sheet_update(ctx);
}

Outcome apply_sm_contour(const k::SmContour& f, Ctx& ctx) {
    const SketchData* sketch = find_sketch(ctx, f.path.sketch);
    if (!sketch) return failure(msg::kSketchNotFound);
    if (auto ok = check_sheet_values(f.thickness, f.bendRadius, f.kFactor); !ok) return ok;
    if (auto ok = check_at_least(msg::kFieldContourWidth, f.width, kSheetLeast, " mm"); !ok) return ok;
    auto segs = path_segs(sketch->geom, f.path.geom);
    if (!segs) return failure(segs.error());
    auto points = chain_points(*segs);
    if (!points) return failure(points.error());
    const std::vector<occt::Vec2>& pts = *points;
    if (pts.size() < 2) return failure(msg::kContourTooShort);

    const occt::Plane& plane = sketch->plane;
    const occt::Vec3 q0 = plane.to3d(pts[0].x, pts[0].y), q1 = plane.to3d(pts[1].x, pts[1].y);
    const occt::Vec3 d = normalized(q1 - q0);
    const occt::Vec3 n = normalized(plane.normal);
    const occt::Vec3 w = normalized(cross(n, d) * (f.flip ? -1.0 : 1.0));
    const double l0 = std::hypot(pts[1].x - pts[0].x, pts[1].y - pts[0].y);
    const double h = f.flip ? f.width : -f.width;
    const occt::Vec2 strip[] = {{0, 0}, {l0, 0}, {l0, h}, {0, h}};
    sheet::Sheet& sh = ctx.sheet;
    sh.base(occt::Plane{q0 - w * f.thickness, d, w}, strip, false, f.thickness, f.bendRadius, f.kFactor);

    for (std::size_t j = 1; j + 1 < pts.size(); ++j) {
        const occt::Vec2 u = unit({pts[j].x - pts[j - 1].x, pts[j].y - pts[j - 1].y});
        const occt::Vec2 v = unit({pts[j + 1].x - pts[j].x, pts[j + 1].y - pts[j].y});
        const double turn = std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y);
        const double length = std::hypot(pts[j + 1].x - pts[j].x, pts[j + 1].y - pts[j].y);
        // Edge 1 of the first strip and edge 2 of every flange plate are their far ends.
        const std::size_t edge = j == 1 ? 1 : 2;
        if (auto ok = sh.flange_at(sh.plates.size() - 1, edge, f.flip != (turn > 0),
                                   std::abs(turn) * 180 / std::numbers::pi, length, f.bendRadius);
            !ok)
            return ok;
    }
    return sheet_update(ctx);
}

Outcome apply_sm_cut(const k::SmCut& f, Ctx& ctx) {
    if (!has_sheet(ctx)) return failure(msg::kCreateFaceFirst);
    const SketchData* sketch = find_sketch(ctx, f.sketch);
    if (!sketch) return failure(msg::kSketchNotFound);
    std::vector<std::vector<occt::Seg>> loops;
    for (const model::Index r : picked_regions(*sketch, f.regions)) {
        if (r >= sketch->regions.size()) return failure(msg::kProfileMissing);
        const auto& region = sketch->regions[r].loops;
        if (region.empty()) continue;
        loops.push_back(loop_segs(region.front()));
    }
    if (auto ok = ctx.sheet.cut(sketch->plane, loops); !ok) return ok;
    return sheet_update(ctx);
}

}  // namespace rebuild
