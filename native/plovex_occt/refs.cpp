// Finding edges, faces and vertices of a changed body again from a stored point (and direction):
// reference snapping (px_snap_ref), the reference geometry record of the nearest element
// (px_ref_geom) and the search for a planar face with a given outward normal (px_find_plane_face).
#include <optional>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include "kernel.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

// The reference geometry record's element types.
enum RefType { kOther = 0, kLine = 1, kCircle = 2, kPlane = 3, kAxis = 4, kVertex = 5 };

// The outcome of one distance measurement: how far the stored point is from an element and the
// point on the element where that distance is reached. snap_ref and find_plane_face return that
// point, and ref_geom builds its record around it.
struct Near {
    double distance;
    gp_Pnt point;  // on the element
};

// Minimum distance from the vertex to the element; counts only when done with a solution.
std::optional<Near> nearest(const TopoDS_Vertex& from, const TopoDS_Shape& element) {
    // The point is measured as a vertex so the general shape-to-shape distance applies the same
    // way to edges and faces. PointOnShape2 is the end on the element, because the element is the
    // second shape.
    BRepExtrema_DistShapeShape measure(from, element);
    if (!measure.IsDone() || measure.NbSolution() < 1) return std::nullopt;
    return Near{measure.Value(), measure.PointOnShape2(1)};
}

// A degenerated edge is collapsed to a point and has no usable curve. The first snap pass and
// ref_geom skip such edges, and keeps_direction rejects them.
bool degenerated(const TopoDS_Shape& element) {
    return element.ShapeType() == TopAbs_EDGE && BRep_Tool::Degenerated(TopoDS::Edge(element));
}

// The outward normal of a planar face: the surface's own normal (x × y of its frame, which is the
// frame's axis unless the frame is left-handed), reversed for a reversed face.
gp_Dir outward_normal(const TopoDS_Face& face, const gp_Pln& plane) {
    gp_Dir normal = plane.Axis().Direction();
    if (!plane.Position().Direct()) normal.Reverse();
    // A reversed face has its material on the other side of the surface, so its outward normal
    // points against the surface's normal.
    if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
    return normal;
}

// With a stored direction, only elements of a kind that keeps it count when a reference moves:
// lines and circles along it, planes facing it (sign counts), cylinders about it.
bool keeps_direction(const TopoDS_Shape& element, const gp_Dir& d) {
    if (element.ShapeType() == TopAbs_EDGE) {
        if (degenerated(element)) return false;
        BRepAdaptor_Curve curve(TopoDS::Edge(element));
        // 0.999 is the cosine of about 2.6 degrees. Lines and axes compare by absolute value,
        // since either sense names the same line, while planes compare signed so a face looking
        // the opposite way is not taken.
        if (curve.GetType() == GeomAbs_Line) return std::abs(d.Dot(curve.Line().Direction())) > 0.999;
        if (curve.GetType() == GeomAbs_Circle) return std::abs(d.Dot(curve.Circle().Axis().Direction())) > 0.999;
        return false;
    }
    // Anything that is not an edge is treated as a face, because snap_ref maps only edges and
    // faces.
    const TopoDS_Face& face = TopoDS::Face(element);
    BRepAdaptor_Surface surface(face, Standard_True);
    if (surface.GetType() == GeomAbs_Plane) return d.Dot(outward_normal(face, surface.Plane())) > 0.999;
    if (surface.GetType() == GeomAbs_Cylinder) return std::abs(d.Dot(surface.Cylinder().Axis().Direction())) > 0.999;
    return false;
}

void write3(double* out, const gp_XYZ& p) {
    out[0] = p.X();
    out[1] = p.Y();
    out[2] = p.Z();
}

// Projects p onto the axis line as location + d·((p − location)·d). For example, an axis through
// the origin along z with p = (3,4,5) gives (0,0,5).
gp_Pnt foot_on_axis(const gp_Ax1& axis, const gp_Pnt& p) {
    const gp_XYZ d = axis.Direction().XYZ();
    return gp_Pnt(axis.Location().XYZ() + d * (p.XYZ() - axis.Location().XYZ()).Dot(d));
}

