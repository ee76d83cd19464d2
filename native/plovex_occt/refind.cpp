// Finding a picked edge, face or vertex of a changed body again from what was stored of it: a
// point on it and, for most picks, a direction (px_find_pick). The direction says what kind of
// element was picked: a straight edge along it or a circular edge about it, a planar face facing
// it or a cylinder about it (the pick rule), or, for a hole's positions, the face's normal at the
// point. An element that cannot be the one picked (another kind, another facing) is never taken,
// and two candidates that tie are taken for none: when nothing sound is left the answer is
// "lost", so that the caller can fail instead of working on another element.
//
// The search, in order: the element the stored point still lies on (within 0.5 mm); for a face,
// the face that the line through the point along the direction meets first, either way (a face
// moved along its normal); for an edge, an edge that line meets (a circle moved along its axis, a
// straight edge shortened along itself); then the nearest element within the search radius. The
// answer is a point inside the element found, so that looking the element up by that point finds
// it and no neighbour that shares a boundary with it.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include "kernel.h"
#include "modelling.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

constexpr double kStillOn = 0.5;     // the stored point this near an element still lies on it
constexpr double kOnIt = 1e-4;       // nearer than this the point is on the element (picks are floats)
constexpr double kParallel = 0.999;  // |cos| of directions taken as parallel
constexpr double kTie = 1e-6;        // two distances this close cannot tell elements apart
constexpr double kMeetsLine = 1e-5;  // an edge this near the line meets it
constexpr double kInsideTol = 1e-7;  // face classification tolerance of the answer point

// What the stored direction says: the pick rule's direction (line, circle axis, plane normal,
// cylinder axis), or the face's outward normal at the point (hole positions).
enum class Sense { pick = 0, normal = 1 };

struct Found {
    int index = 0;
    double distance = 0;
    gp_Pnt point;
};

// Edges the view draws no line for (degenerated ones, seams of a closed surface) cannot have been
// picked.
bool unpickable(const TopoDS_Shape& element, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces) {
    if (element.ShapeType() != TopAbs_EDGE) return false;
    const TopoDS_Edge& edge = TopoDS::Edge(element);
    if (BRep_Tool::Degenerated(edge)) return true;
    const int at = edge_faces.FindIndex(edge);
    if (at == 0) return false;
    for (TopTools_ListIteratorOfListOfShape it(edge_faces(at)); it.More(); it.Next())
        if (BRep_Tool::IsClosed(edge, TopoDS::Face(it.Value()))) return true;
    return false;
}

gp_Dir plane_outward(const TopoDS_Face& face, const gp_Pln& plane) {
    gp_Dir normal = plane.Axis().Direction();
    if (!plane.Position().Direct()) normal.Reverse();
    if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
    return normal;
}

// The outward normal of the face at a point on it; none where the surface has no normal.
std::optional<gp_Dir> outward_at(const TopoDS_Face& face, const gp_Pnt& at) {
    BRepAdaptor_Surface surface(face, Standard_True);
    if (surface.GetType() == GeomAbs_Plane) return plane_outward(face, surface.Plane());
    ShapeAnalysis_Surface analysis(BRep_Tool::Surface(face));
    const gp_Pnt2d uv = analysis.ValueOfUV(at, 1e-7);
    BRepLProp_SLProps props(surface, uv.X(), uv.Y(), 1, 1e-9);
    if (!props.IsNormalDefined()) return std::nullopt;
    gp_Dir normal = props.Normal();
    if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
    return normal;
}

// The kinds the workbench stores a direction for: straight and circular edges, planar and
// cylindrical faces. A pick without a direction was of another kind.
bool has_stored_direction(const TopoDS_Shape& element) {
    if (element.ShapeType() == TopAbs_EDGE) {
        const GeomAbs_CurveType type = BRepAdaptor_Curve(TopoDS::Edge(element)).GetType();
        return type == GeomAbs_Line || type == GeomAbs_Circle;
    }
    if (element.ShapeType() == TopAbs_FACE) {
        const GeomAbs_SurfaceType type = BRepAdaptor_Surface(TopoDS::Face(element), Standard_False).GetType();
        return type == GeomAbs_Plane || type == GeomAbs_Cylinder;
    }
    return false;
}

