// Holes drilled from clicked face points or from a sketch's points: a cylinder with an optional
// drill point, counterbore or countersink, cut from the target body at all positions at once, and an
// optional modelled tap thread. A sketch hole drills into whichever side of its sketch removes
// more. The drilling tools, one per position (and the tap threads), are recorded for patterns and
// mirrors.
#include <cmath>
#include <numbers>
#include <optional>

#include "rebuild/apply.h"
#include "rebuild/checks.h"
#include "rebuild/drill_side.h"
#include "rebuild/feature_helpers.h"
#include "rebuild/messages.h"
#include "rebuild/picked.h"
#include "rebuild/scene.h"
#include "rebuild/vec.h"

namespace rebuild {

namespace {

// tan 59°: the half angle of a 118° drill point.
constexpr double kTan59 = 1.6642794823505183;
// The tool starts this far outside the surface, so that its top face never lies in the body's.
constexpr double kLeadIn = 0.01;

struct Drilled {
    occt::Shape body;
    std::vector<occt::Shape> tools;  // one per position
};

Outcome check_hole(const model::kinds::Hole& f) {
    if (auto ok = check_positive("diameter", f.diameter); !ok) return ok;
    if (!f.through) {
        if (auto ok = check_positive("depth", f.depth); !ok) return ok;
    }
    if (f.holeType == "counterbore") {
        if (auto ok = check_length("cbDiameter", f.cbDiameter); !ok) return ok;
        if (auto ok = check_length("cbDepth", f.cbDepth); !ok) return ok;
    }
    if (f.holeType == "countersink") {
        if (auto ok = check_length("csDiameter", f.csDiameter); !ok) return ok;
        if (f.csDiameter > f.diameter) {
            if (auto ok = check_positive("csAngle", f.csAngle); !ok) return ok;
            if (f.csAngle >= 180) return failure(fill(msg::kOutOfRange, {"csAngle", "less than 180°"}));
        }
    }
    if (f.tap) {
        if (auto ok = check_length("tap pitch", f.tap->pitch); !ok) return ok;
        if (auto ok = check_length("tap length", f.tap->length); !ok) return ok;
    }
    return {};
}

// The drilling tool at p along -d: the cylinder, then the drill point, counterbore or countersink.
occt::Result hole_tool(const model::kinds::Hole& f, const occt::Vec3& p, const occt::Vec3& d, double depth) {
    const double r = f.diameter / 2;
    const occt::Vec3 s = p + d * kLeadIn;
    auto tool = occt::cylinder(s, -d, r, depth + kLeadIn);
    if (!tool) return tool;
    auto add = [&](occt::Result part) -> Outcome {
        if (!part) return failure(std::move(part.error()));
        auto fused = tool->fuse(*part);
        if (!fused) return failure(std::move(fused.error()));
        tool = std::move(fused);
        return {};
    };
    if (f.drillPoint && !f.through) {
        if (auto ok = add(occt::cone(p - d * depth, -d, r, 0, r / kTan59)); !ok) return std::unexpected(ok.error());
    }
    if (f.holeType == "counterbore" && f.cbDiameter > f.diameter) {
        if (auto ok = add(occt::cylinder(s, -d, f.cbDiameter / 2, f.cbDepth + kLeadIn)); !ok)
            return std::unexpected(ok.error());
    }
    if (f.holeType == "countersink" && f.csDiameter > f.diameter) {
        const double t = std::tan(f.csAngle / 2 * std::numbers::pi / 180);
        const double big = f.csDiameter / 2 + kLeadIn * t;
        if (auto ok = add(occt::cone(s, -d, big, r, (big - r) / t)); !ok) return std::unexpected(ok.error());
    }
    return tool;
}

// Every position drilled along -d into a copy of the body, in one cut with all the tools. The
// tools differ only by where they stand: the first is made, the others are its copies moved.
Expected<Drilled> drill(const model::kinds::Hole& f, const occt::Shape& body, std::span<const occt::Vec3> positions,
                        const occt::Vec3& d, double depth) {
    auto first = hole_tool(f, positions.front(), d, depth);
    if (!first) return failure(std::move(first.error()));
    std::vector<occt::Shape> tools;
    tools.reserve(positions.size());
    tools.push_back(std::move(*first));
    for (const occt::Vec3& p : positions.subspan(1)) {
        auto moved = tools.front().translate(p - positions.front());
        if (!moved) return failure(std::move(moved.error()));
        tools.push_back(std::move(*moved));
    }
    auto drilled = body.boolean_all(tools, occt::kCut);
    if (!drilled) return failure(std::move(drilled.error()));
    return Drilled{std::move(*drilled), std::move(tools)};
}

double volume_of(Measures& measures, const occt::Shape& shape) {
    const occt::MassProps* m = measures.mass(shape);
    return m ? m->volume : 0;
}

// The positions and the direction out of the material, or the feature's error.
struct Placement {
    std::vector<occt::Vec3> positions;
    occt::Vec3 d;
};

Expected<Placement> place(const model::kinds::Hole& f, Ctx& ctx) {
    if (f.sketch) {
        const SketchData* sketch = find_sketch(ctx, *f.sketch);
        if (!sketch) return failure(msg::kHoleSketchNotFound);
        Placement out{sketch_points(*sketch, true), sketch->plane.normal};
        if (out.positions.empty()) return failure(msg::kHoleSketchNoPoints);
        if (f.body >= ctx.bodies.size()) return failure(msg::kHoleBodyMissing);
        return out;
    }
    if (auto ok = check_direction("normal", f.normal); !ok) return failure(std::move(ok.error()));
    if (auto ok = check_points("hole position", f.positions); !ok) return failure(std::move(ok.error()));
    if (f.body >= ctx.bodies.size()) return failure(msg::kHoleBodyMissing);
    if (f.positions.empty()) return failure(msg::kHoleNoPositions);
    Placement out{{}, normalized(to_occt(f.normal))};
    const double radius = search_radius(ctx.bodies, ctx.measures);
    // Every position looked for in one call, which gathers the body's faces once.
    std::vector<occt::Vec3> stored;
    for (const auto& p : f.positions) stored.push_back(to_occt(p));
    const std::vector<occt::Vec3> normals(stored.size(), out.d);
    const auto found = ctx.bodies[f.body].find_picks(occt::RefKind::face, stored, normals,
                                                     occt::PickDirection::face_normal, radius);
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (!found[i]) return failure(found[i].error());
        if (!*found[i]) return failure(fill(msg::kHolePositionLost, {std::to_string(i + 1)}));
        out.positions.push_back(**found[i]);
    }
    return out;
}

// A through hole reaches past every body from each of its positions, wherever they lie.
double through_depth(Ctx& ctx, std::span<const occt::Vec3> positions, const occt::Vec3& d) {
    const auto box = scene_box(ctx.bodies.shapes(), ctx.measures);
    double depth = 2 * scene_size(box) + 100;
    for (const occt::Vec3& p : positions) depth = std::max(depth, 2 * reach_along(box, p, d) + 100);
    return depth;
}

// The modelled tap threads of the hole; the length of a through hole's thread is the material
// along its axis. A tap of pitch 0, or one not longer than a quarter pitch, is not modelled.
Expected<std::vector<TapThread>> tap_threads(const model::kinds::Hole& f, Measures& measures, const occt::Shape& before,
                                             std::span<const occt::Vec3> positions, const occt::Vec3& d, double depth) {
    std::vector<TapThread> out;
    if (!f.tap || !f.tap->modeled || !(f.tap->pitch > 0)) return out;
    const double r = f.diameter / 2;
    for (const occt::Vec3& p : positions) {
        double length = depth;
        if (f.tap->length > 0) {
            length = f.tap->length;
        } else if (f.through) {
            auto core = occt::cylinder(p, -d, r, depth);
            if (!core) return failure(std::move(core.error()));
            // a measure, not a change of the body: the slivers it drops are not the feature's
            const int earlier = occt::take_dropped_slivers();
            auto material = core->boolean(before, occt::kIntersect);
            occt::take_dropped_slivers();
            occt::add_dropped_slivers(earlier);
            if (!material) return failure(std::move(material.error()));
            length = volume_of(measures, *material) / (std::numbers::pi * r * r);
        }
        if (f.tap->pitch / 4 < length) out.push_back({p, -d, r, f.tap->pitch, length});
    }
    return out;
}

}  // namespace