int snap_ref(int id, int kind, const double* point, const double* direction, double* out, double radius) {
    TopoDS_Shape shape;
    if (!get(id, shape)) return 0;
    TopTools_IndexedMapOfShape elements;
    TopExp::MapShapes(shape, kind == 0 ? TopAbs_EDGE : TopAbs_FACE, elements);
    const gp_Vec stored_dir = vec(direction);
    std::optional<gp_Dir> d;
    if (stored_dir.Magnitude() > 1e-9) d = gp_Dir(stored_dir);
    // kind 0 maps edges and any other value maps faces. A direction shorter than 1e-9 counts as
    // none, so every element may then be taken in the second pass.
    const TopoDS_Vertex from = BRepBuilderAPI_MakeVertex(pnt(point)).Vertex();

    // The first pass ignores the direction. If any element still lies within 0.5 of the stored
    // point, the reference has not moved and the point is returned unchanged.
    for (int i = 1; i <= elements.Extent(); ++i) {
        if (degenerated(elements(i))) continue;
        std::optional<Near> near = nearest(from, elements(i));
        if (near && near->distance <= 0.5) {
            write3(out, pnt(point).XYZ());
            return 1;
        }
    }
    // The second pass looks for the element nearest the stored point that keeps the direction. The
    // answer is the point on that element, and an exact tie keeps the element found first.
    std::optional<Near> best;
    for (int i = 1; i <= elements.Extent(); ++i) {
        if (d && !keeps_direction(elements(i), *d)) continue;
        std::optional<Near> near = nearest(from, elements(i));
        // The negated less-than lets a NaN distance or radius admit nothing, and a radius of 0 or
        // below also admits nothing.
        if (!near || !(near->distance < radius)) continue;
        if (!best || near->distance < best->distance) best = near;
    }
    if (!best) return 0;
    write3(out, best->point.XYZ());
    return 1;
}

// Record layout: [0] type, [1..3] point, [4..6] direction, [7] radius, [8..10] curve start,
// [11..13] curve end. A curve that is neither a line nor a circle keeps type 0 (kOther) from the
// zeroed record and stores only the nearest point.
void edge_record(const TopoDS_Edge& edge, const gp_Pnt& near, double* out) {
    BRepAdaptor_Curve curve(edge);
    const gp_Pnt start = curve.Value(curve.FirstParameter());
    const gp_Pnt end = curve.Value(curve.LastParameter());
    write3(out + 8, start.XYZ());
    write3(out + 11, end.XYZ());
    switch (curve.GetType()) {
        case GeomAbs_Line:
            out[0] = kLine;
            write3(out + 1, start.XYZ());
            write3(out + 4, curve.Line().Direction().XYZ());
            break;
        case GeomAbs_Circle: {
            const gp_Circ circle = curve.Circle();
            out[0] = kCircle;
            write3(out + 1, circle.Location().XYZ());
            write3(out + 4, circle.Axis().Direction().XYZ());
            out[7] = circle.Radius();
            break;
        }
        default: write3(out + 1, near.XYZ()); break;
    }
}

void face_record(const TopoDS_Face& face, const gp_Pnt& near, double* out) {
    BRepAdaptor_Surface surface(face, Standard_True);
    // The nearest point is written first, and the cylinder and cone cases overwrite it with its
    // foot on the axis. A cone leaves [7] at zero, and any other surface stays kOther with only
    // the point set.
    write3(out + 1, near.XYZ());
    switch (surface.GetType()) {
        case GeomAbs_Plane:
            out[0] = kPlane;
            write3(out + 4, outward_normal(face, surface.Plane()).XYZ());
            break;
        case GeomAbs_Cylinder: {
            const gp_Ax1 axis = surface.Cylinder().Axis();
            out[0] = kAxis;
            write3(out + 1, foot_on_axis(axis, near).XYZ());
            write3(out + 4, axis.Direction().XYZ());
            out[7] = surface.Cylinder().Radius();
            break;
        }
        case GeomAbs_Cone: {
            const gp_Ax1 axis = surface.Cone().Axis();
            out[0] = kAxis;
            write3(out + 1, foot_on_axis(axis, near).XYZ());
            write3(out + 4, axis.Direction().XYZ());
            break;
        }
        default: break;
    }
}

