// Edge and face dress-ups: fillet, chamfer, shell, face draft and face deletion. The picked
// references are found again and grouped by body (picked.h); each body is changed once with all of
// its points. Lengths that must be positive are refused before the kernel sees them: a negative
// shell wall would grow the body outward instead of hollowing it.
#include <numbers>

#include "rebuild/apply.h"
#include "rebuild/checks.h"
#include "rebuild/picked.h"
#include "rebuild/vec.h"

namespace rebuild {

namespace {

Outcome dress(Ctx& ctx, std::span<const model::SubRef> refs, occt::RefKind kind, const GroupOp& op) {
    auto groups = anchor_groups(ctx.bodies, ctx.measures, refs, kind);
    if (!groups) return failure(std::move(groups.error()));
    return change_groups(ctx.bodies, *groups, op);
}

}  // namespace

Outcome apply_fillet(const model::kinds::Fillet& f, Ctx& ctx) {
    if (auto ok = check_positive("radius", f.radius); !ok) return ok;
    return dress(ctx, f.edges, occt::RefKind::edge, [&](const occt::Shape& body, std::span<const occt::Vec3> points) {
        return body.fillet(points, f.radius);
    });
}

Outcome apply_chamfer(const model::kinds::Chamfer& f, Ctx& ctx) {
    if (auto ok = check_positive("distance", f.distance); !ok) return ok;
    return dress(ctx, f.edges, occt::RefKind::edge, [&](const occt::Shape& body, std::span<const occt::Vec3> points) {
        return body.chamfer(points, f.distance);
    });
}

Outcome apply_shell(const model::kinds::Shell& f, Ctx& ctx) {
    if (auto ok = check_positive("thickness", f.thickness); !ok) return ok;
    return dress(ctx, f.faces, occt::RefKind::face, [&](const occt::Shape& body, std::span<const occt::Vec3> points) {
        return body.shell(points, f.thickness);
    });
}

Outcome apply_draft(const model::kinds::Draft& f, Ctx& ctx) {
    if (auto ok = check_direction("pull", f.pull); !ok) return ok;
    if (auto ok = check_point("fixedOrigin", f.fixedOrigin); !ok) return ok;
    if (auto ok = check_direction("fixedNormal", f.fixedNormal); !ok) return ok;
    if (auto ok = check_angle("angle", f.angle); !ok) return ok;
    const occt::Vec3 pull = normalized(to_occt(f.pull));
    const occt::Vec3 origin = to_occt(f.fixedOrigin);
    const occt::Vec3 normal = normalized(to_occt(f.fixedNormal));
    const double angle = f.angle * std::numbers::pi / 180;
    return dress(ctx, f.faces, occt::RefKind::face, [&](const occt::Shape& body, std::span<const occt::Vec3> points) {
        return body.draft(points, pull, origin, normal, angle);
    });
}

Outcome apply_delete_face(const model::kinds::DeleteFace& f, Ctx& ctx) {
    return dress(ctx, f.faces, occt::RefKind::face,
                 [](const occt::Shape& body, std::span<const occt::Vec3> points) { return body.delete_faces(points); });
}

}  // namespace rebuild