// Whether the element, met at `at`, can be the one picked with that direction.
bool agrees(const TopoDS_Shape& element, const gp_Dir& d, Sense sense, const gp_Pnt& at) {
    if (element.ShapeType() == TopAbs_EDGE) {
        BRepAdaptor_Curve curve(TopoDS::Edge(element));
        if (curve.GetType() == GeomAbs_Line) return std::abs(d.Dot(curve.Line().Direction())) > kParallel;
        if (curve.GetType() == GeomAbs_Circle) return std::abs(d.Dot(curve.Circle().Axis().Direction())) > kParallel;
        return false;
    }
    if (element.ShapeType() != TopAbs_FACE) return true;
    const TopoDS_Face& face = TopoDS::Face(element);
    if (sense == Sense::normal) {
        const std::optional<gp_Dir> n = outward_at(face, at);
        return n && d.Dot(*n) > kParallel;
    }
    BRepAdaptor_Surface surface(face, Standard_True);
    if (surface.GetType() == GeomAbs_Plane) return d.Dot(plane_outward(face, surface.Plane())) > kParallel;
    if (surface.GetType() == GeomAbs_Cylinder)
        return std::abs(d.Dot(surface.Cylinder().Axis().Direction())) > kParallel;
    return false;
}

// Whether the element may stand for the pick in the move steps (the stored point no longer on it).
bool admissible(const TopoDS_Shape& element, const std::optional<gp_Dir>& d, Sense sense, const gp_Pnt& at) {
    if (d) return agrees(element, *d, sense, at);
    return !has_stored_direction(element);
}

// The best of the candidates by distance; none when the two best are different elements at the
// same distance.
std::optional<Found> unique_best(const std::vector<Found>& candidates) {
    const Found* best = nullptr;
    const Found* second = nullptr;
    for (const Found& c : candidates) {
        if (!best || c.distance < best->distance) {
            second = best;
            best = &c;
        } else if (!second || c.distance < second->distance) {
            second = &c;
        }
    }
    if (!best) return std::nullopt;
    if (second && second->index != best->index && second->distance - best->distance < kTie) return std::nullopt;
    return *best;
}

// Faces the line through p along d meets within reach, at a point inside the face.
std::vector<Found> faces_on_line(const TopoDS_Shape& shape, const TopTools_IndexedMapOfShape& faces, const gp_Pnt& p,
                                 const gp_Dir& d, Sense sense, double reach) {
    std::vector<Found> out;
    IntCurvesFace_ShapeIntersector meet;
    meet.Load(shape, 1e-7);
    meet.Perform(gp_Lin(p, d), -reach, reach);
    if (!meet.IsDone()) return out;
    for (int i = 1; i <= meet.NbPnt(); ++i) {
        if (meet.State(i) != TopAbs_IN) continue;
        const int index = faces.FindIndex(meet.Face(i));
        if (index == 0 || !agrees(faces(index), d, sense, meet.Pnt(i))) continue;
        out.push_back({index, std::abs(meet.WParameter(i)), meet.Pnt(i)});
    }
    return out;
}

// Edges of the right kind that the line through p along d meets within reach.
std::vector<Found> edges_on_line(const TopTools_IndexedMapOfShape& edges,
                                 const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces, const gp_Pnt& p,
                                 const gp_Dir& d, double reach) {
    std::vector<Found> out;
    const gp_Vec along(d);
    const TopoDS_Edge line = BRepBuilderAPI_MakeEdge(p.Translated(-reach * along), p.Translated(reach * along)).Edge();
    for (int i = 1; i <= edges.Extent(); ++i) {
        if (unpickable(edges(i), edge_faces) || !agrees(edges(i), d, Sense::pick, p)) continue;
        BRepExtrema_DistShapeShape measure(line, edges(i));
        if (!measure.IsDone() || measure.NbSolution() < 1 || measure.Value() > kMeetsLine) continue;
        std::optional<Found> nearest;
        for (int s = 1; s <= measure.NbSolution(); ++s) {
            const gp_Pnt q = measure.PointOnShape2(s);
            const double t = std::abs(gp_Vec(p, q).Dot(along));
            if (!nearest || t < nearest->distance) nearest = Found{i, t, q};
        }
        out.push_back(*nearest);
    }
    return out;
}