int ref_geom(int id, int kind, const double* point, double* out) {
    TopoDS_Shape shape;
    if (!get(id, shape)) return 0;
    // Kinds 0, 1 and 2 select edges, faces and vertices. Any other kind fails before anything is
    // measured.
    const TopAbs_ShapeEnum type = kind == 0   ? TopAbs_EDGE
                                  : kind == 1 ? TopAbs_FACE
                                  : kind == 2 ? TopAbs_VERTEX
                                              : TopAbs_SHAPE;
    if (type == TopAbs_SHAPE) return 0;
    TopTools_IndexedMapOfShape elements;
    TopExp::MapShapes(shape, type, elements);
    const gp_Pnt p = pnt(point);
    const TopoDS_Vertex from = BRepBuilderAPI_MakeVertex(p).Vertex();

    // The search has no distance cap, so the sentinel only marks that nothing has been measured
    // yet. A strict less-than keeps the earlier element on a tie.
    double best = 1e100;
    int found = 0;
    gp_Pnt found_point;
    for (int i = 1; i <= elements.Extent(); ++i) {
        if (type == TopAbs_VERTEX) {
            const gp_Pnt q = BRep_Tool::Pnt(TopoDS::Vertex(elements(i)));
            if (p.Distance(q) < best) {
                best = p.Distance(q);
                found = i;
                found_point = q;
            }
            continue;
        }
        if (degenerated(elements(i))) continue;
        std::optional<Near> near = nearest(from, elements(i));
        if (near && near->distance < best) {
            best = near->distance;
            found = i;
            found_point = near->point;
        }
    }
    // found is a 1-based map index. It stays 0 when the body has no element of that kind or when
    // every measurement failed.
    if (!found) return 0;

    // The record is built locally and copied whole, so out always receives all 14 values. Fields a
    // kind does not use are zero, such as a face's curve ends or a vertex's direction.
    double record[14] = {};
    write3(record + 1, found_point.XYZ());
    if (type == TopAbs_EDGE) {
        edge_record(TopoDS::Edge(elements(found)), found_point, record);
    } else if (type == TopAbs_FACE) {
        face_record(TopoDS::Face(elements(found)), found_point, record);
    } else {
        record[0] = kVertex;
    }
    std::copy(record, record + 14, out);
    return 1;
}

int find_plane_face(int id, const double* point, const double* normal, double* out) {
    TopoDS_Shape shape;
    // Unlike the other lookups, this one returns 0 for success and -1 for failure.
    if (!get(id, shape)) return -1;
    const gp_Dir wanted = dir(normal);
    const TopoDS_Vertex from = BRepBuilderAPI_MakeVertex(pnt(point)).Vertex();
    double best = 1e300;
    gp_Pnt best_point;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        BRepAdaptor_Surface surface(face, Standard_True);
        if (surface.GetType() != GeomAbs_Plane) continue;
        // 0.9999 is the cosine of about 0.8 degrees. The comparison is signed, so a plane facing
        // the opposite way is never taken.
        if (wanted.Dot(outward_normal(face, surface.Plane())) < 0.9999) continue;
        std::optional<Near> near = nearest(from, face);
        if (near && near->distance < best) {
            best = near->distance;
            best_point = near->point;
        }
    }
    // best is still the sentinel when no planar face faced the wanted normal or no distance was
    // measured. The negated form also treats a NaN distance as not found.
    if (!(best <= 1e299)) return -1;
    write3(out, best_point.XYZ());
    return 0;
}

}  // namespace

}  // namespace kernel

using namespace kernel;

extern "C" {

int px_snap_ref(int id, int kind, const double* point, const double* direction, double* out, double radius) {
    return guarded(0, [&] {
        // A direction buffer is required even though an all-zero direction means none. The
        // returned value is 1 when a point was written to out.
        if (!present(point) || !present(direction) || !present(out)) return 0;
        return snap_ref(id, kind, point, direction, out, radius);
    });
}

int px_ref_geom(int id, int kind, const double* point, double* out) {
    return guarded(0, [&] {
        if (!present(point) || !present(out)) return 0;
        return ref_geom(id, kind, point, out);
    });
}

int px_find_plane_face(int id, const double* point, const double* normal, double* out) {
    // The guard's failure value is -1, matching find_plane_face's own convention.
    return guarded(-1, [&] {
        if (!present(point) || !present(normal) || !present(out)) return -1;
        return find_plane_face(id, point, normal, out);
    });
}

}  // extern "C"
