// Sketch profiles into shapes: the segment encoding read back into edges in a sketch plane
// (addSeg), chained into wires (px_wire_from_segs), bounded into planar faces with holes
// (px_face_from_loops), and 3-D points joined into a polyline (px_polyline3d).
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ElSLib.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeFix_Face.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <gp_Pln.hxx>

#include "kernel.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// The sketch plane's right-handed frame: main direction the normal, X the part of the x direction
// at right angles to it. Zero vectors and a parallel pair throw gp's construction errors.
gp_Ax3 plane_frame(const double* plane) { return gp_Ax3(pnt(plane), dir(plane + 6), dir(plane + 3)); }

// A whole number read from the encoding; anything that is not a small whole number reads as -1.
int whole(double v) {
    if (!(v >= 0.0) || v > 1e9) return -1;
    return static_cast<int>(v);
}

std::optional<TopoDS_Edge> spline_edge(const gp_Ax3& frame, const double* d, int n) {
    const int k = n / 2;
    const bool periodic = n >= 6 && std::hypot(d[0] - d[2 * k - 2], d[1] - d[2 * k - 1]) < 1e-9;
    const int count = periodic ? k - 1 : k;
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, count);
    for (int i = 0; i < count; ++i) {
        points->SetValue(i + 1, ElSLib::PlaneValue(d[2 * i], d[2 * i + 1], frame));
    }
    GeomAPI_Interpolate interpolate(points, periodic ? Standard_True : Standard_False, 1e-7);
    interpolate.Perform();
    if (!interpolate.IsDone()) {
        fail("spline interpolation failed");
        return std::nullopt;
    }
    return BRepBuilderAPI_MakeEdge(interpolate.Curve()).Edge();
}

std::optional<TopoDS_Edge> bezier_edge(const gp_Ax3& frame, const double* d, int n) {
    const int k = n / 2;
    if (n < 8 || (k - 1) % 3 != 0) {
        fail("bad spline poles");
        return std::nullopt;
    }
    const int pieces = (k - 1) / 3;
    TColgp_Array1OfPnt poles(1, k);
    for (int i = 0; i < k; ++i) poles.SetValue(i + 1, ElSLib::PlaneValue(d[2 * i], d[2 * i + 1], frame));
    TColStd_Array1OfReal knots(1, pieces + 1);
    TColStd_Array1OfInteger mults(1, pieces + 1);
    for (int i = 0; i <= pieces; ++i) {
        knots.SetValue(i + 1, i);
        mults.SetValue(i + 1, (i == 0 || i == pieces) ? 4 : 3);
    }
    Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(poles, knots, mults, 3);
    return BRepBuilderAPI_MakeEdge(curve).Edge();
}

// Reads one encoded segment at `pos` into the wire builder and moves `pos` past it whatever
// happens. False with the error text set when the segment fails or does not connect.
bool addSeg(BRepBuilderAPI_MakeWire& wire, const gp_Ax3& frame, const double*& pos) {
    const int code = whole(pos[0]);
    const int n = std::max(whole(pos[1]), 0);
    const double* d = pos + 2;
    pos += n + 2;
    auto P = [&](int i) { return ElSLib::PlaneValue(d[i], d[i + 1], frame); };

    std::optional<TopoDS_Edge> edge;
    switch (code) {
        case 0: {
            const gp_Pnt a = P(0), b = P(2);
            if (a.Distance(b) < 1e-9) return true;
            edge = BRepBuilderAPI_MakeEdge(a, b).Edge();
            break;
        }
        case 1: {
            GC_MakeArcOfCircle arc(P(0), P(4), P(2));
            edge = BRepBuilderAPI_MakeEdge(arc.Value()).Edge();
            break;
        }
        case 2: {
            const gp_Ax2 axis(P(0), frame.Direction(), frame.XDirection());
            edge = BRepBuilderAPI_MakeEdge(gp_Circ(axis, d[2])).Edge();
            break;
        }
        case 3: {
            const double r = d[2], r2 = d[3], rot = d[4];
            const bool swap = r2 > r;
            const double angle = swap ? rot + kHalfPi : rot;
            const gp_Vec major = gp_Vec(frame.XDirection()) * std::cos(angle) +
                                 gp_Vec(frame.YDirection()) * std::sin(angle);
            const gp_Ax2 axis(P(0), frame.Direction(), gp_Dir(major));
            edge = BRepBuilderAPI_MakeEdge(gp_Elips(axis, swap ? r2 : r, swap ? r : r2)).Edge();
            break;
        }
        case 4:
            edge = spline_edge(frame, d, n);
            if (!edge) return false;
            break;
        case 5:
            edge = bezier_edge(frame, d, n);
            if (!edge) return false;
            break;
        default: break;
    }
    if (edge) wire.Add(*edge);
    if (!wire.IsDone()) {
        fail("profile is not a connected chain");
        return false;
    }
    return true;
}