// A point inside the face near q: q itself when it lies inside, else one a little way from it
// towards the middle of the face's parameter range or around it.
std::optional<gp_Pnt> inside_face(const TopoDS_Face& face, const gp_Pnt& q) {
    ShapeAnalysis_Surface analysis(BRep_Tool::Surface(face));
    const gp_Pnt2d uv = analysis.ValueOfUV(q, 1e-7);
    BRepClass_FaceClassifier here(face, uv, kInsideTol);
    if (here.State() == TopAbs_IN) return q;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    const gp_Pnt2d middle((u0 + u1) / 2, (v0 + v1) / 2);
    BRepAdaptor_Surface surface(face, Standard_True);
    const double spans[2] = {u1 - u0, v1 - v0};
    for (double f : {0.002, 0.01, 0.05, 0.2, 0.5}) {
        std::vector<gp_Pnt2d> tries = {
            gp_Pnt2d(uv.X() + f * (middle.X() - uv.X()), uv.Y() + f * (middle.Y() - uv.Y()))};
        for (int k = 0; k < 8; ++k) {
            const double a = k * std::numbers::pi / 4;
            tries.emplace_back(uv.X() + f * spans[0] * std::cos(a), uv.Y() + f * spans[1] * std::sin(a));
        }
        for (const gp_Pnt2d& t : tries) {
            BRepClass_FaceClassifier at(face, t, kInsideTol);
            if (at.State() == TopAbs_IN) return surface.Value(t.X(), t.Y());
        }
    }
    return std::nullopt;
}

// A point of the edge near q, kept clear of its ends (where it would name its neighbours too).
gp_Pnt inside_edge(const TopoDS_Edge& edge, const gp_Pnt& q) {
    BRepAdaptor_Curve curve(edge);
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    gp_Pnt projected;
    double t = first;
    ShapeAnalysis_Curve().Project(curve, q, 1e-7, projected, t);
    const double margin = 0.05 * (last - first);
    return curve.Value(std::clamp(t, first + margin, last - margin));
}

// One body's elements of the kind looked for, with what the search needs of them, made once for
// every pick looked for on it.
struct Elements {
    TopoDS_Shape shape;
    TopAbs_ShapeEnum type = TopAbs_FACE;
    TopTools_IndexedMapOfShape map;
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    std::vector<Bnd_Box> boxes;

    Elements(const TopoDS_Shape& body, int kind) : shape(body) {
        type = kind == 0 ? TopAbs_EDGE : kind == 1 ? TopAbs_FACE : TopAbs_VERTEX;
        TopExp::MapShapes(shape, type, map);
        if (type == TopAbs_EDGE) TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edge_faces);
        boxes = widened_boxes(map);
    }
};

// The first element, in the body's order, of the right kind that the point lies on; the boxes
// leave out the elements that cannot be that near without measuring them.
std::optional<Found> lies_on(const Elements& e, const gp_Pnt& p, const std::optional<gp_Dir>& d, Sense sense) {
    const TopoDS_Vertex from = BRepBuilderAPI_MakeVertex(p).Vertex();
    for (int i = 1; i <= e.map.Extent(); ++i) {
        if (box_distance(e.boxes[static_cast<std::size_t>(i - 1)], p) > kOnIt) continue;
        if (unpickable(e.map(i), e.edge_faces)) continue;
        BRepExtrema_DistShapeShape measure(from, e.map(i));
        if (!measure.IsDone() || measure.NbSolution() < 1 || !(measure.Value() <= kOnIt)) continue;
        const Found c{i, measure.Value(), measure.PointOnShape2(1)};
        if (!d || agrees(e.map(i), *d, sense, c.point)) return c;
    }
    return std::nullopt;
}

