// Scene size from the shapes' bounding boxes, each measured once per replay (context.h).
#include "rebuild/scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rebuild/vec.h"

namespace rebuild {

std::optional<occt::Box> scene_box(std::span<const occt::Shape> shapes, Measures& measures) {
    constexpr double big = std::numeric_limits<double>::max();
    // The box starts inverted so that the first measured box replaces it entirely.
    occt::Box scene{{big, big, big}, {-big, -big, -big}};
    for (const auto& s : shapes) {
        const occt::Box* b = measures.box(s);
        // Shapes the measures give no box for add nothing.
        if (!b) continue;
        scene.min = {std::min(scene.min.x, b->min.x), std::min(scene.min.y, b->min.y), std::min(scene.min.z, b->min.z)};
        scene.max = {std::max(scene.max.x, b->max.x), std::max(scene.max.y, b->max.y), std::max(scene.max.z, b->max.z)};
    }
    // Still inverted means no shape had a box.
    if (scene.min.x > scene.max.x) return std::nullopt;
    return scene;
}

double reach_along(const std::optional<occt::Box>& box, const occt::Vec3& origin, const occt::Vec3& d) {
    double reach = 0;
    if (!box) return reach;
    // Bits 0, 1 and 2 of corner pick max or min for x, y and z; corner 5 is (max.x, min.y, max.z).
    for (int corner = 0; corner < 8; ++corner) {
        const occt::Vec3 c{corner & 1 ? box->max.x : box->min.x, corner & 2 ? box->max.y : box->min.y,
                           corner & 4 ? box->max.z : box->min.z};
        // The absolute value counts corners on either side of the origin; the result never drops
        // below 0.
        reach = std::max(reach, std::abs(dot(c - origin, d)));
    }
    return reach;
}

double scene_size(const std::optional<occt::Box>& box) {
    // Fallback size when there is no box.
    if (!box) return 100.0;
    const double dx = box->max.x - box->min.x, dy = box->max.y - box->min.y, dz = box->max.z - box->min.z;
    // A box of 3 by 4 by 12 gives a diagonal of 13.
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace rebuild
