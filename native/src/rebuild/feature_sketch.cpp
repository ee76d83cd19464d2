// Sketch features: register the sketch's curves, regions and plane for later features. A sketch
// started on a model face slides along the face's normal by the distance the face moved.
#include <cmath>
#include <limits>

#include "rebuild/apply.h"
#include "rebuild/checks.h"
#include "rebuild/vec.h"

namespace rebuild {

Outcome apply_sketch(std::string_view id, const model::kinds::Sketch& f, Ctx& ctx) {
    if (auto ok = check_sketch(f); !ok) return ok;
    occt::Vec3 o = to_occt(f.plane.origin);
    const occt::Vec3 x = normalized(to_occt(f.plane.xDir));
    const occt::Vec3 n = normalized(to_occt(f.plane.normal));

    if (f.attach && !ctx.bodies.empty()) {
        const occt::Vec3 a = normalized(to_occt(f.attach->normal));
        const occt::Vec3 p = to_occt(f.attach->point);
        std::optional<occt::Vec3> nearest;
        double best = std::numeric_limits<double>::infinity();
        for (const auto& body : ctx.bodies.shapes()) {
            const auto face = body.find_plane_face(p, a);
            if (!face || !*face) continue;
            const occt::Vec3 found = **face;
            const double d = length(found - p);
            if (d < best) {
                best = d;
                nearest = found;
            }
        }
        if (nearest) {
            const double s = dot(a, *nearest - p);
            if (std::abs(s) > 1e-9) {
                o = o + a * s;
                ctx.moved.insert_or_assign(std::string(id), std::pair{to_model(o), to_model(*nearest)});
            }
        }
    }
    ctx.sketches.insert_or_assign(std::string(id), SketchData{f.geom, f.regions, occt::Plane{o, x, n}});
    return {};
}

}  // namespace rebuild
