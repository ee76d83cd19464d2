// Patches merged into rectangular B-spline nets: a grid grows from a patch in the four directions
// while the next strip of patches joins it smoothly, never across a sharp cage edge and never
// closing into a ring. Each grid keeps the sharp flags of its border spans.
#pragma once

#include <cstdint>
#include <vector>

#include "form/patches.h"

namespace form {

struct Grid {
    int nu = 0;  // cells per row
    int nv = 0;  // rows
    // (3nu+1)·(3nv+1) poles, u-major: grid position (U, V) at U·(3nv+1) + V.
    std::vector<P3> poles;
    // 2·(nu+nv): the u = 0 side by row, the u = nu side by row, the v = 0 side by cell, the v = nv
    // side by cell; true where the cage edge is sharp.
    std::vector<std::uint8_t> flags;
};

// The tolerance of the smooth-join test: 1e-7 of the poles' box diagonal (at least of 1 mm).
double merge_tolerance(const std::vector<Poles>& patches);

// The grids of the patches of an all-quad cage, one patch per face, grown in face order.
std::vector<Grid> grids(const Topo& topo, const std::vector<Poles>& patches);

}  // namespace form
