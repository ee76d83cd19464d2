// The picks of a kernel document, each with the body as it stands when its feature finds it again,
// and the time taken to find them all again, by the kernel's sound search (px_find_pick, what the
// rebuild uses) and by the nearest-element snap the rebuild used before (px_snap_ref): what the
// peer-part benchmark adds to a rebuild's time to tell the rebuild as it was.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "bridge/shape.h"

namespace picks {

struct Pick {
    occt::Shape body;
    int kind = 0;   // 0 edge, 1 face
    int sense = 0;  // 0 the pick's own direction, 1 a hole position's face normal
    std::array<double, 3> p{}, d{};
    double radius = 0;
};

// Fillet and chamfer edges, shell, draft, delete-face and thicken faces and hole positions, in
// feature order.
std::vector<Pick> of(const std::string& document);

// Milliseconds to find every pick once.
double find_ms(const std::vector<Pick>& all);
double snap_ms(const std::vector<Pick>& all);

}  // namespace picks
