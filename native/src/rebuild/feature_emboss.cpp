// Emboss and engrave: the sketch's regions raised from or sunk into the body by a depth. An
// engraving starts 0.01 mm above the sketch plane so that it cuts cleanly through the surface.
#include "rebuild/apply.h"
#include "rebuild/body_ops.h"
#include "rebuild/checks.h"
#include "rebuild/feature_helpers.h"
#include "rebuild/messages.h"
#include "rebuild/profile.h"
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
    auto faces = profile_faces(*sketch, f.regions);
    if (!faces) return failure(std::move(faces.error()));
    std::vector<occt::Shape> pieces;
    for (const auto& face : *faces) {
        occt::Result piece = failure(std::string());
        if (f.engrave) {
            auto lifted = face.translate(-d * kLeadIn);
            if (!lifted) return failure(std::move(lifted.error()));
            piece = lifted->prism(d * (f.depth + kLeadIn));
        } else {
            piece = face.prism(d * f.depth);
        }
        if (!piece) return failure(std::move(piece.error()));
        pieces.push_back(std::move(*piece));
    }
    faces->clear();
    auto tool = fuse_all(std::move(pieces));
    if (!tool) return failure(std::move(tool.error()));
    if (!*tool) return failure(msg::kNoProfile);
    return finish_tool(ctx, id, std::move(**tool), f.engrave ? model::Op::Cut : model::Op::Join, f.body);
}

}  // namespace rebuild
