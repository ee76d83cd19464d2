// px_bspline_grids on its own: refused arguments with their texts, the compound freed whatever
// happens, the knots of a regular row merged down to single knots, every face running through the
// Bezier net it was made from, and moved or mirrored copies of form bodies that keep their form
// faces and smooth seams.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt.hxx>
#include <gp_XYZ.hxx>

#include "cages.h"
#include "form/to_brep.h"
#include "form_registry.h"
#include "kernel.h"
#include "plovex_occt.h"

namespace {

// The flattened arguments of one flat net of nu x nv cells over [0, nu] x [0, nv] · 10 mm.
struct Args {
    std::vector<std::int32_t> sizes;
    std::vector<double> poles;
    std::vector<std::uint8_t> flags;
};

Args flat(int nu, int nv) {
    Args a{{nu, nv}, {}, std::vector<std::uint8_t>(static_cast<std::size_t>(2 * (nu + nv)), 1)};
    for (int u = 0; u <= 3 * nu; ++u)
        for (int v = 0; v <= 3 * nv; ++v) a.poles.insert(a.poles.end(), {u * 10.0 / 3, v * 10.0 / 3, 0});
    return a;
}

TEST(FormGrids, RefusedArgumentsSayWhy) {
    const Args ok = flat(1, 1);
    Args zero = ok;
    zero.sizes = {0, 1};
    Args nan = ok;
    nan.poles[7] = NAN;
    struct Case {
        int count;
        const Args* a;
        double tol;
        std::string error;
    };
    const std::vector<Case> cases = {
        {0, &ok, 1e-6, "form has no faces"},
        {1, &zero, 1e-6, "form grid size must be at least 1 x 1"},
        {1, &nan, 1e-6, "form poles must be finite"},
        {1, &ok, 0, "form tolerance must be a positive finite number"},
        {1, &ok, INFINITY, "form tolerance must be a positive finite number"},
    };
    const std::size_t before = kernel::registry().size();
    for (const Case& c : cases) {
        EXPECT_EQ(px_bspline_grids(c.count, c.a->sizes.data(), c.a->poles.data(), c.a->flags.data(), c.tol), 0);
        EXPECT_EQ(std::string(px_last_error()), c.error);
    }
    const int id = px_bspline_grids(1, ok.sizes.data(), ok.poles.data(), ok.flags.data(), 1e-6);
    ASSERT_NE(id, 0) << px_last_error();
    // Only the answer stays registered: the compound the faces were sewn from is gone.
    EXPECT_EQ(kernel::registry().size(), before + 1);
    px_free(id);
}

TEST(FormGrids, ARegularRowEndsWithSingleInteriorKnots) {
    // A torus row: every patch of a regular cage is a span of one uniform bicubic B-spline.
    const auto torus = ft::torus(8, 4, 60, 15);
    const auto grids = form::cage_grids(torus.verts, torus.faces, {});
    ASSERT_TRUE(grids);
    const auto made = form::to_brep(torus.verts, torus.faces, {});
    ASSERT_TRUE(made);
    TopoDS_Shape shape;
    ASSERT_TRUE(kernel::get(made->id(), shape));
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const auto s = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(ex.Current())));
        ASSERT_FALSE(s.IsNull());
        for (int i = 2; i < s->NbUKnots(); ++i) EXPECT_EQ(s->UMultiplicity(i), 1);
        for (int i = 2; i < s->NbVKnots(); ++i) EXPECT_EQ(s->VMultiplicity(i), 1);
        EXPECT_DOUBLE_EQ(s->UKnot(1), 0);
    }
    // The single-cell grid keeps its Bezier span.
    const Args one = flat(1, 1);
    const int id = px_bspline_grids(1, one.sizes.data(), one.poles.data(), one.flags.data(), 1e-6);
    TopoDS_Shape face;
    ASSERT_TRUE(kernel::get(id, face));
    const auto s = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(face)));
    EXPECT_EQ(s->NbUKnots(), 2);
    EXPECT_EQ(s->NbVKnots(), 2);
    px_free(id);
}

// A net of two cells along u whose second cell continues the first with a given profile of
// heights: as a cubic (the join is C2, the knot drops to 1), with the same tangent only (C1: 2),
// or with a kink (C0: the knot keeps 3).
TEST(FormGrids, InteriorKnotsDropAsFarAsTheJoinAllows) {
    struct Case {
        const char* name;
        std::array<double, 7> z;  // heights of the seven pole columns along u
        int multiplicity;
    };
    const Case cases[] = {
        {"one cubic", {0, 0, 0, 0, 0, 0, 0}, 1},
        {"same tangent, other curvature", {0, 0, 0, 0, 0, 1, 3}, 2},
        {"a kink", {0, 0, 0, 0, 1, 2, 3}, 3},
        // The join's sums overflow: nothing is known of it, so it stays as it is.
        {"beyond the doubles' range", {0, 0, 1e308, 1e308, 1e308, 1e308, 1e308}, 3},
    };
    for (const Case& c : cases) {
        Args net = flat(2, 1);
        for (int u = 0; u <= 6; ++u)
            for (int v = 0; v <= 3; ++v)
                net.poles[static_cast<std::size_t>(3 * (u * 4 + v) + 2)] = c.z[static_cast<std::size_t>(u)];
        const int id = px_bspline_grids(1, net.sizes.data(), net.poles.data(), net.flags.data(), 1e-6);
        ASSERT_NE(id, 0) << c.name << ": " << px_last_error();
        TopoDS_Shape face;
        ASSERT_TRUE(kernel::get(id, face));
        const auto s = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(face)));
        ASSERT_FALSE(s.IsNull()) << c.name;
        ASSERT_EQ(s->NbUKnots(), 3) << c.name;  // never removed entirely
        EXPECT_EQ(s->UMultiplicity(2), c.multiplicity) << c.name;
        EXPECT_DOUBLE_EQ(s->UKnot(2), 1) << c.name;
        EXPECT_EQ(s->NbVKnots(), 2) << c.name;
        for (int i = 1; i <= s->NbUPoles(); ++i)
            for (int j = 1; j <= s->NbVPoles(); ++j) EXPECT_TRUE(std::isfinite(s->Pole(i, j).Z())) << c.name;
        px_free(id);
    }
}

