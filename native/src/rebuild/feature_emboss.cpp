// Emboss and engrave: the sketch's regions raised from or sunk into the body by a depth. An
// engraving starts 0.01 mm above the sketch plane so that it cuts cleanly through the surface.
#include "rebuild/apply.h"
#include "rebuild/checks.h"
#include "rebuild/feature_helpers.h"
#include "rebuild/messages.h"
#include "rebuild/profile_tool.h"
#include "rebuild/vec.h"

namespace rebuild {

namespace {

constexpr double kLeadIn = 0.01;

}  // namespace

Outcome apply_emboss(std::string_view id, const model::kinds::Emboss& f, Ctx& ctx) {
    const SketchData* sketch = find_sketch(ctx, f.sketch);
    if (!sketch) return failure(msg::kSketchNotFound);
    if (auto ok = check_length("depth", f.depth); !ok) return ok;
    occt::Vec3 d = sketch->plane.normal;
    if (f.engrave) d = -d;
    if (f.reverse) d = -d;
    const MakePiece raise = [&](const occt::Shape& face) -> occt::Result {
        if (!f.engrave) return face.prism(d * f.depth);
        auto lifted = face.translate(-d * kLeadIn);
        if (!lifted) return lifted;
        return lifted->prism(d * (f.depth + kLeadIn));
    };
    return add_solid(ctx, id, *sketch, f.regions, raise, f.engrave ? model::Op::Cut : model::Op::Join, f.body);
}

}  // namespace rebuild
