// The dispatch on the feature's kind. Sketches, profile features, dress-ups, body operations,
// holes, patterns, mirrors, derived parts, form bodies and sheet metal are built here; work planes, axes,
// points and coordinate systems change no body (their references are found by the driver). Every
// kind has its row: a kind without one does not compile. After each feature the sheet body is found
// again wherever the feature moved it.
#include "rebuild/apply.h"

#include <type_traits>
#include <variant>

#include "rebuild/checks.h"
#include "rebuild/feature_import.h"
#include "rebuild/feature_sm.h"

namespace rebuild {

namespace {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};

// Whether `Builders` takes every alternative of the variant.
template <class Builders, class Variant>
struct BuildsEvery;
template <class Builders, class... K>
struct BuildsEvery<Builders, std::variant<K...>>
    : std::bool_constant<(std::is_invocable_v<const Builders&, const K&> && ...)> {};

}  // namespace

Outcome apply(const model::Feature& feature, Ctx& ctx) {
    namespace k = model::kinds;
    const std::string_view id = feature.id;
    const auto sheet_before = ctx.sheet_body;
    const Overload builders{
        [&](const k::Sketch& f) { return apply_sketch(id, f, ctx); },
        [&](const k::Sketch3d& f) -> Outcome {
            if (auto ok = check_points("3D sketch point", f.points); !ok) return ok;
            ctx.sketches3d.insert_or_assign(std::string(id), f.points);
            return {};
        },
        [&](const k::Extrude& f) { return apply_extrude(id, f, ctx); },
        [&](const k::Revolve& f) { return apply_revolve(id, f, ctx); },
        [&](const k::Loft& f) { return apply_loft(id, f, ctx); },
        [&](const k::Sweep& f) { return apply_sweep(id, f, ctx); },
        [&](const k::Patch& f) { return apply_patch(id, f, ctx); },
        [&](const k::Stitch& f) { return apply_stitch(id, f, ctx); },
        [&](const k::Pipe& f) { return apply_pipe(id, f, ctx); },
        [&](const k::Coil& f) { return apply_coil(id, f, ctx); },
        [&](const k::Rib& f) { return apply_rib(id, f, ctx); },
        [&](const k::Emboss& f) { return apply_emboss(id, f, ctx); },
        [&](const k::Import& f) { return apply_import(id, f, ctx); },
        [&](const k::Derive& f) { return apply_derive(f, ctx); },
        [&](const k::MeshSolid& f) { return apply_mesh_solid(f, ctx); },
        [&](const k::Form& f) { return apply_form(id, f, ctx); },
        [&](const k::Fillet& f) { return apply_fillet(f, ctx); },
        [&](const k::Chamfer& f) { return apply_chamfer(f, ctx); },
        [&](const k::Shell& f) { return apply_shell(f, ctx); },
        [&](const k::Draft& f) { return apply_draft(f, ctx); },
        [&](const k::DeleteFace& f) { return apply_delete_face(f, ctx); },
        [&](const k::Thread& f) { return apply_thread(f, ctx); },
        [&](const k::Split& f) { return apply_split(f, ctx); },
        [&](const k::Combine& f) { return apply_combine(f, ctx); },
        [&](const k::MoveBody& f) { return apply_move_body(f, ctx); },
        [&](const k::Thicken& f) { return apply_thicken(f, ctx); },
        [&](const k::Hole& f) { return apply_hole(id, f, ctx); },
        [&](const k::Mirror& f) { return apply_mirror(f, ctx); },
        [&](const k::PatternRect& f) { return apply_pattern_rect(f, ctx); },
        [&](const k::PatternCirc& f) { return apply_pattern_circ(f, ctx); },
        [&](const k::PatternSketch& f) { return apply_pattern_sketch(f, ctx); },
        [&](const k::SmFace& f) { return apply_sm_face(f, ctx); },
        [&](const k::SmFlange& f) { return apply_sm_flange(f, ctx); },
        [&](const k::SmContour& f) { return apply_sm_contour(f, ctx); },
        [&](const k::SmCut& f) { return apply_sm_cut(f, ctx); },
        [&](const k::SmLoft& f) { return apply_sm_loft(f, ctx); },
        [&](const k::WorkPlane&) { return Outcome{}; },
        [&](const k::WorkAxis&) { return Outcome{}; },
        [&](const k::WorkPoint&) { return Outcome{}; },
        [&](const k::Ucs&) { return Outcome{}; },
    };
    static_assert(BuildsEvery<decltype(builders), model::KindVariant>::value,
                  "a feature kind has no builder in rebuild::apply");
    Outcome outcome = std::visit(builders, static_cast<const model::KindVariant&>(feature.kind));
    // A sheet feature that made the sheet body has put it in place already.
    if (ctx.sheet_body == sheet_before) follow_sheet_body(ctx);
    return outcome;
}

}  // namespace rebuild
