// The cage's cleaning, topology and refinement, and the patch points that follow from them: the
// rules that decide which cages are refined, which vertices are sharp and where the poles lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "cages.h"
#include "form/patches.h"

namespace {

using form::P3;

form::Cage cleaned(const ft::StoredCage& c) {
    auto out = form::clean(c.verts, c.faces, c.creases);
    EXPECT_TRUE(out) << out.error();
    return *out;
}

double dist(const P3& a, const P3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

TEST(FormCage, CleaningDropsRepeatsAndDegenerateFaces) {
    const std::vector<P3> verts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}};
    auto c = form::clean(verts, {{4, 4, 4}, {0, 1, 1, 2, 3, 0}}, {{5, 2}, {2, 5}, {0, 2}});
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c->faces, (std::vector<std::vector<std::size_t>>{{0, 1, 2, 3}}));
    EXPECT_EQ(c->creases, (std::set<form::EdgeKey>{{2, 5}, {0, 2}}));

    struct Case {
        std::vector<std::vector<std::size_t>> faces;
        std::string error;
    };
    for (const Case& bad : {Case{{{4, 4, 4}}, "form has no faces"}, Case{{{0, 1}, {2, 2, 3, 3}}, "form has no faces"},
                            Case{{{4, 4, 4}, {0, 1, 7}}, "form face uses a missing vertex"}}) {
        const auto r = form::clean(verts, bad.faces, {});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), bad.error);
    }
}

TEST(FormCage, AnEdgeOnThreeFacesIsRefusedWhereverItIsMet) {
    const std::vector<P3> verts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}};
    const form::Cage c = {verts, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}, {}};
    ASSERT_FALSE(form::Topo::build(c));
    EXPECT_EQ(form::Topo::build(c).error(), "form has an edge shared by more than two faces");
    EXPECT_EQ(form::subdivide(c).error(), "form has an edge shared by more than two faces");
    EXPECT_EQ(form::refine(c).error(), "form has an edge shared by more than two faces");
}

TEST(FormCage, RefinementIsZeroOrTwoSteps) {
    struct Case {
        const char* name;
        ft::StoredCage cage;
        int levels;
    };
    ft::StoredCage triangle = ft::plane(2, 1, 20, 10);
    triangle.verts.push_back({0, 10, 0});
    triangle.faces.push_back({5, 4, 6});
    const std::vector<Case> cases = {
        {"single quad", ft::plane(1, 1, 10, 10), 0}, {"4 x 4 sheet", ft::plane(4, 4, 60, 60), 0},
        {"torus 8 x 4", ft::torus(8, 4, 60, 15), 0}, {"box 2 x 2 x 2", ft::box({2, 2, 2}, {40, 40, 40}), 2},
        {"a triangle among quads", triangle, 2},
    };
    for (const Case& c : cases) {
        const auto r = form::refine(cleaned(c.cage));
        ASSERT_TRUE(r) << c.name << ": " << r.error();
        EXPECT_EQ(r->levels, c.levels) << c.name;
        for (const auto& f : r->cage.faces) ASSERT_EQ(f.size(), 4u) << c.name;
    }
    // A box's 24 quads: 4·24·4 patches after two steps.
    EXPECT_EQ(form::refine(cleaned(ft::box({2, 2, 2}, {40, 40, 40})))->cage.faces.size(), 384u);
    EXPECT_EQ(form::refine(cleaned(triangle))->cage.faces.size(), 4u * (4 * 2 + 3));
}

TEST(FormCage, ASingleQuadIsItsOwnBilinearPatch) {
    const form::Cage c = cleaned(ft::plane(1, 1, 30, 30));
    const auto topo = form::Topo::build(c);
    ASSERT_TRUE(topo);
    for (std::size_t v = 0; v < 4; ++v) {
        EXPECT_EQ(topo->kind(v).kind, form::VKind::corner);
        EXPECT_EQ(topo->valence(0, v), 4);
    }
    const auto poles = form::patch_poles(*topo);
    ASSERT_EQ(poles.size(), 1u);
    // Every pole lies on the flat quad's grid at thirds: x from the first vertex to the second.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const P3 want = {-15 + 10.0 * i, -15 + 10.0 * j, 0};
            EXPECT_LT(dist(poles[0][static_cast<std::size_t>(4 * i + j)], want), 1e-12) << i << "," << j;
        }
    }
}