Outcome apply_hole(std::string_view id, const model::kinds::Hole& f, Ctx& ctx) {
    if (auto ok = check_hole(f); !ok) return ok;
    auto placed = place(f, ctx);
    if (!placed) return failure(std::move(placed.error()));
    occt::Vec3 d = placed->d;
    const std::vector<occt::Vec3>& positions = placed->positions;
    const double depth = f.through ? through_depth(ctx, positions, d) : f.depth;
    const occt::Shape& target = ctx.bodies[f.body];

    auto drilled = drill(f, target, positions, d, depth);
    if (!drilled) return failure(std::move(drilled.error()));
    if (f.sketch) {
        auto reversed = drill(f, target, positions, -d, depth);
        const auto left_by_reversed = reversed ? std::optional<double>(volume_of(ctx.measures, reversed->body))
                                               : std::nullopt;
        if (drill_side(volume_of(ctx.measures, drilled->body), left_by_reversed) == DrillSide::reversed) {
            drilled = std::move(reversed);
            d = -d;
        }
    }

    auto threads = tap_threads(f, ctx.measures, target, positions, d, depth);
    if (!threads) return failure(std::move(threads.error()));
    occt::Shape body = std::move(drilled->body);
    for (const TapThread& t : *threads) {
        auto threaded = body.thread(t.origin, t.direction, false, t.radius, t.pitch, t.length);
        if (!threaded) return failure(std::move(threaded.error()));
        body = std::move(*threaded);
    }
    ctx.bodies.replace(f.body, std::move(body));
    ctx.tools.insert_or_assign(std::string(id),
                               ToolRecord{std::move(drilled->tools), model::Op::Cut, f.body, std::move(*threads)});
    return {};
}

}  // namespace rebuild
