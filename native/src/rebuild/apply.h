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

}  // namespace rebuild