// Whether the loop is one whole circle or ellipse. Such a loop runs counter-clockwise about the
// sketch normal, so it bounds its inside as made, and its face is already what the repair would
// answer: the repair would find nothing to do and answer the face itself, at a cost that a hundred
// holes in one sketch feel, and so would the face builder's check that the wire bounds its inside.
bool whole_conic(const TopoDS_Wire& wire) {
    TopoDS_Iterator edges(wire);
    if (!edges.More()) return false;
    const TopoDS_Edge& edge = TopoDS::Edge(edges.Value());
    edges.Next();
    if (edges.More() || !BRep_Tool::IsClosed(edge)) return false;
    const GeomAbs_CurveType type = BRepAdaptor_Curve(edge).GetType();
    return type == GeomAbs_Circle || type == GeomAbs_Ellipse;
}

// The face bounded by a closed loop on the sketch plane, repaired; nothing when the face builder
// gives up.
std::optional<TopoDS_Face> loop_face(const gp_Ax3& frame, const TopoDS_Wire& wire) {
    const bool conic = whole_conic(wire);
    BRepBuilderAPI_MakeFace maker(gp_Pln(frame), wire, conic ? Standard_False : Standard_True);
    if (!maker.IsDone()) return std::nullopt;
    if (conic) return maker.Face();
    ShapeFix_Face fix(maker.Face());
    fix.Perform();
    return fix.Face();
}

// Whether every hole lies inside the outline, clear of its boundary and of every other hole, as
// told by boxes (conservatively) and one point of each hole. Then cutting the holes out leaves the
// outline's face with the holes' boundaries as inner wires, and the face is made that way without
// intersecting anything; otherwise the holes are cut out.
bool holes_clear(const TopoDS_Face& outline, const std::vector<TopoDS_Face>& holes) {
    constexpr double kGap = 1e-6;
    const auto box_of = [](const TopoDS_Shape& shape) {
        Bnd_Box box;
        BRepBndLib::Add(shape, box);
        box.Enlarge(kGap);
        return box;
    };
    std::vector<Bnd_Box> rim;
    for (TopExp_Explorer ex(outline, TopAbs_EDGE); ex.More(); ex.Next()) rim.push_back(box_of(ex.Current()));
    std::vector<Bnd_Box> boxes;
    for (const TopoDS_Face& hole : holes) boxes.push_back(box_of(hole));
    for (std::size_t i = 0; i < holes.size(); ++i) {
        for (const Bnd_Box& edge : rim)
            if (!boxes[i].IsOut(edge)) return false;
        for (std::size_t j = i + 1; j < holes.size(); ++j)
            if (!boxes[i].IsOut(boxes[j])) return false;
        TopExp_Explorer vertex(holes[i], TopAbs_VERTEX);
        if (!vertex.More()) return false;
        BRepClass_FaceClassifier where(outline, BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current())),
                                       Precision::Confusion());
        if (where.State() != TopAbs_IN) return false;
    }
    return true;
}

