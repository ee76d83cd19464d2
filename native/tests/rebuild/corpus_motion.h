// Kernel documents moved as a whole by a rigid motion, for corpus tests that replay a document
// wherever it lies: sketches with their curves, 3D sketches, and every point and direction the
// body features store (picked references, holes, planes, axes, pattern directions), and the corners
// of the meshes.
#pragma once

#include <array>
#include <vector>

#include "model/document.h"

namespace rt {

// A rigid motion p -> R·p + t; a mirror when det R = -1.
struct Motion {
    const char* name;
    std::array<double, 9> r;
    model::Vec3 t;
    bool mirror;
};

model::Vec3 moved_dir(const Motion& m, const model::Vec3& v);
model::Vec3 moved_point(const Motion& m, const model::Vec3& p);

// The document as it lies after the motion.
void move(model::Document& doc, const Motion& m);

// As stored, translated, rotated about a skew axis, mirrored in a plane and mirrored diagonally.
const std::vector<Motion>& motions();

}  // namespace rt
