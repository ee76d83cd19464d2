// New bodies from whole bodies or faces, without a profile: thickening a surface body or one face,
// offsetting every face, keeping the part of a body on one side of a plane, sewing surfaces into
// solids, moving or mirroring a copy by a placement matrix, and gathering bodies in a compound.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include "form_registry.h"
#include "kernel.h"
#include "modelling.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

constexpr std::string_view kThickenSurfaceFailed = "thicken failed (surface too curved for that thickness?)";
constexpr std::string_view kThickenFailed = "thicken failed";
constexpr std::string_view kOffsetFailed = "offset failed";
constexpr std::string_view kSplitFailed = "split failed";
constexpr std::string_view kStitchFailed = "stitch failed";
constexpr std::string_view kNotRigid = "transform: the matrix is not a rigid motion or a mirror";

// How far the linear part of a placement matrix may stray from orthonormal (entry by entry of
// RᵀR − I): loose enough for matrices composed in doubles, far tighter than any wanted scale.
constexpr double kRigidTolerance = 1e-6;

int thicken(int id, double thickness) {
    if (!finite({thickness})) return 0;
    TopoDS_Shape body;
    if (!get(id, body)) return 0;
    BRepOffset_MakeOffset maker;
    maker.Initialize(body, thickness, 1e-6, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Intersection,
                     Standard_True, Standard_False);
    maker.MakeOffsetShape(job_range());
    if (!maker.IsDone()) {
        fail(kThickenSurfaceFailed);
        return 0;
    }
    TopoDS_Shape result = maker.Shape();
    if (signed_volume(result) < 0) result.Reverse();
    return put(result);
}

int thicken_face(int id, const double* point, bool orient, double thickness) {
    if (!finite(point, 3) || !finite({thickness})) return 0;
    TopoDS_Shape body;
    if (!get(id, body)) return 0;
    TopTools_ListOfShape faces;
    if (!pick(body, TopAbs_FACE, 1, point, faces)) return 0;
    BRepOffsetAPI_MakeThickSolid maker;
    maker.MakeThickSolidBySimple(faces.First(), thickness);
    maker.Build(job_range());
    if (!maker.IsDone()) {
        fail(kThickenFailed);
        return 0;
    }
    TopoDS_Shape result = maker.Shape();
    if (orient && signed_volume(result) < 0) result.Reverse();
    return put(result);
}

int offset_body(int id, double distance) {
    if (!finite({distance})) return 0;
    TopoDS_Shape body;
    if (!get(id, body)) return 0;
    BRepOffsetAPI_MakeOffsetShape maker;
    maker.PerformByJoin(body, distance, 0.001, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Arc,
                        Standard_False, job_range());
    if (!maker.IsDone()) {
        fail(kOffsetFailed);
        return 0;
    }
    // the rounded joins come out in an order of memory addresses
    return put(in_fixed_order(maker.Shape()));
}

// Keeps the side of the plane the normal points into. The cutting slab is sized from the body's
// box as seen in the plane's own frame, so it covers the whole body on that side wherever on the
// plane its point lies.
int halfspace(int id, const double* point, const double* normal) {
    if (!finite(point, 3) || !finite(normal, 3)) return 0;
    TopoDS_Shape body;
    if (!get(id, body)) return 0;
    Bnd_Box box;
    BRepBndLib::Add(body, box, Standard_True);
    const gp_Pln plane(pnt(point), dir(normal));
    const gp_Ax3& frame = plane.Position();
    const gp_XYZ o = frame.Location().XYZ();
    const gp_XYZ x = frame.XDirection().XYZ(), y = frame.YDirection().XYZ(), n = frame.Direction().XYZ();

    // An empty box leaves a 20 mm square centred on the point, 10 mm deep.
    double u0 = -10, u1 = 10, v0 = -10, v1 = 10, depth = 10;
    if (!box.IsVoid()) {
        double lo[3], hi[3];
        box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
        const double margin = std::sqrt(box.SquareExtent()) + 10;
        double w1 = 0;
        u0 = v0 = std::numeric_limits<double>::max();
        u1 = v1 = std::numeric_limits<double>::lowest();
        for (int corner = 0; corner < 8; ++corner) {
            const gp_XYZ c(corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1], corner & 4 ? hi[2] : lo[2]);
            const gp_XYZ d = c - o;
            u0 = std::min(u0, d.Dot(x));
            u1 = std::max(u1, d.Dot(x));
            v0 = std::min(v0, d.Dot(y));
            v1 = std::max(v1, d.Dot(y));
            w1 = std::max(w1, d.Dot(n));
        }
        u0 -= margin;
        v0 -= margin;
        u1 += margin;
        v1 += margin;
        depth = w1 + margin;
    }
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(plane, u0, u1, v0, v1).Face();
    const TopoDS_Shape slab = BRepPrimAPI_MakePrism(face, gp_Vec(n) * depth, Standard_False, Standard_True).Shape();
    const std::optional<TopoDS_Shape> kept = common(body, slab);
    if (!kept) {
        fail(kSplitFailed);
        return 0;
    }
    return put(*kept);
}

int sew(int count, const int* ids, double tolerance) {
    if ((count > 0 && !present(ids)) || !finite({tolerance})) return 0;
    TopTools_ListOfShape shapes;
    for (int i = 0; i < count; ++i) {
        TopoDS_Shape shape;
        if (!get(ids[i], shape)) return 0;
        shapes.Append(shape);
    }
    return sew_shapes(shapes, tolerance, signed_volume);
}

