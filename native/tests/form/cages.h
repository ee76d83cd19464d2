// Test cages: the workbench's box, plane and torus primitives built the same way, so that the
// service's results for the default primitives can be checked here.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "form/cage.h"

namespace ft {

struct StoredCage {
    std::vector<form::P3> verts;
    std::vector<std::vector<std::size_t>> faces;
    std::vector<std::array<std::size_t, 2>> creases;
};

// A box of sx × sy × sz mm centred on the origin with n quads along each axis.
StoredCage box(std::array<int, 3> n, std::array<double, 3> size);
// An open sheet of nx × ny quads, length × width, in the XY plane.
StoredCage plane(int nx, int ny, double length, double width);
// a quads around the ring, b around the tube.
StoredCage torus(int a, int b, double ring_diameter, double tube_diameter);
// Every edge of the cage creased.
void crease_all(StoredCage& cage);

}  // namespace ft
