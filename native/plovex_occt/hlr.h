// The pieces of the hidden-line projection that its white-box tests reach: the projected seams of
// form bodies and the test whether a smooth line lies on them.
#pragma once

#include <array>
#include <vector>

#include <HLRAlgo_Projector.hxx>
#include <TopoDS_Shape.hxx>

namespace kernel {

using Polyline2d = std::vector<std::array<double, 2>>;

// The seams between form patches of the shape (edges where two form faces meet smoothly), each
// sampled at 25 evenly spaced parameters and projected into the view plane of the projector.
std::vector<Polyline2d> formSeams2d(const TopoDS_Shape& shape, const HLRAlgo_Projector& projector);

// Whether the polyline lies on the seams: its points at n/4, n/2 and 3n/4 all within the tolerance
// of some seam segment. False with no seams or fewer than 2 points.
bool onFormSeams(const Polyline2d& points, const std::vector<Polyline2d>& seams, double tolerance);

}  // namespace kernel