int find_pick(const Elements& e, const double* point, const double* direction, int sense_flag, double radius,
              double* out) {
    const TopoDS_Shape& shape = e.shape;
    const TopTools_IndexedMapOfShape& elements = e.map;
    const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces = e.edge_faces;
    const TopAbs_ShapeEnum type = e.type;
    const Sense sense = type == TopAbs_FACE && sense_flag == 1 ? Sense::normal : Sense::pick;
    const gp_Pnt p = pnt(point);
    std::optional<gp_Dir> d;
    if (type != TopAbs_VERTEX && vec(direction).Magnitude() > 1e-9) d = dir(direction);
    const double reach = std::max(radius, kStillOn);

    // An element of the right kind that the point lies on ends the search at once (what a pick
    // is, most of the time). Otherwise one distance per element, kept for the first and the last
    // step.
    std::vector<Found> near;
    std::optional<Found> found = lies_on(e, p, d, sense);
    const TopoDS_Vertex from = BRepBuilderAPI_MakeVertex(p).Vertex();
    for (int i = 1; i <= elements.Extent() && !found; ++i) {
        if (unpickable(elements(i), edge_faces)) continue;
        BRepExtrema_DistShapeShape measure(from, elements(i));
        if (!measure.IsDone() || measure.NbSolution() < 1 || !(measure.Value() <= reach)) continue;
        const Found c{i, measure.Value(), measure.PointOnShape2(1)};
        if (c.distance <= kOnIt && (!d || agrees(elements(i), *d, sense, c.point))) found = c;
        near.push_back(c);
    }

    std::vector<Found> still_on;
    for (const Found& c : near)
        if (c.distance <= kStillOn && (!d || agrees(elements(c.index), *d, sense, c.point))) still_on.push_back(c);
    if (!found && !still_on.empty()) {
        found = unique_best(still_on);
        if (!found) return 0;
    }
    if (!found && d && type != TopAbs_VERTEX) {
        const std::vector<Found> met = type == TopAbs_FACE ? faces_on_line(shape, elements, p, *d, sense, radius)
                                                           : edges_on_line(elements, edge_faces, p, *d, radius);
        if (!met.empty()) {
            found = unique_best(met);
            if (!found) return 0;
        }
    }
    // A vertex carries nothing to tell it from its neighbours once it has moved; a hole's
    // position is a place, not an element, and moves only along its axis with its face.
    if (!found && type != TopAbs_VERTEX && sense != Sense::normal) {
        std::vector<Found> moved;
        for (const Found& c : near)
            if (c.distance < radius && admissible(elements(c.index), d, sense, c.point)) moved.push_back(c);
        found = unique_best(moved);
    }
    if (!found) return 0;

    const TopoDS_Shape& element = elements(found->index);
    gp_Pnt answer = found->point;
    if (type == TopAbs_FACE) {
        const std::optional<gp_Pnt> inside = inside_face(TopoDS::Face(element), found->point);
        if (!inside) return 0;
        answer = *inside;
    } else if (type == TopAbs_EDGE) {
        answer = inside_edge(TopoDS::Edge(element), found->point);
    } else {
        answer = BRep_Tool::Pnt(TopoDS::Vertex(element));
    }
    out[0] = answer.X();
    out[1] = answer.Y();
    out[2] = answer.Z();
    return 1;
}

}  // namespace

}  // namespace kernel

using namespace kernel;

extern "C" {

int px_find_pick(int id, int kind, const double* point, const double* direction, int sense, double radius,
                 double* out) {
    return guarded(0, [&] {
        if (!present(point) || !present(direction) || !present(out)) return 0;
        TopoDS_Shape shape;
        if (!get(id, shape)) return 0;
        return find_pick(Elements(shape, kind), point, direction, sense, radius, out);
    });
}

int px_find_picks(int id, int kind, int n, const double* points, const double* directions, int sense, double radius,
                  double* out, int* found) {
    return guarded(0, [&] {
        if (n <= 0) return 1;
        if (!present(points) || !present(directions) || !present(out) || !present(found)) return 0;
        std::fill(found, found + n, -1);
        TopoDS_Shape shape;
        if (!get(id, shape)) return 0;
        const Elements elements(shape, kind);
        for (int i = 0; i < n; ++i)
            found[i] = find_pick(elements, points + 3 * i, directions + 3 * i, sense, radius, out + 3 * i);
        return 1;
    });
}

}  // extern "C"
