// Surface bodies made directly: a patch fills a sketch's regions; stitching sews surface bodies
// into one, a solid where they close.
#include <algorithm>

#include "rebuild/apply.h"
#include "rebuild/body_ops.h"
#include "rebuild/feature_helpers.h"
#include "rebuild/messages.h"
#include "rebuild/profile.h"

namespace rebuild {

Outcome apply_patch(std::string_view id, const model::kinds::Patch& f, Ctx& ctx) {
    const SketchData* sketch = find_sketch(ctx, f.sketch);
    if (!sketch) return failure(msg::kSketchNotFound);
    auto faces = profile_faces(*sketch, f.regions);
    if (!faces) return failure(std::move(faces.error()));
    return new_surface(ctx, id, std::move(*faces));
}

Outcome apply_stitch(std::string_view, const model::kinds::Stitch& f, Ctx& ctx) {
    std::vector<model::Index> picked = f.bodies;
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    if (picked.size() < 2) return failure(msg::kStitchTooFew);
    if (picked.back() >= ctx.bodies.size()) return failure(msg::kStitchBodyMissing);
    std::vector<occt::Shape> shapes;
    shapes.reserve(picked.size());
    for (model::Index i : picked) shapes.push_back(ctx.bodies[i]);
    auto sewn = occt::sew(shapes, std::max(f.tolerance, 1e-6));
    if (!sewn) return failure(std::move(sewn.error()));
    // The sewn body takes the place of the lowest stitched body; the others are gone into it.
    for (auto it = picked.rbegin(); it + 1 != picked.rend(); ++it) ctx.bodies.erase(*it);
    ctx.bodies.replace(picked.front(), std::move(*sewn));
    return {};
}

}  // namespace rebuild
