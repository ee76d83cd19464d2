// The form-surface registry: lookup by surface identity (also through trimmed and offset
// wrappers), first record kept, oldest-first eviction at capacity, emptying it, the box of form bodies, and the
// crease flag an edge on a border span reads, and the angle up to which two form faces meet in a
// seam.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include "form_registry.h"
#include "kernel.h"
#include "kernel_helpers.h"

namespace {

// A face that keeps exactly the surface it is given (the face maker would unwrap trimmed ones).
TopoDS_Face face_on(const Handle(Geom_Surface) & surface) {
    TopoDS_Face face;
    BRep_Builder().MakeFace(face, surface, 1e-7);
    return face;
}

Handle(Geom_Surface) plane() { return new Geom_Plane(gp::Origin(), gp::DZ()); }

// One bicubic patch bulging upward to z = 0.75 in its middle, over the unit square scaled by 10.
Handle(Geom_BSplineSurface) dome() {
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            const bool inner = (i == 2 || i == 3) && (j == 2 || j == 3);
            poles.SetValue(i, j, gp_Pnt((i - 1) * 10.0 / 3, (j - 1) * 10.0 / 3, inner ? 4.0 / 3 : 0));
        }
    }
    TColStd_Array1OfReal knots(1, 2);
    TColStd_Array1OfInteger mults(1, 2);
    knots.SetValue(1, 0);
    knots.SetValue(2, 1);
    mults.SetValue(1, 4);
    mults.SetValue(2, 4);
    return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
}

}  // namespace

TEST(occtForm, LookupByIdentityThroughWrappers) {
    kernel::FormRegistry registry;
    const Handle(Geom_Surface) base = plane();
    const std::vector<std::uint8_t> flags = {1, 0, 0, 1};
    registry.add(base, {1, 1, flags});
    registry.add(base, {7, 7, {}});  // already there: the first record stays

    kernel::FormInfo info;
    ASSERT_TRUE(registry.find(face_on(base), &info));
    EXPECT_EQ(info.nu, 1);
    EXPECT_EQ(info.crease, flags);
    EXPECT_FALSE(registry.find(face_on(plane()), nullptr));  // an equal surface is another surface

    // Wrappers: a trimmed surface over an offset surface. Their constructors copy the surface
    // they wrap (and fold repeated wrappers into one), so the innermost copy is registered.
    const Handle(Geom_Surface)
        outer = new Geom_RectangularTrimmedSurface(new Geom_OffsetSurface(plane(), 0.5), -5.0, 5.0, -5.0, 5.0);
    std::vector<Handle(Geom_Surface)> chain = {outer};  // outermost first
    while (true) {
        Handle(Geom_Surface) inner;
        if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(chain.back())) inner = t->BasisSurface();
        if (auto o = Handle(Geom_OffsetSurface)::DownCast(chain.back())) inner = o->BasisSurface();
        if (inner.IsNull()) break;
        chain.push_back(inner);
    }
    ASSERT_GE(chain.size(), 3u);
    ASSERT_LE(chain.size(), 4u);  // within the four lookups the registry makes
    kernel::FormRegistry wrapped;
    wrapped.add(chain.back(), {2, 2, {}});
    for (const Handle(Geom_Surface) & s : chain) EXPECT_TRUE(wrapped.find(face_on(s), &info));
    EXPECT_EQ(info.nu, 2);
    EXPECT_FALSE(wrapped.find(face_on(plane()), nullptr));
}

TEST(occtForm, OldestSurfaceIsDroppedPastTheCapacity) {
    kernel::FormRegistry registry;
    std::vector<Handle(Geom_Surface)> surfaces;
    for (std::size_t i = 0; i <= kernel::FormRegistry::kCapacity; ++i) {
        surfaces.push_back(plane());
        registry.add(surfaces.back(), {1, 1, {}});
    }
    EXPECT_EQ(registry.size(), kernel::FormRegistry::kCapacity);
    EXPECT_FALSE(registry.find(face_on(surfaces[0]), nullptr));
    EXPECT_TRUE(registry.find(face_on(surfaces[1]), nullptr));
    EXPECT_TRUE(registry.find(face_on(surfaces.back()), nullptr));
}

TEST(occtForm, RegistryKeepsItsSurfacesAlive) {
    kernel::FormRegistry registry(2);
    Handle(Geom_Surface) s = plane();
    const Geom_Surface* raw = s.get();
    registry.add(s, {1, 1, {}});
    s.Nullify();
    EXPECT_EQ(raw->GetRefCount(), 1);  // only the registry holds it now
}

TEST(occtForm, ClearingLetsGoOfEverySurface) {
    kernel::FormRegistry registry(4);
    const Handle(Geom_Surface) kept = plane(), other = dome();
    registry.add(kept, {1, 1, {}});
    registry.add(other, {1, 1, {}});
    registry.clear();
    EXPECT_TRUE(registry.empty());
    EXPECT_FALSE(registry.find(face_on(kept), nullptr));
    EXPECT_EQ(kept->GetRefCount(), 1);  // the registry's hold is gone
    EXPECT_EQ(other->GetRefCount(), 1);
    // Recorded afresh, a surface gets its new record, not the one from before the clearing.
    registry.add(kept, {3, 2, {}});
    kernel::FormInfo info;
    ASSERT_TRUE(registry.find(face_on(kept), &info));
    EXPECT_EQ(info.nu, 3);
}

