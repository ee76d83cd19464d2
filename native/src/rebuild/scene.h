// The size of a scene of shapes: the diagonal of the union of their bounding boxes.
#pragma once

#include <optional>
#include <span>

#include "bridge/shape.h"
#include "rebuild/context.h"

namespace rebuild {

// The union of the boxes of the shapes that have one; none when no shape has one.
std::optional<occt::Box> scene_box(std::span<const occt::Shape> shapes, Measures& measures);
// The farthest any corner of the box lies from the point, measured along the unit direction d
// either way; 0 without a box.
double reach_along(const std::optional<occt::Box>& box, const occt::Vec3& origin, const occt::Vec3& d);
// The diagonal of the box in mm; 100 without a box.
double scene_size(const std::optional<occt::Box>& box);
inline double scene_size(std::span<const occt::Shape> shapes, Measures& measures) {
    return scene_size(scene_box(shapes, measures));
}

}  // namespace rebuild
