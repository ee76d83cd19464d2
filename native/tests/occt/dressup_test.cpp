// Reference-point picking, fillets, chamfers, drafts and face removal on the real kernel, on a
// 10 mm cube and on the same cube moved and turned (the picks follow the body).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "kernel.h"
#include "kernel_helpers.h"
#include "modelling.h"

using kt::err;
using kt::Id;

namespace {

constexpr const char* kEdgeGone = "referenced edge no longer exists";
constexpr const char* kFaceGone = "referenced face no longer exists";

// The edge of the 10 mm cube along x at y = 0, z = 0 is named by points near (5, 0, 0).
const double kFilletVolume = 1000 - (4 - M_PI) * 10;  // r 2 on one 10 mm edge

struct PickCase {
    const char* name;
    std::vector<double> points;
    bool resolves;
};

}  // namespace

TEST(occtPick, PointsResolveWithinHalfAMillimetre) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    const std::vector<PickCase> cases = {
        {"on the edge", {5, 0, 0}, true},
        {"exactly 0.5 away", {5, -0.5, 0}, true},
        {"0.5 + 1e-6 away", {5, -0.500001, 0}, false},
        {"exactly 0.5 below", {5, 0, -0.5}, true},
        {"two points on one edge", {3, 0, 0, 7, 0.2, -0.1}, true},
        {"second point names nothing", {5, 0, 0, 5, -3, 0}, false},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        Id filleted = px_fillet(cube, static_cast<int>(c.points.size() / 3), c.points.data(), 2);
        if (c.resolves) {
            ASSERT_NE(filleted, 0) << err();
            // Named once or twice, the edge is rounded once.
            EXPECT_NEAR(kt::mass(filleted).volume, kFilletVolume, 1e-6);
        } else {
            EXPECT_EQ(filleted, 0);
            EXPECT_EQ(err(), kEdgeGone);
        }
    }
}

TEST(occtPick, ConeApexIsNeverAnEdge) {
    const double base[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    Id cone = px_cone(base, up, 5, 0, 10);
    ASSERT_NE(cone, 0) << err();
    TopoDS_Shape shape;
    ASSERT_TRUE(kernel::get(cone, shape));
    int degenerated = 0;
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next()) {
        if (BRep_Tool::Degenerated(TopoDS::Edge(ex.Current()))) ++degenerated;
    }
    ASSERT_GT(degenerated, 0) << "the cone should carry a collapsed edge at its apex";
    // At the apex the collapsed edge lies at distance 0, but only the seam may be named.
    const double apex[3] = {0, 0, 10.1};
    TopTools_ListOfShape picked;
    ASSERT_TRUE(kernel::pick(shape, TopAbs_EDGE, 1, apex, picked)) << err();
    ASSERT_EQ(picked.Extent(), 1);
    EXPECT_FALSE(BRep_Tool::Degenerated(TopoDS::Edge(picked.First())));
}

TEST(occtDressup, FilletAndChamferOfOneCubeEdgeUnderPlacements) {
    // The same edge of the cube, moved and turned with the body.
    for (const kt::Placement& p : kt::placements()) {
        SCOPED_TRACE(p.name);
        Id face = kt::rect_face(p.plane, 0, 0, 10, 10);
        const kt::Vec up = p.along(10);
        Id cube = px_prism(face, up[0], up[1], up[2]);
        ASSERT_NE(cube, 0) << err();
        const kt::Vec at = p.at(5, 0);
        const double point[3] = {at[0], at[1], at[2]};
        Id filleted = px_fillet(cube, 1, point, 2);
        ASSERT_NE(filleted, 0) << err();
        EXPECT_NEAR(kt::mass(filleted).volume, kFilletVolume, 1e-6);
        EXPECT_EQ(px_solid_count(filleted), 1);
        Id chamfered = px_chamfer(cube, 1, point, 2);
        ASSERT_NE(chamfered, 0) << err();
        EXPECT_NEAR(kt::mass(chamfered).volume, 980, 1e-6);
        EXPECT_NEAR(kt::mass(cube).volume, 1000, 1e-6);  // the input is untouched
    }
}

