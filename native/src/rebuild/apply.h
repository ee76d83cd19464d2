// Applying one feature to the replay context: the dispatch on the feature's kind and the kinds
// this engine builds, one function per kind or family.
#pragma once

#include <string_view>

#include "model/document.h"
#include "rebuild/context.h"

namespace rebuild {

// Nothing, or the feature's error text. Changes only the context.
Outcome apply(const model::Feature& feature, Ctx& ctx);

Outcome apply_sketch(std::string_view id, const model::kinds::Sketch& f, Ctx& ctx);
Outcome apply_extrude(std::string_view id, const model::kinds::Extrude& f, Ctx& ctx);
Outcome apply_revolve(std::string_view id, const model::kinds::Revolve& f, Ctx& ctx);
Outcome apply_loft(std::string_view id, const model::kinds::Loft& f, Ctx& ctx);
Outcome apply_sweep(std::string_view id, const model::kinds::Sweep& f, Ctx& ctx);
Outcome apply_patch(std::string_view id, const model::kinds::Patch& f, Ctx& ctx);
Outcome apply_stitch(std::string_view id, const model::kinds::Stitch& f, Ctx& ctx);
Outcome apply_pipe(std::string_view id, const model::kinds::Pipe& f, Ctx& ctx);
Outcome apply_coil(std::string_view id, const model::kinds::Coil& f, Ctx& ctx);
Outcome apply_rib(std::string_view id, const model::kinds::Rib& f, Ctx& ctx);
Outcome apply_emboss(std::string_view id, const model::kinds::Emboss& f, Ctx& ctx);

Outcome apply_fillet(const model::kinds::Fillet& f, Ctx& ctx);
Outcome apply_chamfer(const model::kinds::Chamfer& f, Ctx& ctx);
Outcome apply_shell(const model::kinds::Shell& f, Ctx& ctx);
Outcome apply_draft(const model::kinds::Draft& f, Ctx& ctx);
Outcome apply_delete_face(const model::kinds::DeleteFace& f, Ctx& ctx);
Outcome apply_thread(const model::kinds::Thread& f, Ctx& ctx);
Outcome apply_split(const model::kinds::Split& f, Ctx& ctx);
Outcome apply_combine(const model::kinds::Combine& f, Ctx& ctx);
Outcome apply_move_body(const model::kinds::MoveBody& f, Ctx& ctx);
Outcome apply_thicken(const model::kinds::Thicken& f, Ctx& ctx);
Outcome apply_derive(const model::kinds::Derive& f, Ctx& ctx);
// The cage made a smooth body (a solid or a surface body), appended with its tool recorded.
Outcome apply_form(std::string_view id, const model::kinds::Form& f, Ctx& ctx);
Outcome apply_hole(std::string_view id, const model::kinds::Hole& f, Ctx& ctx);
Outcome apply_mirror(const model::kinds::Mirror& f, Ctx& ctx);
Outcome apply_pattern_rect(const model::kinds::PatternRect& f, Ctx& ctx);
Outcome apply_pattern_circ(const model::kinds::PatternCirc& f, Ctx& ctx);
Outcome apply_pattern_sketch(const model::kinds::PatternSketch& f, Ctx& ctx);

}  // namespace rebuild
