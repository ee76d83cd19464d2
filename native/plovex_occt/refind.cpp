// Finding a picked edge, face or vertex of a changed body again from what was stored of it: a
// point on it and, for most picks, a direction (px_find_pick). The direction says what kind of
// element was picked: a straight edge along it or a circular edge about it, a planar face facing
// it or a cylinder about it (the pick rule), the face's normal where it was clicked for a face of
// any other surface (a form's, a loft's, a sweep's, a torus, sphere or cone, a fillet's blend, an
// imported free-form face), or, for a hole's positions, the face's normal at the point. An element
// that cannot be the one picked (another kind, another facing) is never taken, and two candidates
// that tie are taken for none: when nothing sound is left the answer is "lost", so that the
// caller can fail instead of working on another element.
//
// The search, in order: the element the stored point still lies on (within 0.5 mm); for a face,
// the face that the line through the point along the direction meets first, either way (a face
// moved along its normal); for an edge, an edge that line meets (a circle moved along its axis, a
// straight edge shortened along itself); then the nearest element within the search radius. At
// each step planes, cylinders and edges, which the direction names exactly, come before the other
// surfaces, which only face about the same way; those are never taken by the last step, since
// their normal at one point says too little to tell them from their neighbours far off. The
// answer is a point inside the element found, so that looking the element up by that point finds
// it and no neighbour that shares a boundary with it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>

#include "kernel.h"
#include "modelling.h"
#include "nearness.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

constexpr double kStillOn = 0.5;     // the stored point this near an element still lies on it
constexpr double kOnIt = 1e-4;       // nearer than this the point is on the element (picks are floats)
constexpr double kParallel = 0.999;  // |cos| of directions taken as parallel
constexpr double kTie = 1e-6;        // two distances this close cannot tell elements apart
constexpr double kMeetsLine = 1e-5;  // an edge this near the line meets it
constexpr double kInsideTol = 1e-7;  // face classification tolerance of the answer point
// The clicked normal of a face of another surface comes from the display mesh, good to a few
// degrees where its triangles are coarse. A face the stored point still lies on only has to face
// the same side within 60 degrees (which keeps out the far side of a thin wall and the neighbour
// across a crease); a face met along the line within about 25 degrees.
constexpr double kStillFacing = 0.5;
constexpr double kMetFacing = 0.9;

// What the stored direction says: the pick rule's direction (line, circle axis, plane normal,
// cylinder axis; the clicked normal for another surface), or the face's outward normal at the
// point (hole positions).
enum class Sense { pick = 0, normal = 1 };

using Found = Near;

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

// A face on a surface that is neither a plane nor a cylinder: its pick stores the clicked normal.
bool free_form(const TopoDS_Shape& element) {
    if (element.ShapeType() != TopAbs_FACE) return false;
    const GeomAbs_SurfaceType type = BRepAdaptor_Surface(TopoDS::Face(element), Standard_False).GetType();
    return type != GeomAbs_Plane && type != GeomAbs_Cylinder;
}

// The kinds whose direction names them exactly: straight and circular edges, planar and
// cylindrical faces. A pick without a direction was of another kind.
bool has_stored_direction(const TopoDS_Shape& element) {
    if (element.ShapeType() == TopAbs_EDGE) {
        const GeomAbs_CurveType type = BRepAdaptor_Curve(TopoDS::Edge(element)).GetType();
        return type == GeomAbs_Line || type == GeomAbs_Circle;
    }
    return element.ShapeType() == TopAbs_FACE && !free_form(element);
}

