// Reference-point picking and the small shared steps of modelling.h: volumes, the shell's
// acceptance window and booleans that report failure instead of answering a broken shape.
#include "modelling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include "kernel.h"

namespace kernel {

bool holds_same(const TopTools_ListOfShape& list, const TopoDS_Shape& shape) {
    for (TopTools_ListOfShape::Iterator it(list); it.More(); it.Next()) {
        if (it.Value().IsSame(shape)) return true;
    }
    return false;
}

std::vector<Bnd_Box> widened_boxes(const TopTools_IndexedMapOfShape& elements) {
    std::vector<Bnd_Box> boxes(static_cast<std::size_t>(elements.Extent()));
    for (int i = 1; i <= elements.Extent(); ++i) {
        Bnd_Box& box = boxes[static_cast<std::size_t>(i - 1)];
        BRepBndLib::Add(elements(i), box, Standard_False);
        if (box.IsVoid()) continue;
        box.Enlarge(1e-3 + 0.01 * std::sqrt(box.SquareExtent()));
    }
    return boxes;
}

double box_distance(const Bnd_Box& box, const gp_Pnt& p) {
    if (box.IsVoid()) return 0;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const double dx = std::max({0.0, x0 - p.X(), p.X() - x1});
    const double dy = std::max({0.0, y0 - p.Y(), p.Y() - y1});
    const double dz = std::max({0.0, z0 - p.Z(), p.Z() - z1});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool pick(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind, int n, const double* points,
          TopTools_ListOfShape& resolved) {
    TopTools_IndexedMapOfShape candidates;
    TopExp::MapShapes(shape, kind, candidates);
    const std::vector<Bnd_Box> boxes = widened_boxes(candidates);
    const std::string_view gone = kind == TopAbs_EDGE ? kEdgeGone : kFaceGone;
    std::vector<std::pair<double, int>> order;  // (lower bound of the distance, candidate)
    for (int i = 0; i < n; ++i) {
        const gp_Pnt p = pnt(points + 3 * i);
        const TopoDS_Vertex from = BRepBuilderAPI_MakeVertex(p).Vertex();
        // Candidates whose box lies beyond the reach cannot be chosen; the others are measured
        // nearest box first, until the boxes left lie farther than the best distance measured.
        order.clear();
        for (int c = 1; c <= candidates.Extent(); ++c) {
            if (kind == TopAbs_EDGE && BRep_Tool::Degenerated(TopoDS::Edge(candidates(c)))) continue;
            const double lower = box_distance(boxes[static_cast<std::size_t>(c - 1)], p);
            if (lower <= kPickReach) order.emplace_back(lower, c);
        }
        std::sort(order.begin(), order.end());
        double best = std::numeric_limits<double>::max();
        int chosen = 0;
        // Every candidate that may be the nearest is measured exactly: a tie keeps the one met
        // first in the body's order, and no index is kept between calls since the body changes
        // from one rebuild to the next.
        for (const auto& [lower, c] : order) {
            if (lower > best) break;
            BRepExtrema_DistShapeShape measure(from, candidates(c), Extrema_ExtFlag_MINMAX, Extrema_ExtAlgo_Grad,
                                               Message_ProgressRange());
            if (!measure.IsDone()) continue;
            if (measure.Value() < best || (measure.Value() == best && c < chosen)) {
                best = measure.Value();
                chosen = c;
            }
        }
        if (chosen == 0 || best > kPickReach) {
            fail(gone);
            return false;
        }
        if (!holds_same(resolved, candidates(chosen))) resolved.Append(candidates(chosen));
    }
    return true;
}

double signed_volume(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, Standard_False, Standard_False, Standard_False);
    return props.Mass();
}

bool within_shell_bounds(double volume, double v0) { return volume > 1e-9 && volume < 0.999999999 * v0; }

namespace {

template <class Op>
std::optional<TopoDS_Shape> run(const TopoDS_Shape& object, const TopoDS_Shape& tool) {
    Op op;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(object);
    tools.Append(tool);
    op.SetArguments(arguments);
    op.SetTools(tools);
    op.SetNonDestructive(Standard_True);
    op.Build(job_range());
    if (op.HasErrors()) return std::nullopt;
    return op.Shape();
}

}  // namespace

std::optional<TopoDS_Shape> cut(const TopoDS_Shape& object, const TopoDS_Shape& tool) {
    return run<BRepAlgoAPI_Cut>(object, tool);
}

std::optional<TopoDS_Shape> common(const TopoDS_Shape& object, const TopoDS_Shape& tool) {
    return run<BRepAlgoAPI_Common>(object, tool);
}

std::optional<TopoDS_Shape> fuse(const TopoDS_Shape& object, const TopoDS_Shape& tool) {
    return run<BRepAlgoAPI_Fuse>(object, tool);
}

}  // namespace kernel
