// Primitives and measuring queries: cylinder and cone, distances, tight boxes, mass properties and
// solid counts, with the failure answers of each query.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel_helpers.h"

using kt::err;
using kt::Id;

TEST(occtMeasure, CylinderMassPropertiesAndBox) {
    struct Case {
        const char* name;
        kt::Vec base, axis;
    };
    const double r = 5, h = 10;
    for (const Case& c : {Case{"upright", {0, 0, 0}, {0, 0, 2}}, Case{"moved", {3, -7, 11}, {0, 0, 1}},
                          Case{"tilted", {1, 2, 3}, {1, 2, 2}}, Case{"upside down", {0, 0, 0}, {0, 0, -1}}}) {
        SCOPED_TRACE(c.name);
        Id cyl = px_cylinder(c.base.data(), c.axis.data(), r, h);
        ASSERT_NE(cyl, 0) << err();
        const double len = std::sqrt(c.axis[0] * c.axis[0] + c.axis[1] * c.axis[1] + c.axis[2] * c.axis[2]);
        kt::Vec a, top, mid;
        for (int i = 0; i < 3; ++i) {
            a[i] = c.axis[i] / len;
            top[i] = c.base[i] + a[i] * h;
            mid[i] = c.base[i] + a[i] * h / 2;
        }
        const kt::Mass m = kt::mass(cyl);
        EXPECT_NEAR(m.volume, M_PI * r * r * h, 1e-6);  // the axis length does not scale the height
        EXPECT_NEAR(m.area, 2 * M_PI * r * h + 2 * M_PI * r * r, 1e-6);
        EXPECT_LT(kt::distance(m.centre, mid), 1e-9);
        const auto box = kt::bbox(cyl);
        for (int i = 0; i < 3; ++i) {
            const double spread = r * std::sqrt(1 - a[i] * a[i]);
            EXPECT_NEAR(box[i], std::min(c.base[i], top[i]) - spread, 1e-6) << i;
            EXPECT_NEAR(box[i + 3], std::max(c.base[i], top[i]) + spread, 1e-6) << i;
        }
        EXPECT_EQ(px_solid_count(cyl), 1);
    }
}

TEST(occtMeasure, PointedConeHasItsTipAtTheFarEnd) {
    const double base[3] = {1, 1, 1}, axis[3] = {0, 0, -3};
    Id cone = px_cone(base, axis, 3, 0, 6);
    ASSERT_NE(cone, 0) << err();
    EXPECT_NEAR(kt::mass(cone).volume, M_PI * 9 * 6 / 3, 1e-6);
    const auto box = kt::bbox(cone);
    EXPECT_NEAR(box[2], -5, 1e-6);
    EXPECT_NEAR(box[5], 1, 1e-6);
    double out[14];
    const double tip[3] = {1, 1, -5};
    ASSERT_EQ(px_ref_geom(cone, 2, tip, out), 1);  // a vertex at the tip
    EXPECT_EQ(out[0], 5);
    EXPECT_LT(kt::distance({out[1], out[2], out[3]}, {1, 1, -5}), 1e-9);

    const double truncated_axis[3] = {0, 0, 1};
    Id frustum = px_cone(base, truncated_axis, 3, 1, 6);
    EXPECT_NEAR(kt::mass(frustum).volume, M_PI * 6 / 3 * (9 + 1 + 3), 1e-6);
}

TEST(occtMeasure, Distances) {
    Id a = kt::box(0, 0, 0, 1, 1, 1);
    Id touching = kt::box(1, 0, 0, 1, 1, 1);
    Id apart = kt::box(4, 0, 0, 1, 1, 1);
    EXPECT_NEAR(px_distance(a, touching), 0, 1e-9);
    EXPECT_NEAR(px_distance(a, apart), 3, 1e-9);
    EXPECT_EQ(px_distance(a, 0), -1);
    EXPECT_EQ(err(), "invalid shape handle");
    EXPECT_EQ(px_distance(0, a), -1);
}

TEST(occtMeasure, ShapeWithoutBoundsLeavesTheBoxUntouched) {
    Id a = kt::box(0, 0, 0, 1, 1, 1);
    Id b = kt::box(5, 5, 5, 1, 1, 1);
    Id empty = px_boolean(a, b, 2);
    ASSERT_NE(empty, 0);
    double out[6] = {42, 42, 42, 42, 42, 42};
    px_copy(0);
    EXPECT_EQ(px_bbox(empty, out), 0);
    EXPECT_EQ(err(), "");  // no message of its own, and no older one either
    for (double v : out) EXPECT_EQ(v, 42);
    EXPECT_EQ(px_bbox(0, out), 0);
    EXPECT_EQ(err(), "invalid shape handle");
}

TEST(occtMeasure, MassPropertiesOfOpenShapes) {
    std::vector<double> segs;
    kt::rect(segs, 0, 0, 2, 3);
    Id wire = px_wire_from_segs(kt::kXY.data(), 4, segs.data());
    Id tube = px_prism(wire, 0, 0, 4);  // an open shell: answered anyway
    double out[5];
    ASSERT_EQ(px_mass_props(tube, out), 1);
    EXPECT_NEAR(out[1], 10 * 4, 1e-9);
    EXPECT_EQ(px_mass_props(0, out), 0);
    EXPECT_EQ(err(), "invalid shape handle");
}

TEST(occtMeasure, SolidCounts) {
    Id a = kt::box(0, 0, 0, 1, 1, 1);
    Id b = kt::box(3, 0, 0, 1, 1, 1);
    Id c = kt::box(6, 0, 0, 1, 1, 1);
    Id ab = px_boolean(a, b, 0);
    Id abc = px_boolean(ab, c, 0);
    EXPECT_EQ(px_solid_count(abc), 3);
    EXPECT_NEAR(kt::mass(abc).volume, 3, 1e-9);  // three disjoint copies, three times the volume
    Id face = kt::rect_face(kt::kXY, 0, 0, 1, 1);
    EXPECT_EQ(px_solid_count(face), 0);
    EXPECT_EQ(px_solid_count(0), -1);
    EXPECT_EQ(err(), "invalid shape handle");
}
