// Seams of form bodies in a drawing view: a smooth edge between two subdivision patches is a join of
// the surface, not an edge the part has, so the projection drops the smooth lines that lie on them.
#include <algorithm>
#include <cmath>

#include <BRepAdaptor_Curve.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt2d.hxx>

#include "form_registry.h"
#include "hlr.h"

namespace kernel {

namespace {

// The samples include both ends of the edge, so the parameter step is a 24th of its range.
constexpr int kSeamSamples = 25;

// The nearest point is found by projecting q onto the segment, with t clamped to [0, 1]. A
// zero-length segment keeps t = 0 and measures to a. For example, q = (1,1), a = (0,0), b = (2,0)
// gives t = 0.5, foot (1,0) and distance 1.
double segment_distance(const std::array<double, 2>& q, const std::array<double, 2>& a,
                        const std::array<double, 2>& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double length2 = dx * dx + dy * dy;
    double t = 0;
    if (length2 > 0) t = std::clamp(((q[0] - a[0]) * dx + (q[1] - a[1]) * dy) / length2, 0.0, 1.0);
    return std::hypot(q[0] - (a[0] + t * dx), q[1] - (a[1] + t * dy));
}

double seams_distance(const std::array<double, 2>& q, const std::vector<Polyline2d>& seams) {
    // The distance stays infinite when no seam has two points.
    double best = INFINITY;
    for (const Polyline2d& seam : seams) {
        for (std::size_t i = 1; i < seam.size(); ++i) best = std::min(best, segment_distance(q, seam[i - 1], seam[i]));
    }
    return best;
}

}  // namespace

std::vector<Polyline2d> formSeams2d(const TopoDS_Shape& shape, const HLRAlgo_Projector& projector) {
    std::vector<Polyline2d> seams;
    if (form_registry().empty()) return seams;
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    // The edge-to-face map serves as the edge list and lets formSeam find the faces on each side
    // of an edge.
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    for (int i = 1; i <= edge_faces.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edge_faces.FindKey(i));
        if (!formSeam(edge, edge_faces)) continue;
        const BRepAdaptor_Curve curve(edge);
        const double first = curve.FirstParameter(), last = curve.LastParameter();
        Polyline2d& seam = seams.emplace_back();
        for (int k = 0; k < kSeamSamples; ++k) {
            const gp_Pnt p = curve.Value(first + (last - first) * k / (kSeamSamples - 1));
            gp_Pnt2d q;
            projector.Project(p, q);
            seam.push_back({q.X(), q.Y()});
        }
    }
    return seams;
}

bool onFormSeams(const Polyline2d& points, const std::vector<Polyline2d>& seams, double tolerance) {
    const std::size_t n = points.size();
    if (seams.empty() || n < 2) return false;
    // With integer division, n = 10 checks points 2, 5 and 7, and n = 2 checks 0, 1 and 1, all
    // inside the polyline.
    for (std::size_t at : {n / 4, n / 2, 3 * n / 4}) {
        // The test is written negated, so an infinite or NaN distance counts as off the seams.
        if (!(seams_distance(points[at], seams) <= tolerance)) return false;
    }
    return true;
}

}  // namespace kernel
