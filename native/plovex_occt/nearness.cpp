// Distances from a point and meetings of a line with faces and edges (see nearness.h).
#include "nearness.h"

#include <cmath>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRep_Tool.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Vec.hxx>

namespace kernel {

std::optional<Near> distance_within(const TopoDS_Shape& element, const gp_Pnt& p, double reach) {
    const TopoDS_Vertex from = BRepBuilderAPI_MakeVertex(p).Vertex();
    BRepExtrema_DistShapeShape measure(from, element);
    // The negated test refuses a distance that is not a number as well as one beyond `reach`;
    // PointOnShape2 is the point on `element`, and the index stays 0 for the caller to set.
    if (!measure.IsDone() || measure.NbSolution() < 1 || !(measure.Value() <= reach)) return std::nullopt;
    return Near{0, measure.Value(), measure.PointOnShape2(1)};
}

std::optional<gp_Dir> outward_normal(const TopoDS_Face& face, const gp_Pnt& at) {
    BRepAdaptor_Surface surface(face, Standard_True);
    // A plane's normal is read straight from its axis, so the point is not needed there; a
    // left-handed frame (Direct false) has its normal pointing the other way, so it is turned.
    if (surface.GetType() == GeomAbs_Plane) {
        const gp_Pln plane = surface.Plane();
        gp_Dir normal = plane.Axis().Direction();
        if (!plane.Position().Direct()) normal.Reverse();
        if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
        return normal;
    }
    // Any other surface: the point is projected to its (u, v) at 1e-7, and the normal is taken
    // from first derivatives there.
    ShapeAnalysis_Surface analysis(BRep_Tool::Surface(face));
    const gp_Pnt2d uv = analysis.ValueOfUV(at, 1e-7);
    BRepLProp_SLProps props(surface, uv.X(), uv.Y(), 1, 1e-9);
    if (!props.IsNormalDefined()) return std::nullopt;
    gp_Dir normal = props.Normal();
    if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
    return normal;
}

std::vector<Near> faces_met(const TopoDS_Shape& shape, const TopTools_IndexedMapOfShape& faces, const gp_Pnt& p,
                            const gp_Dir& d, double reach) {
    std::vector<Near> out;
    IntCurvesFace_ShapeIntersector meet;
    meet.Load(shape, 1e-7);
    // The parameter window from -reach to reach looks both ways along the line from p.
    meet.Perform(gp_Lin(p, d), -reach, reach);
    if (!meet.IsDone()) return out;
    for (int i = 1; i <= meet.NbPnt(); ++i) {
        if (meet.State(i) != TopAbs_IN && meet.State(i) != TopAbs_ON) continue;
        // FindIndex answers 0 for a face outside the map, and that meeting is dropped.
        const int index = faces.FindIndex(meet.Face(i));
        if (index != 0) out.push_back({index, std::abs(meet.WParameter(i)), meet.Pnt(i)});
    }
    return out;
}

std::optional<Near> edge_met(const TopoDS_Shape& edge, const gp_Pnt& p, const gp_Dir& d, double reach,
                             double tolerance) {
    const gp_Vec along(d);
    // A segment of length 2·reach centred on p stands in for the line; reach 5 gives a 10 mm
    // segment.
    const TopoDS_Edge line = BRepBuilderAPI_MakeEdge(p.Translated(-reach * along), p.Translated(reach * along)).Edge();
    BRepExtrema_DistShapeShape measure(line, edge);
    if (!measure.IsDone() || measure.NbSolution() < 1 || measure.Value() > tolerance) return std::nullopt;
    std::optional<Near> nearest;
    for (int s = 1; s <= measure.NbSolution(); ++s) {
        const gp_Pnt q = measure.PointOnShape2(s);
        // The edge point's projection onto d is its distance along the line from p; the smallest
        // over all solutions wins.
        const double t = std::abs(gp_Vec(p, q).Dot(along));
        if (!nearest || t < nearest->distance) nearest = Near{0, t, q};
    }
    return nearest;
}

}  // namespace kernel