TEST(occtDressup, TooLargeRadiusAndDistanceFailWithTheirMessages) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    const double edge[3] = {5, 0, 0};
    EXPECT_EQ(px_fillet(cube, 1, edge, 20), 0);
    EXPECT_EQ(err(), "fillet failed (radius too large?)");
    EXPECT_EQ(px_chamfer(cube, 1, edge, 20), 0);
    EXPECT_EQ(err(), "chamfer failed (distance too large?)");
}

TEST(occtDressup, DraftTiltsASideFaceAboutTheNeutralPlane) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    const double side[3] = {0, 5, 5}, pull[3] = {0, 0, 1}, origin[3] = {0, 0, 0};
    const double angle = 5 * M_PI / 180;
    Id drafted = px_draft(cube, 1, side, pull, origin, pull, angle);
    ASSERT_NE(drafted, 0) << err();
    // The face turns about its bottom edge: a wedge of 10 · 10 · 10 tan(a) / 2 changes hands.
    EXPECT_NEAR(std::abs(kt::mass(drafted).volume - 1000), 500 * std::tan(angle), 1e-6);
}

TEST(occtDressup, DraftThatCannotBeMadeNamesTheFace) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    const double pull[3] = {0, 0, 1}, origin[3] = {0, 0, 0};
    const double top[3] = {5, 5, 10};
    const double side_then_top[6] = {0, 5, 5, 5, 5, 10};
    const char* refused = "face cannot be drafted (must be planar/ruled and touch the fixed plane)";
    EXPECT_EQ(px_draft(cube, 1, top, pull, origin, pull, 0.1), 0);
    EXPECT_EQ(err(), refused);
    // The first face is accepted, the second is not: the call still fails.
    EXPECT_EQ(px_draft(cube, 2, side_then_top, pull, origin, pull, 0.1), 0);
    EXPECT_EQ(err(), refused);
    const double nowhere[3] = {5, 5, 30};
    EXPECT_EQ(px_draft(cube, 1, nowhere, pull, origin, pull, 0.1), 0);
    EXPECT_EQ(err(), kFaceGone);
}

TEST(occtDressup, DraftDirectionsAreOnlyExaminedWhenUsed) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    const double zero[3] = {0, 0, 0}, up[3] = {0, 0, 1}, side[3] = {0, 5, 5};
    const char* zero_norm = "gp_Dir() - input vector has zero norm";
    EXPECT_EQ(px_draft(cube, 1, side, zero, zero, up, 0.1), 0);
    EXPECT_EQ(err(), zero_norm);
    EXPECT_EQ(px_draft(cube, 1, side, up, zero, zero, 0.1), 0);
    EXPECT_EQ(err(), zero_norm);
    // No face: the zero pull direction is never looked at; the builder decides.
    EXPECT_EQ(px_copy(0), 0);
    Id untouched = px_draft(cube, 0, nullptr, zero, zero, up, 0.1);
    EXPECT_NE(err(), zero_norm);
}

TEST(occtDressup, DeletingAHoleFaceHealsTheBody) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    const double base[3] = {5, 5, -1}, up[3] = {0, 0, 1};
    Id rod = px_cylinder(base, up, 2, 12);
    Id drilled = px_boolean(cube, rod, 1);
    ASSERT_NE(drilled, 0) << err();
    ASSERT_NEAR(kt::mass(drilled).volume, 1000 - M_PI * 40, 1e-6);
    const double wall[3] = {7, 5, 5};
    Id healed = px_delete_faces(drilled, 1, wall);
    ASSERT_NE(healed, 0) << err();
    EXPECT_NEAR(kt::mass(healed).volume, 1000, 1e-6);
}

TEST(occtDressup, DeletingAFaceThatCannotHealFails) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    const double top[3] = {5, 5, 10};
    EXPECT_EQ(px_delete_faces(cube, 1, top), 0);
    EXPECT_EQ(err(), "faces cannot be removed and healed (try fillets, chamfers or holes)");
}