TEST(FormCage, CreasesMakeCurvesAndCorners) {
    // A 3 x 3 sheet with a crease chain across its middle row of vertices.
    ft::StoredCage sheet = ft::plane(3, 3, 30, 30);
    sheet.creases = {{4, 5}, {5, 6}, {6, 7}, {5, 4}, {0, 15}};
    form::Cage c = cleaned(sheet);
    EXPECT_EQ(c.creases.size(), 4u);  // [5, 4] is [4, 5]; [0, 15] stays but is no edge
    const auto topo = form::Topo::build(c);
    ASSERT_TRUE(topo);
    EXPECT_EQ(topo->kind(5).kind, form::VKind::curve);
    EXPECT_EQ(topo->kind(6).kind, form::VKind::curve);
    // 4 lies on the border and on the crease: three sharp edges.
    EXPECT_EQ(topo->kind(4).kind, form::VKind::corner);
    EXPECT_FALSE(topo->sharp(0, 15));
    // The vertex of the middle quad's corner at 5: its fan of two quads on one side of the crease.
    EXPECT_EQ(topo->sector(4, 5), 2);
    EXPECT_EQ(topo->valence(4, 5), 4);
    // The creased edge's border points lie at its thirds.
    const auto poles = form::patch_poles(*topo);
    const auto& P = c.verts;
    // Face 4 is [5, 6, 10, 9]: its edge from 5 to 6 runs along the crease.
    EXPECT_LT(dist(poles[4][4], {(2 * P[5][0] + P[6][0]) / 3, P[5][1], 0}), 1e-12);
}

TEST(FormCage, AValenceFiveVertexKeepsItsEdgePointsInOnePlane) {
    // A pentagonal bipyramid: its two apexes lie on five faces and no edge is sharp.
    ft::StoredCage cage;
    cage.verts.push_back({0, 0, 10});
    for (int i = 0; i < 5; ++i) {
        const double a = 2 * std::numbers::pi * i / 5 + 0.3 * (i == 2);  // uneven on purpose
        cage.verts.push_back({10 * std::cos(a), 10 * std::sin(a), i == 3 ? 2.0 : 0.0});
    }
    cage.verts.push_back({0, 0, -10});
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t a = 1 + i, b = 1 + (i + 1) % 5;
        cage.faces.push_back({0, a, b});
        cage.faces.push_back({6, b, a});
    }
    auto refined = form::refine(cleaned(cage));
    ASSERT_TRUE(refined) << refined.error();
    ASSERT_EQ(refined->levels, 2);
    const auto topo = form::Topo::build(refined->cage);
    ASSERT_TRUE(topo);
    const std::size_t apex = 0;  // old vertices keep their indices through both steps
    ASSERT_EQ(topo->vert_faces()[apex].size(), 5u);
    EXPECT_EQ(topo->valence(topo->vert_faces()[apex][0], apex), 5);
    const auto poles = form::patch_poles(*topo);
    std::vector<P3> around;
    P3 corner{};
    for (std::size_t f : topo->vert_faces()[apex]) {
        ASSERT_EQ(refined->cage.faces[f][0], apex);  // a refined quad starts at its old corner
        corner = poles[f][0];
        around.push_back(poles[f][4]);  // P(1,0): towards the quad's second vertex
        around.push_back(poles[f][1]);  // P(0,1): towards its fourth
    }
    const auto sub = [](const P3& x, const P3& y) { return P3{x[0] - y[0], x[1] - y[1], x[2] - y[2]}; };
    const P3 u = sub(around[0], corner), w = sub(around[1], corner);
    const P3 n = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    const double len = std::hypot(n[0], n[1], n[2]);
    ASSERT_GT(len, 1e-9);
    double worst = 0;
    for (const P3& p : around) {
        const P3 d = sub(p, corner);
        worst = std::max(worst, std::abs(d[0] * n[0] + d[1] * n[1] + d[2] * n[2]) / len);
    }
    EXPECT_LT(worst, 1e-9);
}

TEST(FormCage, TooManyPatchesAreRefusedBeforeAnyGeometry) {
    // 250,001 triangles would make 3,000,012 patches.
    form::Cage c;
    c.verts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    c.faces.assign(250001, {0, 1, 2});
    const auto r = form::refine(std::move(c));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "form is too large: more than 1,000,000 patches");
}

}  // namespace