// The outline's face with each hole's boundary added reversed, as an inner wire. The holes' faces
// lie on the outline's plane with the same sense, so a hole's outer wire turned round bounds the
// hole from the outline's side; its edges get their curves on the outline's plane.
std::optional<TopoDS_Face> face_with_holes(const TopoDS_Face& outline, const std::vector<TopoDS_Face>& holes) {
    BRepBuilderAPI_MakeFace maker(outline);
    TopTools_ListOfShape edges;
    for (const TopoDS_Face& hole : holes) {
        const TopoDS_Wire wire = BRepTools::OuterWire(hole);
        maker.Add(TopoDS::Wire(wire.Reversed()));
        for (TopExp_Explorer ex(wire, TopAbs_EDGE); ex.More(); ex.Next()) edges.Append(ex.Current());
    }
    if (!maker.IsDone()) return std::nullopt;
    const TopoDS_Face face = maker.Face();
    BRepLib::BuildPCurveForEdgesOnPlane(edges, face);
    return face;
}

}  // namespace

}  // namespace kernel

using namespace kernel;

extern "C" {

int px_wire_from_segs(const double* plane, int n, const double* segs) {
    return guarded(0, [&] {
        if (!present(plane) || (n > 0 && !present(segs))) return 0;
        const gp_Ax3 frame = plane_frame(plane);
        BRepBuilderAPI_MakeWire wire;
        const double* pos = segs;
        for (int i = 0; i < n; ++i) {
            if (!addSeg(wire, frame, pos)) return 0;
        }
        if (!wire.IsDone()) {
            fail("path is not connected");
            return 0;
        }
        return put(wire.Wire());
    });
}

int px_face_from_loops(const double* plane, int loop_count, const int* seg_counts, const double* segs) {
    return guarded(0, [&] {
        if (!present(plane) || (loop_count > 0 && !present(seg_counts))) return 0;
        long total = 0;
        for (int l = 0; l < loop_count; ++l) total += std::max(seg_counts[l], 0);
        if (total > 0 && !present(segs)) return 0;
        const gp_Ax3 frame = plane_frame(plane);
        std::vector<TopoDS_Wire> loops;
        const double* pos = segs;
        for (int l = 0; l < loop_count; ++l) {
            BRepBuilderAPI_MakeWire wire;
            for (int i = 0; i < seg_counts[l]; ++i) {
                if (!addSeg(wire, frame, pos)) return 0;
            }
            if (!wire.IsDone() || !BRep_Tool::IsClosed(wire.Wire())) {
                fail("profile loop is not closed");
                return 0;
            }
            loops.push_back(wire.Wire());
        }
        if (loops.empty()) {
            fail("empty profile");
            return 0;
        }
        std::optional<TopoDS_Face> outline = loop_face(frame, loops.front());
        if (!outline) {
            fail("could not build face from profile");
            return 0;
        }
        std::vector<TopoDS_Face> hole_faces;
        for (std::size_t l = 1; l < loops.size(); ++l) {
            std::optional<TopoDS_Face> hole = loop_face(frame, loops[l]);
            if (hole) hole_faces.push_back(*hole);
        }
        if (!hole_faces.empty() && holes_clear(*outline, hole_faces)) {
            if (std::optional<TopoDS_Face> face = face_with_holes(*outline, hole_faces)) return put(*face);
        }
        // Otherwise every hole is cut out in one Boolean: the same result as cutting them one after
        // the other, without re-intersecting the growing face once per hole.
        TopTools_ListOfShape holes;
        for (const TopoDS_Face& hole : hole_faces) holes.Append(hole);
        TopoDS_Shape result = *outline;
        if (!holes.IsEmpty()) {
            TopTools_ListOfShape arguments;
            arguments.Append(result);
            BRepAlgoAPI_Cut cut;
            cut.SetArguments(arguments);
            cut.SetTools(holes);
            cut.Build();
            if (cut.HasErrors()) {
                fail("could not cut inner profile loop");
                return 0;
            }
            result = cut.Shape();
        }
        int faces = 0;
        TopoDS_Shape single;
        for (TopExp_Explorer ex(result, TopAbs_FACE); ex.More(); ex.Next(), ++faces) single = ex.Current();
        return put(faces == 1 ? single : result);
    });
}

int px_polyline3d(int n, const double* points) {
    return guarded(0, [&] {
        if (n > 0 && !present(points)) return 0;
        BRepBuilderAPI_MakePolygon polygon;
        for (int i = 0; i < n; ++i) polygon.Add(pnt(points + 3 * i));
        if (!polygon.IsDone()) {
            fail("path needs at least two different points");
            return 0;
        }
        return put(polygon.Wire());
    });
}

}  // extern "C"