// The point of the bicubic Bezier cell (cu, cv) of a grid at local parameters (s, t).
gp_Pnt bezier_point(const form::Grid& g, int cu, int cv, double s, double t) {
    const auto bernstein = [](double x) {
        const double y = 1 - x;
        return std::array<double, 4>{y * y * y, 3 * x * y * y, 3 * x * x * y, x * x * x};
    };
    const auto bu = bernstein(s), bv = bernstein(t);
    gp_XYZ p(0, 0, 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const form::P3& q = g.poles[static_cast<std::size_t>((3 * cu + i) * (3 * g.nv + 1) + 3 * cv + j)];
            p += gp_XYZ(q[0], q[1], q[2]) * (bu[static_cast<std::size_t>(i)] * bv[static_cast<std::size_t>(j)]);
        }
    return gp_Pnt(p);
}

// Whatever multiplicities the joins get, the face made of a grid is the surface of its Bezier
// cells within the tolerance: at the cells' corners, on their borders and inside them. The cages
// hold C2 joins (torus), C1 joins around irregular corners (the refined box), kinks (the creased
// box merges no further than a face) and an open sheet.
TEST(FormGrids, EachFaceRunsThroughItsNet) {
    ft::StoredCage creased = ft::box({2, 1, 1}, {20, 10, 10});
    ft::crease_all(creased);
    ft::StoredCage bent = ft::plane(4, 3, 60, 45);
    for (std::size_t v = 0; v < bent.verts.size(); ++v) bent.verts[v][2] = 0.01 * bent.verts[v][0] * bent.verts[v][0];
    bent.verts[7][2] += 9;
    struct Case {
        const char* name;
        ft::StoredCage cage;
    };
    const std::vector<Case> cases = {
        {"torus 8 x 4", ft::torus(8, 4, 60, 15)},
        {"default box", ft::box({2, 2, 2}, {40, 40, 40})},
        {"creased box", creased},
        {"bent sheet", bent},
    };
    const double samples[] = {0, 0.25, 0.5, 0.8, 1};
    for (const Case& c : cases) {
        const auto grids = form::cage_grids(c.cage.verts, c.cage.faces, c.cage.creases);
        ASSERT_TRUE(grids) << c.name;
        const double tol = form::kernel_tolerance(*grids);
        for (const form::Grid& g : *grids) {
            std::vector<double> poles;
            for (const form::P3& p : g.poles) poles.insert(poles.end(), p.begin(), p.end());
            const std::int32_t sizes[2] = {g.nu, g.nv};
            const int id = px_bspline_grids(1, sizes, poles.data(), g.flags.data(), tol);
            ASSERT_NE(id, 0) << c.name << ": " << px_last_error();
            TopoDS_Shape face;
            ASSERT_TRUE(kernel::get(id, face));
            ASSERT_EQ(face.ShapeType(), TopAbs_FACE) << c.name;
            const auto s = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(face)));
            ASSERT_FALSE(s.IsNull()) << c.name;
            double worst = 0;
            for (int cu = 0; cu < g.nu; ++cu)
                for (int cv = 0; cv < g.nv; ++cv)
                    for (double a : samples)
                        for (double b : samples)
                            worst = std::max(worst, s->Value(cu + a, cv + b).Distance(bezier_point(g, cu, cv, a, b)));
            EXPECT_LE(worst, tol) << c.name << ": grid " << g.nu << " x " << g.nv;
            px_free(id);
        }
    }
}

}  // namespace

namespace {

int seam_edges(const TopoDS_Shape& shape) {
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    int seams = 0;
    for (int i = 1; i <= edge_faces.Extent(); ++i)
        seams += kernel::formSeam(TopoDS::Edge(edge_faces.FindKey(i)), edge_faces);
    return seams;
}

TEST(FormGrids, MovedAndMirroredCopiesKeepTheirFormFaces) {
    const auto torus = ft::torus(8, 4, 60, 15);
    const auto made = form::to_brep(torus.verts, torus.faces, {});
    ASSERT_TRUE(made);
    TopoDS_Shape original;
    ASSERT_TRUE(kernel::get(made->id(), original));
    const int seams = seam_edges(original);
    ASSERT_GT(seams, 0);
    const double mirror_x[12] = {-1, 0, 0, 100, 0, 1, 0, 0, 0, 0, 1, 0};
    const double moved[12] = {1, 0, 0, 5, 0, 1, 0, -7, 0, 0, 1, 3};
    for (const double* m : {mirror_x, moved}) {
        const int id = px_transform(made->id(), m);
        ASSERT_NE(id, 0) << px_last_error();
        TopoDS_Shape copy;
        ASSERT_TRUE(kernel::get(id, copy));
        for (TopExp_Explorer ex(copy, TopAbs_FACE); ex.More(); ex.Next())
            EXPECT_TRUE(kernel::formSurface(TopoDS::Face(ex.Current()), nullptr));
        EXPECT_EQ(seam_edges(copy), seams);
        px_free(id);
    }
}

}  // namespace
