// Reference-point picking and the small shared steps of modelling.h: volumes, the shell's
// acceptance window and booleans that report failure instead of answering a broken shape.
#include "modelling.h"

#include <limits>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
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

bool pick(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind, int n, const double* points,
          TopTools_ListOfShape& resolved) {
    TopTools_IndexedMapOfShape candidates;
    TopExp::MapShapes(shape, kind, candidates);
    const std::string_view gone = kind == TopAbs_EDGE ? kEdgeGone : kFaceGone;
    for (int i = 0; i < n; ++i) {
        const TopoDS_Vertex from = BRepBuilderAPI_MakeVertex(pnt(points + 3 * i)).Vertex();
        double best = std::numeric_limits<double>::max();
        int chosen = 0;
        // Every candidate is measured exactly: a tie keeps the one met first, and no index is
        // kept between calls since the body changes from one rebuild to the next.
        for (int c = 1; c <= candidates.Extent(); ++c) {
            const TopoDS_Shape& candidate = candidates(c);
            if (kind == TopAbs_EDGE && BRep_Tool::Degenerated(TopoDS::Edge(candidate))) continue;
            BRepExtrema_DistShapeShape measure(from, candidate, Extrema_ExtFlag_MINMAX, Extrema_ExtAlgo_Grad,
                                               Message_ProgressRange());
            if (!measure.IsDone()) continue;
            if (measure.Value() < best) {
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