// Whether the element, met at `at`, can be the one picked with that direction; a face of another
// surface when its normal there is within `facing` (a cosine) of the direction.
bool agrees(const TopoDS_Shape& element, const gp_Dir& d, Sense sense, const gp_Pnt& at, double facing) {
    if (element.ShapeType() == TopAbs_EDGE) {
        BRepAdaptor_Curve curve(TopoDS::Edge(element));
        if (curve.GetType() == GeomAbs_Line) return std::abs(d.Dot(curve.Line().Direction())) > kParallel;
        if (curve.GetType() == GeomAbs_Circle) return std::abs(d.Dot(curve.Circle().Axis().Direction())) > kParallel;
        return false;
    }
    if (element.ShapeType() != TopAbs_FACE) return true;
    const TopoDS_Face& face = TopoDS::Face(element);
    if (sense == Sense::normal) {
        const std::optional<gp_Dir> n = outward_normal(face, at);
        return n && d.Dot(*n) > kParallel;
    }
    BRepAdaptor_Surface surface(face, Standard_True);
    if (surface.GetType() == GeomAbs_Plane) return d.Dot(plane_outward(face, surface.Plane())) > kParallel;
    if (surface.GetType() == GeomAbs_Cylinder)
        return std::abs(d.Dot(surface.Cylinder().Axis().Direction())) > kParallel;
    const std::optional<gp_Dir> n = outward_normal(face, at);
    return n && d.Dot(*n) > facing;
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

// What one step of the search decides: an element, a tie (the pick is lost), or nothing (the next
// step goes on).
struct Step {
    std::optional<Found> found;
    bool tied = false;
};

// The step's answer from the candidates that agree with the pick: with a direction, the best of
// the planes, cylinders and edges, or when none of them agrees, the best of the faces of other
// surfaces; without one, the best of them all.
Step best_agreeing(const std::vector<Found>& candidates, const TopTools_IndexedMapOfShape& elements, bool directed,
                   const std::function<bool(const Found&)>& agreeing) {
    std::vector<Found> exact, facing;
    for (const Found& c : candidates) {
        if (!agreeing(c)) continue;
        (directed && free_form(elements(c.index)) ? facing : exact).push_back(c);
    }
    for (const std::vector<Found>* group : {&exact, &facing}) {
        if (group->empty()) continue;
        const std::optional<Found> best = unique_best(*group);
        return {best, !best};
    }
    return {};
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

// The first element, in the body's order, of the right kind that the point lies on (a plane,
// cylinder or edge before a face of another surface); the boxes leave out the elements that
// cannot be that near without measuring them.
std::optional<Found> lies_on(const Elements& e, const gp_Pnt& p, const std::optional<gp_Dir>& d, Sense sense) {
    std::optional<Found> facing;
    for (int i = 1; i <= e.map.Extent(); ++i) {
        if (box_distance(e.boxes[static_cast<std::size_t>(i - 1)], p) > kOnIt) continue;
        if (unpickable(e.map(i), e.edge_faces)) continue;
        std::optional<Found> c = distance_within(e.map(i), p, kOnIt);
        if (!c) continue;
        c->index = i;
        if (d && !agrees(e.map(i), *d, sense, c->point, kStillFacing)) continue;
        if (!d || !free_form(e.map(i))) return c;
        if (!facing) facing = c;
    }
    return facing;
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
    auto agreeing = [&](double facing) {
        return [&, facing](const Found& c) { return !d || agrees(elements(c.index), *d, sense, c.point, facing); };
    };

    // An element of the right kind that the point lies on ends the search at once (what a pick
    // is, most of the time). Otherwise one distance per element, kept for the first and the last
    // step.
    std::optional<Found> found = lies_on(e, p, d, sense);
    std::vector<Found> near;
    for (int i = 1; i <= elements.Extent() && !found; ++i) {
        if (unpickable(elements(i), edge_faces)) continue;
        std::optional<Found> c = distance_within(elements(i), p, reach);
        if (!c) continue;
        c->index = i;
        near.push_back(*c);
    }

    if (!found) {
        std::vector<Found> still_on;
        for (const Found& c : near)
            if (c.distance <= kStillOn) still_on.push_back(c);
        const Step step = best_agreeing(still_on, elements, d.has_value(), agreeing(kStillFacing));
        if (step.tied) return 0;
        found = step.found;
    }
    if (!found && d && type == TopAbs_FACE) {
        const Step step = best_agreeing(faces_met(shape, elements, p, *d, radius), elements, true,
                                        agreeing(kMetFacing));
        if (step.tied) return 0;
        found = step.found;
    }
    if (!found && d && type == TopAbs_EDGE) {
        std::vector<Found> met;
        for (int i = 1; i <= elements.Extent(); ++i) {
            if (unpickable(elements(i), edge_faces) || !agrees(elements(i), *d, Sense::pick, p, kMetFacing)) continue;
            if (std::optional<Found> c = edge_met(elements(i), p, *d, radius, kMeetsLine)) {
                c->index = i;
                met.push_back(*c);
            }
        }
        if (!met.empty()) {
            found = unique_best(met);
            if (!found) return 0;
        }
    }
    // A vertex carries nothing to tell it from its neighbours once it has moved; a hole's
    // position is a place, not an element, and moves only along its axis with its face; nor does
    // one normal tell a face of another surface from its neighbours far off.
    if (!found && type != TopAbs_VERTEX && sense != Sense::normal) {
        std::vector<Found> moved;
        for (const Found& c : near) {
            const TopoDS_Shape& element = elements(c.index);
            const bool admissible = d ? !free_form(element) && agrees(element, *d, sense, c.point, kParallel)
                                      : !has_stored_direction(element);
            if (c.distance < radius && admissible) moved.push_back(c);
        }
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
