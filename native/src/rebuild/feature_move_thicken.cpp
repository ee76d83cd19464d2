// Moving or copying a body (turned first, then shifted), and thickening: picked faces made into
// slabs of their own, a sheet body thickened whole, or every face of a body offset.
#include <cmath>
#include <numbers>
#include <set>

#include "rebuild/apply.h"
#include "rebuild/body_ops.h"
#include "rebuild/checks.h"
#include "rebuild/messages.h"
#include "rebuild/picked.h"
#include "rebuild/vec.h"

namespace rebuild {

Outcome apply_move_body(const model::kinds::MoveBody& f, Ctx& ctx) {
    if (f.body >= ctx.bodies.size()) return failure(msg::kBodyMissing);
    if (auto ok = check_point("translate", f.translate); !ok) return ok;
    if (auto ok = check_point("rotateOrigin", f.rotateOrigin); !ok) return ok;
    if (auto ok = check_angle("angle", f.angle); !ok) return ok;
    const bool turns = std::abs(f.angle) > 1e-12;
    if (turns) {
        if (auto ok = check_direction("rotateAxis", f.rotateAxis); !ok) return ok;
    }
    occt::Shape moved = ctx.bodies[f.body];
    if (turns) {
        const Matrix m = rotation(to_occt(f.rotateOrigin), to_occt(f.rotateAxis), f.angle * std::numbers::pi / 180);
        auto turned = moved.transform(m);
        if (!turned) return failure(std::move(turned.error()));
        moved = std::move(*turned);
    }
    const occt::Vec3 t = to_occt(f.translate);
    if (dot(t, t) > 0) {
        auto shifted = moved.translate(t);
        if (!shifted) return failure(std::move(shifted.error()));
        moved = std::move(*shifted);
    }
    if (f.copy) {
        ctx.bodies.append(std::move(moved));
    } else {
        ctx.bodies.replace(f.body, std::move(moved));
    }
    return {};
}

// Body mode offsets every face of the body. Face mode adds one slab per picked face of a solid
// (its point found again like the other face references) and one thickened copy per sheet body,
// however many of its faces were picked; the bodies themselves stay.
Outcome apply_thicken(const model::kinds::Thicken& f, Ctx& ctx) {
    if (auto ok = check_length("distance", f.distance); !ok) return ok;
    if (f.mode == "body") {
        if (f.body >= ctx.bodies.size()) return failure(msg::kBodyMissing);
        auto offset = ctx.bodies[f.body].offset_body(f.distance);
        if (!offset) return failure(std::move(offset.error()));
        ctx.bodies.replace(f.body, std::move(*offset));
        return {};
    }
    if (f.faces.empty()) return failure(msg::kSelectFacesToThicken);
    for (const auto& ref : f.faces) {
        if (ref.body >= ctx.bodies.size()) return failure(msg::kBodyMissing);
        if (auto ok = check_point("reference point", ref.p); !ok) return ok;
        if (ref.d) {
            if (auto ok = check_point("reference direction", *ref.d); !ok) return ok;
        }
    }
    const double radius = search_radius(ctx.bodies, ctx.measures);
    std::vector<occt::Vec3> points;
    points.reserve(f.faces.size());
    for (std::size_t i = 0; i < f.faces.size(); ++i) {
        const model::SubRef& ref = f.faces[i];
        const occt::Vec3 d = ref.d ? to_occt(*ref.d) : occt::Vec3{};
        auto point = anchor(ctx.bodies[ref.body], to_occt(ref.p), d, radius,
                            {occt::RefKind::face, occt::PickDirection::own, lost_pick(occt::RefKind::face, i + 1)});
        if (!point) return failure(std::move(point.error()));
        points.push_back(*point);
    }
    std::set<std::size_t> sheets_done;
    for (std::size_t i = 0; i < f.faces.size(); ++i) {
        const std::size_t b = f.faces[i].body;
        const occt::Shape& body = ctx.bodies[b];
        const bool solid = body.solid_count().value_or(0) > 0;
        if (!solid && !sheets_done.insert(b).second) continue;
        auto piece = solid ? body.thicken_face(points[i], f.distance) : body.thicken(f.distance);
        if (!piece) return failure(std::move(piece.error()));
        ctx.bodies.append(std::move(*piece));
    }
    return {};
}

}  // namespace rebuild
