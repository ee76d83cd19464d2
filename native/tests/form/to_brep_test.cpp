// Cages made bodies: the default primitives' volumes, solids for closed cages and surface bodies
// for open ones, the grids the patches merge into, and every error text of the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "cages.h"
#include "form/to_brep.h"
#include "form_registry.h"
#include "kernel.h"

namespace {

struct Made {
    TopoDS_Shape shape;
    double volume = 0;
};

Made make(const ft::StoredCage& c) {
    auto r = form::to_brep(c.verts, c.faces, c.creases);
    EXPECT_TRUE(r) << r.error();
    if (!r) return {};
    Made m;
    EXPECT_TRUE(kernel::get(r->id(), m.shape));
    m.volume = r->mass_props().value().volume;
    return m;
}

int count(const TopoDS_Shape& s, TopAbs_ShapeEnum kind) {
    int n = 0;
    for (TopExp_Explorer ex(s, kind); ex.More(); ex.Next()) ++n;
    return n;
}

TEST(FormToBrep, ClosedCagesGiveSolidsOfTheirPatchVolume) {
    struct Case {
        const char* name;
        ft::StoredCage cage;
        double volume;
        double tolerance;
    };
    ft::StoredCage cube = ft::box({1, 1, 1}, {10, 10, 10});
    ft::crease_all(cube);
    const std::vector<Case> cases = {
        {"default box", ft::box({2, 2, 2}, {40, 40, 40}), 50358.674, 1e-3},
        {"torus 8 x 4", ft::torus(8, 4, 60, 15), 11689.037, 1e-3},
        {"all-creased 10 mm cube", cube, 1000, 1e-6},
    };
    for (const Case& c : cases) {
        const Made m = make(c.cage);
        ASSERT_FALSE(m.shape.IsNull()) << c.name;
        EXPECT_EQ(m.shape.ShapeType(), TopAbs_SOLID) << c.name;
        EXPECT_TRUE(BRepCheck_Analyzer(m.shape).IsValid()) << c.name;
        EXPECT_NEAR(m.volume, c.volume, c.tolerance) << c.name;
    }
}

// A closed body comes out with its material inside whichever way round the cage's faces are
// wound: measured by the library's own volume integration, the cage and its mirror image in
// winding give the same positive volume.
TEST(FormToBrep, ClosedBodiesPointOutwardHoweverTheCageWinds) {
    ft::StoredCage cube = ft::box({1, 1, 1}, {10, 10, 10});
    ft::crease_all(cube);
    struct Case {
        const char* name;
        ft::StoredCage cage;
    };
    const std::vector<Case> cases = {
        {"default box", ft::box({2, 2, 2}, {40, 40, 40})},
        {"torus 8 x 4", ft::torus(8, 4, 60, 15)},
        {"all-creased 10 mm cube", cube},
    };
    const auto signed_volume = [](const TopoDS_Shape& s) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(s, props, Standard_False, Standard_False, Standard_False);
        return props.Mass();
    };
    for (const Case& c : cases) {
        ft::StoredCage inward = c.cage;
        for (auto& f : inward.faces) std::reverse(f.begin(), f.end());
        const Made as_wound = make(c.cage), reversed = make(inward);
        ASSERT_FALSE(as_wound.shape.IsNull() || reversed.shape.IsNull()) << c.name;
        ASSERT_EQ(reversed.shape.ShapeType(), TopAbs_SOLID) << c.name;
        const double v = signed_volume(as_wound.shape);
        EXPECT_GT(v, 0) << c.name;
        // The library's integration is coarser than the service's own measure.
        EXPECT_NEAR(signed_volume(reversed.shape), v, 1e-4 * v) << c.name;
        EXPECT_NEAR(reversed.volume, as_wound.volume, 1e-6 * v) << c.name;
    }
}

TEST(FormToBrep, GridsFollowTheCage) {
    struct Case {
        const char* name;
        ft::StoredCage cage;
        std::size_t grids;
        int faces;
    };
    const std::vector<Case> cases = {
        {"single quad", ft::plane(1, 1, 10, 10), 1, 1},
        {"default plane", ft::plane(4, 4, 60, 60), 1, 1},
        {"torus 8 x 4", ft::torus(8, 4, 60, 15), 4, 4},
    };
    for (const Case& c : cases) {
        auto g = form::cage_grids(c.cage.verts, c.cage.faces, c.cage.creases);
        ASSERT_TRUE(g) << c.name;
        EXPECT_EQ(g->size(), c.grids) << c.name;
        const Made m = make(c.cage);
        EXPECT_EQ(count(m.shape, TopAbs_FACE), c.faces) << c.name;
    }
    // The plane's 16 patches are one net of 4 x 4 cells whose 16 border spans are all open edges.
    const auto sheet = ft::plane(4, 4, 60, 60);
    const auto g = form::cage_grids(sheet.verts, sheet.faces, {});
    EXPECT_EQ(g->front().nu, 4);
    EXPECT_EQ(g->front().nv, 4);
    EXPECT_EQ(g->front().flags, std::vector<std::uint8_t>(16, 1));
    // An open cage of one face stays that face; the plane is flat, so its area is the sheet's.
    const Made plane = make(sheet);
    EXPECT_EQ(plane.shape.ShapeType(), TopAbs_FACE);
    kernel::FormInfo info;
    EXPECT_TRUE(kernel::formSurface(TopoDS::Face(plane.shape), &info));
    EXPECT_EQ(info.nu, 4);
    EXPECT_EQ(info.crease, std::vector<std::uint8_t>(16, 1));
}

TEST(FormToBrep, ABoxMadeOfCreasedFacesKeepsItsEdgesAndOpenBoxesAreShells) {
    ft::StoredCage cube = ft::box({1, 1, 1}, {10, 10, 10});
    ft::crease_all(cube);
    const Made closed = make(cube);
    EXPECT_EQ(count(closed.shape, TopAbs_FACE), 6);
    ft::StoredCage open = ft::box({2, 2, 2}, {40, 40, 40});
    open.faces.pop_back();
    const Made m = make(open);
    EXPECT_NE(m.shape.ShapeType(), TopAbs_SOLID);
    EXPECT_EQ(count(m.shape, TopAbs_SOLID), 0);
    EXPECT_GT(count(m.shape, TopAbs_FACE), 1);
}

TEST(FormToBrep, ErrorsComeBackAsText) {
    const std::vector<form::P3> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, -1, 0}};
    struct Case {
        std::vector<std::vector<std::size_t>> faces;
        std::vector<form::P3> verts;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{{0, 1, 9}}, tri, "form face uses a missing vertex"},
        {{{2, 2, 2}}, tri, "form has no faces"},
        {{{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}, tri, "form has an edge shared by more than two faces"},
        {{{0, 1, 2}}, {{0, 0, 0}, {NAN, 0, 0}, {0, 1, 0}}, "form poles must be finite"},
    };
    for (const Case& c : cases) {
        const auto r = form::to_brep(c.verts, c.faces, {});
        ASSERT_FALSE(r) << c.error;
        EXPECT_EQ(r.error(), c.error);
    }
}

}  // namespace
