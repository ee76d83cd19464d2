// Finding references again: snapping a stored point onto a changed body, the reference geometry
// records of each kind of element, and the planar-face search.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel_helpers.h"

using kt::err;
using kt::Id;

namespace {

// A 40 × 30 × 10 plate in the placement's plane with a through hole of radius 3 at (u, 15).
int plate_with_hole(const kt::Placement& p, double u) {
    std::vector<double> segs;
    kt::rect(segs, 0, 0, 40, 30);
    kt::circle(segs, u, 15, 3);
    const int counts[2] = {4, 1};
    Id face = px_face_from_loops(p.plane.data(), 2, counts, segs.data());
    const kt::Vec v = p.along(10);
    return px_prism(face, v[0], v[1], v[2]);
}

kt::Vec lifted(const kt::Placement& p, double u, double v, double up) {
    kt::Vec q = p.at(u, v);
    const kt::Vec d = p.along(up);
    for (int i = 0; i < 3; ++i) q[i] += d[i];
    return q;
}

double dot(const kt::Vec& a, const kt::Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

TEST(occtRefs, SnapFindsAMovedHoleAgain) {
    for (const kt::Placement& p : kt::placements()) {
        SCOPED_TRACE(p.name);
        Id moved = plate_with_hole(p, 25);  // the hole was at u = 20, now 5 further
        ASSERT_NE(moved, 0) << err();
        const kt::Vec axis = p.along(1);
        double out[3] = {7, 7, 7};

        // The stored point on the old hole's top edge, found again on the moved edge.
        const kt::Vec on_edge = lifted(p, 23, 15, 10);
        ASSERT_EQ(px_snap_ref(moved, 0, on_edge.data(), axis.data(), out, 10), 1);
        const kt::Vec got{out[0], out[1], out[2]};
        EXPECT_NEAR(kt::distance(got, lifted(p, 25, 15, 10)), 3, 1e-6);
        EXPECT_NEAR(dot({got[0] - on_edge[0], got[1] - on_edge[1], got[2] - on_edge[2]}, axis), 0, 1e-6);

        // The stored point on the old cylinder wall moves onto the moved wall (5 away). The
        // bottom face is nearer (3 away) but faces the other way, and the sides are at right
        // angles to the axis: with the direction neither counts; without it the bottom wins.
        const kt::Vec on_wall = lifted(p, 17, 15, 3);
        ASSERT_EQ(px_snap_ref(moved, 1, on_wall.data(), axis.data(), out, 10), 1);
        EXPECT_NEAR(kt::distance({out[0], out[1], out[2]}, lifted(p, 25, 15, 3)), 3, 1e-6);
        const double none[3] = {0, 0, 0};
        ASSERT_EQ(px_snap_ref(moved, 1, on_wall.data(), none, out, 10), 1);
        EXPECT_LT(kt::distance({out[0], out[1], out[2]}, lifted(p, 17, 15, 0)), 1e-6);

        // Nothing near: answers 0 and leaves the output as it was.
        const kt::Vec far = lifted(p, 20, 15, 200);
        double untouched[3] = {1, 2, 3};
        px_copy(0);
        EXPECT_EQ(px_snap_ref(moved, 0, far.data(), axis.data(), untouched, 10), 0);
        EXPECT_EQ(err(), "");
        EXPECT_EQ(untouched[0], 1);
        EXPECT_EQ(untouched[2], 3);
    }
}

TEST(occtRefs, SnapKeepsAPointThatIsStillNearAndFiltersByDirection) {
    Id box = kt::box(0, 0, 0, 10, 10, 10);
    const double none[3] = {0, 0, 0}, z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    double out[3];
    // 0.3 from the top front edge: kept as it is, whatever the direction.
    const double near_edge[3] = {5, -0.3, 10};
    for (const double* d : {none, z, x}) {
        ASSERT_EQ(px_snap_ref(box, 0, near_edge, d, out, 0), 1);
        EXPECT_EQ(kt::distance({out[0], out[1], out[2]}, {5, -0.3, 10}), 0);
    }
    // Two above the top face: with the top's outward normal it lands on the top; with the
    // opposite direction no face qualifies (the sign counts); without direction the nearest face.
    const double above[3] = {5, 5, 12}, down[3] = {0, 0, -1};
    ASSERT_EQ(px_snap_ref(box, 1, above, z, out, 5), 1);
    EXPECT_LT(kt::distance({out[0], out[1], out[2]}, {5, 5, 10}), 1e-9);
    EXPECT_EQ(px_snap_ref(box, 1, above, down, out, 5), 0);
    ASSERT_EQ(px_snap_ref(box, 1, above, none, out, 5), 1);
    EXPECT_LT(kt::distance({out[0], out[1], out[2]}, {5, 5, 10}), 1e-9);
    // With x only the face that faces +x qualifies.
    ASSERT_EQ(px_snap_ref(box, 1, above, x, out, 8), 1);
    EXPECT_NEAR(out[0], 10, 1e-9);
    // Radius 0 and nothing within 0.5: nothing.
    EXPECT_EQ(px_snap_ref(box, 1, above, none, out, 0), 0);
    EXPECT_EQ(px_snap_ref(0, 1, above, none, out, 5), 0);
    EXPECT_EQ(err(), "invalid shape handle");
}

TEST(occtRefs, ReferenceGeometryRecords) {
    for (const kt::Placement& p : kt::placements()) {
        SCOPED_TRACE(p.name);
        Id body = plate_with_hole(p, 20);
        ASSERT_NE(body, 0);
        const kt::Vec n = p.along(1);
        double out[14];

        // A straight edge: its start, its direction and both ends, even near the far end.
        const kt::Vec near_far_end = lifted(p, 39, 0, 10);
        ASSERT_EQ(px_ref_geom(body, 0, near_far_end.data(), out), 1);
        EXPECT_EQ(out[0], 1);
        const kt::Vec start{out[8], out[9], out[10]}, end{out[11], out[12], out[13]};
        EXPECT_LT(kt::distance({out[1], out[2], out[3]}, start), 1e-12);
        EXPECT_NEAR(kt::distance(start, end), 40, 1e-9);
        const kt::Vec a = lifted(p, 0, 0, 10), b = lifted(p, 40, 0, 10);
        EXPECT_LT(
            std::min(kt::distance(start, a) + kt::distance(end, b), kt::distance(start, b) + kt::distance(end, a)),
            1e-9);
        const kt::Vec along_x = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        EXPECT_NEAR(std::abs(dot({out[4], out[5], out[6]}, along_x)), 40, 1e-9);
        EXPECT_EQ(out[7], 0);

        // The hole's circular edge: centre, axis, radius.
        const kt::Vec on_circle = lifted(p, 20, 18, 10);  // away from the wall's seam line
        ASSERT_EQ(px_ref_geom(body, 0, on_circle.data(), out), 1);
        EXPECT_EQ(out[0], 2);
        EXPECT_LT(kt::distance({out[1], out[2], out[3]}, lifted(p, 20, 15, 10)), 1e-9);
        EXPECT_NEAR(std::abs(dot({out[4], out[5], out[6]}, n)), 1, 1e-12);
        EXPECT_NEAR(out[7], 3, 1e-12);

        // The top face: the nearest point and the outward normal; no edge ends.
        const kt::Vec over_top = lifted(p, 5, 5, 12);
        ASSERT_EQ(px_ref_geom(body, 1, over_top.data(), out), 1);
        EXPECT_EQ(out[0], 3);
        EXPECT_LT(kt::distance({out[1], out[2], out[3]}, lifted(p, 5, 5, 10)), 1e-9);
        EXPECT_NEAR(dot({out[4], out[5], out[6]}, n), 1, 1e-12);
        for (int i = 8; i < 14; ++i) EXPECT_EQ(out[i], 0);

        // The hole's wall: the nearest point's foot on the axis, the axis, the radius.
        const kt::Vec in_hole = lifted(p, 20, 16, 4);
        ASSERT_EQ(px_ref_geom(body, 1, in_hole.data(), out), 1);
        EXPECT_EQ(out[0], 4);
        EXPECT_LT(kt::distance({out[1], out[2], out[3]}, lifted(p, 20, 15, 4)), 1e-9);
        EXPECT_NEAR(std::abs(dot({out[4], out[5], out[6]}, n)), 1, 1e-12);
        EXPECT_NEAR(out[7], 3, 1e-12);

        // A vertex: its point only.
        const kt::Vec near_corner = lifted(p, 40.2, 30.1, 9.9);
        ASSERT_EQ(px_ref_geom(body, 2, near_corner.data(), out), 1);
        EXPECT_EQ(out[0], 5);
        EXPECT_LT(kt::distance({out[1], out[2], out[3]}, lifted(p, 40, 30, 10)), 1e-9);
        for (int i = 4; i < 14; ++i) EXPECT_EQ(out[i], 0);
    }
}

TEST(occtRefs, EveryBoxFaceReportsItsOutwardNormal) {
    Id box = kt::box(0, 0, 0, 2, 2, 2);
    const kt::Vec centre{1, 1, 1};
    for (const kt::Vec n : {kt::Vec{1, 0, 0}, kt::Vec{-1, 0, 0}, kt::Vec{0, 1, 0}, kt::Vec{0, -1, 0}, kt::Vec{0, 0, 1},
                            kt::Vec{0, 0, -1}}) {
        const kt::Vec outside{centre[0] + 2 * n[0], centre[1] + 2 * n[1], centre[2] + 2 * n[2]};
        double out[14];
        ASSERT_EQ(px_ref_geom(box, 1, outside.data(), out), 1);
        EXPECT_EQ(out[0], 3);
        EXPECT_NEAR(dot({out[4], out[5], out[6]}, n), 1, 1e-12);
        double found[3];
        EXPECT_EQ(px_find_plane_face(box, outside.data(), n.data(), found), 0);
        EXPECT_LT(kt::distance({found[0], found[1], found[2]}, {centre[0] + n[0], centre[1] + n[1], centre[2] + n[2]}),
                  1e-9);
    }
}

TEST(occtRefs, ConeFaceIsAnAxisWithoutRadius) {
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    Id cone = px_cone(base, axis, 4, 2, 6);
    double out[14];
    const double near_side[3] = {3.5, 0, 3};
    ASSERT_EQ(px_ref_geom(cone, 1, near_side, out), 1);
    EXPECT_EQ(out[0], 4);
    EXPECT_NEAR(out[1], 0, 1e-9);
    EXPECT_NEAR(out[2], 0, 1e-9);
    EXPECT_NEAR(std::abs(out[6]), 1, 1e-12);
    EXPECT_EQ(out[7], 0);
}

TEST(occtRefs, PlaneFaceSearchFindsTheTopNeverTheBottom) {
    Id box = kt::box(0, 0, 0, 4, 4, 4);
    const double below[3] = {2, 2, -10}, up[3] = {0, 0, 3}, x[3] = {1, 0, 0}, zero[3] = {0, 0, 0};
    double out[3] = {9, 9, 9};
    ASSERT_EQ(px_find_plane_face(box, below, up, out), 0);
    EXPECT_NEAR(out[2], 4, 1e-9);

    const double base[3] = {0, 0, 0};
    Id cyl = px_cylinder(base, up, 2, 3);
    double untouched[3] = {9, 9, 9};
    px_copy(0);
    EXPECT_EQ(px_find_plane_face(cyl, below, x, untouched), -1);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(untouched[0], 9);
    EXPECT_EQ(px_find_plane_face(box, below, zero, out), -1);
    EXPECT_EQ(err(), "gp_Dir() - input vector has zero norm");
    EXPECT_EQ(px_find_plane_face(0, below, up, out), -1);
    EXPECT_EQ(err(), "invalid shape handle");
}
