// The pieces of the hidden-line projection that its white-box tests and benchmarks reach: the
// hidden-line removal in one pass or shared out over threads, the projected seams of form bodies and
// the test whether a smooth line lies on them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <HLRAlgo_Projector.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>

namespace kernel {

// How the hidden lines of a view are removed. The single pass hands the whole shape to one
// algorithm. Otherwise the bodies of a compound (its children) are hidden each in a run of its own,
// with only the other bodies that may hide it, on up to `threads` threads at once (0: one per core).
// With `shared_bodies` a cheap body behind several costly ones is hidden in each of their runs and
// its lines put together from them. A run much costlier than the rest has its edges cut into groups
// hidden side by side; with `edge_groups` set every run without shared bodies is cut into that many
// (1: none). The answer depends neither on the threads nor on the groups or the sharing.
struct HlrPlan {
    bool single_pass = false;
    unsigned threads = 0;
    unsigned edge_groups = 0;
    bool shared_bodies = true;
};

// The projected edges of one line kind (0 visible sharp, 1 visible smooth, 2 visible outline,
// 3 hidden) as a compound of edges in the view plane.
struct KindEdges {
    TopoDS_Shape edges;
    std::uint32_t kind = 0;
};

// The shape seen through the projector with its hidden lines removed: visible sharp, smooth and
// outline edges, then hidden edges and hidden outlines, each kind in body order.
std::vector<KindEdges> projectedEdges(const TopoDS_Shape& shape, const HLRAlgo_Projector& projector,
                                      const HlrPlan& plan);

// One projected line: its kind (0 visible sharp, 1 visible smooth, 2 visible outline, 3 hidden) and
// its points in the view plane, x0, y0, x1, y1, ...
struct ViewLine {
    std::uint32_t kind = 0;
    std::vector<float> xy;
};

// The lines of the shape seen from `frame`'s direction with its x axis, curves sampled to the
// chord deflection (mm).
std::vector<ViewLine> viewLines(const TopoDS_Shape& shape, const gp_Ax2& frame, double deflection,
                                const HlrPlan& plan = {});

using Polyline2d = std::vector<std::array<double, 2>>;

// The seams between form patches of the shape (edges where two form faces meet smoothly), each
// sampled at 25 evenly spaced parameters and projected into the view plane of the projector.
std::vector<Polyline2d> formSeams2d(const TopoDS_Shape& shape, const HLRAlgo_Projector& projector);

// Whether the polyline lies on the seams: its points at n/4, n/2 and 3n/4 all within the tolerance
// of some seam segment. False with no seams or fewer than 2 points.
bool onFormSeams(const Polyline2d& points, const std::vector<Polyline2d>& seams, double tolerance);

}  // namespace kernel