// A placement matrix whose linear part is orthonormal: a rotation, or one combined with a mirror.
// OpenCASCADE would take anything else apart into a scale and a nearby rotation without a word.
bool rigid_or_mirror(const double* m) {
    for (int i = 0; i < 12; ++i) {
        if (!std::isfinite(m[i])) return false;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = i; j < 3; ++j) {
            const double dot = m[i] * m[j] + m[4 + i] * m[4 + j] + m[8 + i] * m[8 + j];
            if (std::abs(dot - (i == j ? 1.0 : 0.0)) > kRigidTolerance) return false;
        }
    }
    return true;
}

// The copy's faces on copied form surfaces get the records of the surfaces they were copied from,
// so that moved, mirrored and patterned form bodies keep their smooth seams and tight box. The
// grid's parameters are kept by the copy, so the record holds for it unchanged.
void keep_form_faces(const TopoDS_Shape& body, BRepBuilderAPI_Transform& transformer) {
    if (!hasFormFaces(body)) return;
    for (TopExp_Explorer ex(body, TopAbs_FACE); ex.More(); ex.Next()) {
        FormInfo info;
        if (!formSurface(TopoDS::Face(ex.Current()), &info)) continue;
        const TopoDS_Shape& copy = transformer.ModifiedShape(ex.Current());
        if (copy.IsNull() || copy.ShapeType() != TopAbs_FACE) continue;
        TopLoc_Location location;
        form_registry().add(BRep_Tool::Surface(TopoDS::Face(copy), location), std::move(info));
    }
}

int transform(int id, const double* m) {
    if (!present(m)) return 0;
    TopoDS_Shape body;
    if (!get(id, body)) return 0;
    if (!rigid_or_mirror(m)) {
        fail(kNotRigid);
        return 0;
    }
    gp_Trsf trsf;
    trsf.SetValues(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
    BRepBuilderAPI_Transform transformer(body, trsf, Standard_True);
    keep_form_faces(body, transformer);
    return put(transformer.Shape());
}

int compound(int count, const int* ids) {
    if (count > 0 && !present(ids)) return 0;
    BRep_Builder builder;
    TopoDS_Compound result;
    builder.MakeCompound(result);
    for (int i = 0; i < count; ++i) {
        TopoDS_Shape shape;
        if (!get(ids[i], shape)) return 0;
        builder.Add(result, shape);
    }
    return put(result);
}

}  // namespace

int sew_shapes(const TopTools_ListOfShape& shapes, double tolerance, const SignedVolume& volume) {
    if (!finite({tolerance})) return 0;
    BRepBuilderAPI_Sewing sewing(tolerance, Standard_True, Standard_True, Standard_True, Standard_False);
    for (const TopoDS_Shape& shape : shapes) sewing.Add(shape);
    sewing.Perform(job_range());
    // A stopped sewing answers what it had sewn so far, which is no result.
    if (job_stopped()) {
        fail(kStopped);
        return 0;
    }
    const TopoDS_Shape sewn = sewing.SewedShape();
    if (sewn.IsNull()) {
        fail(kStitchFailed);
        return 0;
    }
    BRep_Builder builder;
    TopoDS_Compound pieces;
    builder.MakeCompound(pieces);
    int found = 0;
    for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next(), ++found) {
        const TopoDS_Shell& shell = TopoDS::Shell(ex.Current());
        if (!BRep_Tool::IsClosed(shell)) {
            builder.Add(pieces, shell);
            continue;
        }
        BRepBuilderAPI_MakeSolid maker(shell);
        if (!maker.IsDone()) {
            builder.Add(pieces, shell);
            continue;
        }
        ShapeFix_Solid fix(maker.Solid());
        fix.Perform(Message_ProgressRange());
        TopoDS_Shape solid = fix.Solid();
        if (volume(solid) < 0) solid.Reverse();
        builder.Add(pieces, solid);
    }
    for (TopExp_Explorer ex(sewn, TopAbs_FACE, TopAbs_SHELL); ex.More(); ex.Next(), ++found) {
        builder.Add(pieces, ex.Current());
    }
    if (found == 1) return put(TopoDS_Iterator(pieces, Standard_True, Standard_True).Value());
    return put(pieces);
}

}  // namespace kernel

using namespace kernel;

extern "C" {

int px_thicken(int id, double thickness) {
    return guarded(0, [&] { return thicken(id, thickness); });
}

int px_thicken_face(int id, const double* point, int orient, double thickness) {
    return guarded(0, [&] { return thicken_face(id, point, orient != 0, thickness); });
}

int px_offset_body(int id, double distance) {
    return guarded(0, [&] { return offset_body(id, distance); });
}

int px_halfspace(int id, const double* point, const double* normal) {
    return guarded(0, [&] { return halfspace(id, point, normal); });
}

int px_sew(int count, const int* ids, double tolerance) {
    return guarded(0, [&] { return sew(count, ids, tolerance); });
}

int px_transform(int id, const double* matrix) {
    return guarded(0, [&] { return transform(id, matrix); });
}

int px_compound(int count, const int* ids) {
    return guarded(0, [&] { return compound(count, ids); });
}

}  // extern "C"
