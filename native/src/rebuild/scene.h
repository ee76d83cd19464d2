// The size of a scene of shapes: the diagonal of the union of their bounding boxes.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "occt/shape.h"

namespace rebuild {

// The union box of the shapes that have a box (xmin, ymin, zmin, xmax, ymax, zmax); none when no
// shape has one.
std::optional<std::array<double, 6>> scene_box(std::span<const occt::Shape> shapes);
// The diagonal of scene_box in mm; 100 when no shape has a box.
double scene_size(std::span<const occt::Shape> shapes);

}  // namespace rebuild
