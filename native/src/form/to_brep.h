// A form feature's cage as a smooth body: cleaned, refined when it must be, made bicubic patches,
// merged into B-spline grids and handed to the kernel, which sews the grid faces into a solid
// (closed cage) or a surface body (open cage). Keeps no state between calls.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "bridge/shape.h"
#include "form/grids.h"

namespace form {

// The grids of a stored cage (the service's whole road short of the kernel), or the error text.
Expected<std::vector<Grid>> cage_grids(const std::vector<P3>& verts, const std::vector<std::vector<std::size_t>>& faces,
                                       const std::vector<std::array<std::size_t, 2>>& creases);

// The kernel tolerance for the grids: 1e-6 of the diagonal of their poles' box, at least 1e-6 mm.
double kernel_tolerance(const std::vector<Grid>& grids);

occt::Result to_brep(const std::vector<P3>& verts, const std::vector<std::vector<std::size_t>>& faces,
                     const std::vector<std::array<std::size_t, 2>>& creases);

}  // namespace form
