// The form feature: its cage made a smooth body by the form subsystem, appended as a new body
// with its tool recorded, so that patterns and mirrors of the feature repeat the body.
#include "form/to_brep.h"
#include "rebuild/apply.h"
#include "rebuild/body_ops.h"

namespace rebuild {

Outcome apply_form(std::string_view id, const model::kinds::Form& f, Ctx& ctx) {
    auto shape = form::to_brep(f.verts, f.faces, f.creases);
    if (!shape) return failure(std::move(shape.error()));
    return finish_tool(ctx, id, std::move(*shape), model::Op::New, std::nullopt);
}

}  // namespace rebuild