// The size of a free-form body is the extent of its surfaces, never of their control points (the
// dome's inner poles stand 4/3 high, its top 0.75) nor of a mesh: the same whether or not the
// surface is a registered form surface, and wherever the body lies.
TEST(occtForm, BoxOfAFormBodyIsItsSurfacesExtent) {
    const Handle(Geom_BSplineSurface) surface = dome();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(surface, 1e-7).Face();
    const std::uint8_t flags[4] = {0, 0, 0, 0};
    for (const bool registered : {false, true}) {
        if (registered) kernel::formRegister(surface, 1, 1, flags);
        ASSERT_EQ(kernel::hasFormFaces(face), registered);
        for (const double shift : {0.0, 250.0}) {
            gp_Trsf move;
            move.SetTranslation(gp_Vec(shift, -shift, shift));
            kt::Id id = kernel::put(BRepBuilderAPI_Transform(face, move, false).Shape());
            double out[6];
            ASSERT_EQ(px_bbox(id, out), 1);
            const double want[6] = {shift, -shift, shift, 10 + shift, 10 - shift, 0.75 + shift};
            for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[i], want[i], 1e-6) << registered << " " << shift << " " << i;
        }
    }
    // The registered face itself was never meshed.
    TopLoc_Location location;
    EXPECT_TRUE(BRep_Tool::Triangulation(face, location).IsNull());
}

// Which border-span flag an edge reads: its parameter curve's middle names the side and the span.
// Each row's curve reads exactly the one flag named, never a neighbour's.
TEST(occtForm, CreaseSideReadsTheFlagOfTheEdgesSpan) {
    struct Row {
        const char* name;
        gp_Pnt2d from;
        gp_Dir2d along;
        int flag;  // -1: not on the border
    };
    const Row rows[] = {
        {"u = 0, v span 2", {0, 2}, {0, 1}, 2},         {"u = nu, v span 0", {2, 0}, {0, 1}, 3},
        {"v = 0, u span 1", {1, 0}, {1, 0}, 7},         {"v = nv, u span 1", {1, 3}, {1, 0}, 9},
        {"inside the surface", {0.5, 0.5}, {1, 0}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Handle(Geom2d_Curve) curve = new Geom2d_Line(row.from, row.along);
        for (int set = 0; set < 10; ++set) {
            kernel::FormInfo info{2, 3, std::vector<std::uint8_t>(10, 0)};
            info.crease[static_cast<std::size_t>(set)] = 1;
            EXPECT_EQ(kernel::formCreaseSide(info, curve, 0, 1), set == row.flag) << "flag " << set;
        }
    }
    const kernel::FormInfo short_flags{2, 3, std::vector<std::uint8_t>(9, 1)};
    EXPECT_FALSE(kernel::formCreaseSide(short_flags, new Geom2d_Line(gp_Pnt2d(0, 2), gp_Dir2d(0, 1)), 0, 1));
}

namespace {

// A bicubic patch over x0..x0+10, y 0..10 with z = (x - x0)·(a + b·y): bilinear, so its poles are
// its values at thirds. Along x = x0 its normal leans by atan(a + b·y) from +z.
Handle(Geom_BSplineSurface) leaning(double x0, double a, double b) {
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const double dx = 10.0 * i / 3, y = 10.0 * j / 3;
            poles.SetValue(i + 1, j + 1, gp_Pnt(x0 + dx, y, dx * (a + b * y)));
        }
    TColStd_Array1OfReal knots(1, 2);
    TColStd_Array1OfInteger mults(1, 2);
    knots.SetValue(1, 0);
    knots.SetValue(2, 1);
    mults.SetValue(1, 4);
    mults.SetValue(2, 4);
    return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
}

}  // namespace

// Two form faces sewn along x = 10: the edge is a seam while their normals stay within 5° at the
// four samples along it (y = 1, 3.5, 6.5 and 9), and not once one sample reaches 6°. A plain face
// beside a form face never makes a seam.
TEST(occtForm, SeamsHoldUpToFiveDegreesAtEverySample) {
    const double deg = M_PI / 180;
    // slope along the edge: tan 6° at y = 9, 0.07 (about 4°) at y = 6.5, less before
    const double b6 = (std::tan(6 * deg) - 0.07) / 2.5, a6 = std::tan(6 * deg) - 9 * b6;
    struct Case {
        const char* name;
        double a, b;
        bool registered;
        bool seam;
    };
    const Case cases[] = {
        {"4 degrees all along", std::tan(4 * deg), 0, true, true},
        {"6 degrees at the last sample", a6, b6, true, false},
        {"a plain face beside a form face at 4 degrees", std::tan(4 * deg), 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Handle(Geom_BSplineSurface) flat = leaning(0, 0, 0), lean = leaning(10, c.a, c.b);
        const std::uint8_t flags[4] = {0, 0, 0, 0};
        kernel::formRegister(flat, 1, 1, flags);
        if (c.registered) kernel::formRegister(lean, 1, 1, flags);
        BRepBuilderAPI_Sewing sewing(1e-6);
        sewing.Add(BRepBuilderAPI_MakeFace(flat, 1e-7).Face());
        sewing.Add(BRepBuilderAPI_MakeFace(lean, 1e-7).Face());
        sewing.Perform();
        const TopoDS_Shape sewn = sewing.SewedShape();
        TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
        TopExp::MapShapesAndAncestors(sewn, TopAbs_EDGE, TopAbs_FACE, edge_faces);
        int shared = 0, seams = 0;
        for (int i = 1; i <= edge_faces.Extent(); ++i) {
            if (edge_faces(i).Extent() != 2) continue;
            ++shared;
            TopoDS_Face f1, f2;
            seams += kernel::formSeamFaces(TopoDS::Edge(edge_faces.FindKey(i)), edge_faces, f1, f2);
        }
        ASSERT_EQ(shared, 1);
        EXPECT_EQ(seams, c.seam ? 1 : 0);
    }
}
