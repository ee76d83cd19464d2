// Copies of a shape's topology (see topology_copy.h).
#include "topology_copy.h"

#include <BRep_PointOnCurve.hxx>
#include <BRep_PointOnCurveOnSurface.hxx>
#include <BRep_PointOnSurface.hxx>
#include <BRep_TFace.hxx>
#include <BRep_TVertex.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Iterator.hxx>

namespace kernel {

namespace {

// A vertex's parameter on a curve or surface, as a new record: an algorithm that sets the
// parameter again changes the record in place.
Handle(BRep_PointRepresentation) copy_point(const Handle(BRep_PointRepresentation) & p) {
    if (p->IsPointOnCurve()) return new BRep_PointOnCurve(p->Parameter(), p->Curve(), p->Location());
    if (p->IsPointOnCurveOnSurface())
        return new BRep_PointOnCurveOnSurface(p->Parameter(), p->PCurve(), p->Surface(), p->Location());
    if (p->IsPointOnSurface())
        return new BRep_PointOnSurface(p->Parameter(), p->Parameter2(), p->Surface(), p->Location());
    return p;
}

}  // namespace

TopoDS_Shape TopologyCopy::operator()(const TopoDS_Shape& shape) {
    if (shape.IsNull() || (shape.ShapeType() == TopAbs_VERTEX && vertices_ == Vertices::shared)) return shape;
    const Handle(TopoDS_TShape)& original = shape.TShape();
    Handle(TopoDS_TShape) made;
    if (const auto done = made_.find(original.get()); done != made_.end()) {
        made = done->second;
    } else {
        // A new element with the same geometry (an edge's curves copied, a face's surface and a
        // vertex's point kept), unplaced, holding the sub-shapes as the original holds them, each
        // placed relative to its parent.
        TopoDS_Shape copy = shape.EmptyCopied();
        copy.Location(TopLoc_Location());
        copy.Orientation(TopAbs_FORWARD);
        const TopoDS_Builder builder;
        for (TopoDS_Iterator sub(shape, Standard_False, Standard_False); sub.More(); sub.Next())
            builder.Add(copy, (*this)(sub.Value()));
        made = copy.TShape();
        made->Orientable(original->Orientable());
        made->Closed(original->Closed());
        made->Infinite(original->Infinite());
        made->Convex(original->Convex());
        if (shape.ShapeType() == TopAbs_FACE) {
            Handle(BRep_TFace)::DownCast(made)->NaturalRestriction(
                Handle(BRep_TFace)::DownCast(original)->NaturalRestriction());
        } else if (shape.ShapeType() == TopAbs_VERTEX) {
            BRep_ListOfPointRepresentation& points = Handle(BRep_TVertex)::DownCast(made)->ChangePoints();
            for (const Handle(BRep_PointRepresentation) & p : Handle(BRep_TVertex)::DownCast(original)->Points())
                points.Append(copy_point(p));
        }
        made_.emplace(original.get(), made);
    }
    TopoDS_Shape placed = shape;
    placed.TShape(made);
    return placed;
}

}  // namespace kernel
