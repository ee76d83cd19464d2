// Scene size from the kernel's bounding boxes.
#include "rebuild/scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plovex_occt.h"

namespace rebuild {

std::optional<std::array<double, 6>> scene_box(std::span<const occt::Shape> shapes) {
    constexpr double big = std::numeric_limits<double>::max();
    std::array<double, 6> box{big, big, big, -big, -big, -big};
    for (const auto& s : shapes) {
        double b[6];
        if (px_bbox(s.id(), b) != 1) continue;
        for (int k = 0; k < 3; ++k) {
            box[k] = std::min(box[k], b[k]);
            box[k + 3] = std::max(box[k + 3], b[k + 3]);
        }
    }
    if (box[0] > box[3]) return std::nullopt;
    return box;
}

double scene_size(std::span<const occt::Shape> shapes) {
    const auto box = scene_box(shapes);
    if (!box) return 100.0;
    const double dx = (*box)[3] - (*box)[0], dy = (*box)[4] - (*box)[1], dz = (*box)[5] - (*box)[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace rebuild
