// Primitives and measuring queries: cylinder and cone, distances, tight boxes, mass properties (of
// spline-bounded bodies too) and solid counts, with the failure answers of each query.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Solid.hxx>

#include "kernel.h"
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

// Faces that enclose nothing beside closed solids (a loose face, an open shell, a solid whose shell
// is open) add their area but neither volume nor weight: two 100 mm cubes measure 2,000,000 mm³
// centred between them, whatever lies beside them. The loose face sits 150 from the middle of the
// box around everything, where integrating it over the divergence would shift the volume by 500,000.
TEST(occtMeasure, OnlyClosedSolidsHaveVolume) {
    const Id left = kt::box(0, 0, 0, 100, 100, 100), right = kt::box(200, 0, 0, 100, 100, 100);
    const int cubes[2] = {left, right};
    const Id two_cubes = px_compound(2, cubes);
    const Id loose_face = kt::rect_face({0, 0, 300, 1, 0, 0, 0, 0, 1}, 0, 0, 100, 100);
    std::vector<double> segs;
    kt::rect(segs, 0, 0, 100, 100);
    const Id outline = px_wire_from_segs(kt::kXY.data(), 4, segs.data());
    const Id wall = px_prism(outline, 0, 0, 300);  // an open shell
    TopoDS_Shape wall_shape;
    ASSERT_TRUE(kernel::get(wall, wall_shape));
    BRep_Builder builder;
    TopoDS_Solid open_solid;
    builder.MakeSolid(open_solid);
    builder.Add(open_solid, TopExp_Explorer(wall_shape, TopAbs_SHELL).Current());
    const Id open_id = kernel::put(open_solid);

    struct Case {
        const char* name;
        int beside;
        double area;  // of what lies beside the cubes
    };
    for (const Case& c : {Case{"loose face", loose_face, 100 * 100}, Case{"open shell", wall, 4 * 100 * 300},
                          Case{"open solid", open_id, 4 * 100 * 300}}) {
        SCOPED_TRACE(c.name);
        const int parts[2] = {two_cubes, c.beside};
        const Id body = px_compound(2, parts);
        ASSERT_NE(body, 0) << err();
        const kt::Mass m = kt::mass(body);
        EXPECT_NEAR(m.volume, 2e6, 1e-3);
        EXPECT_NEAR(m.area, 12 * 100 * 100 + c.area, 1e-3);
        EXPECT_NEAR(m.centre[0], 150, 1e-9);
        EXPECT_NEAR(m.centre[1], 50, 1e-9);
        EXPECT_NEAR(m.centre[2], 50, 1e-9);
    }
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

namespace {

using Pole = std::array<double, 2>;

// A sketched closed spline: one closed chain of four cubic Bezier spans.
const std::vector<Pole> kBlob = {{0, 0},
                                 {8, -3.333333333},
                                 {16.245614035, -4.824561404},
                                 {20, 0},
                                 {22.815789474, 3.618421053},
                                 {23.105263158, 10.789473684},
                                 {20, 15},
                                 {15.859649123, 20.614035088},
                                 {5.684210526, 20.964912281},
                                 {0, 15},
                                 {-4.263157895, 10.526315789},
                                 {-6, 2.5},
                                 {0, 0}};

// The region's measures from its Bezier chain by Green's theorem. The area and moment integrands
// are polynomials in the span parameter and the arc-length ones smooth, so 5-point Gauss-Legendre
// on 64 pieces of each span gives them to rounding. x is shifted by shift_x.
struct Region {
    double area = 0, mx = 0, my = 0, mxy = 0;  // ∫dA, ∫x dA, ∫y dA, ∫xy dA
    double perimeter = 0, x_length = 0;        // ∮ds, ∮x ds
};

Region measure(const std::vector<Pole>& q, double shift_x) {
    static const double node[5] = {-0.906179845938664, -0.538469310105683, 0, 0.538469310105683, 0.906179845938664};
    static const double weight[5] = {0.236926885056189, 0.478628670499366, 0.568888888888889, 0.478628670499366,
                                     0.236926885056189};
    const int pieces = 64;
    Region r;
    for (std::size_t i = 0; i + 3 < q.size(); i += 3) {
        for (int k = 0; k < pieces; ++k) {
            for (int g = 0; g < 5; ++g) {
                const double t = (k + (node[g] + 1) / 2) / pieces, s = 1 - t, w = weight[g] / 2 / pieces;
                const double b[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
                const double d[4] = {-3 * s * s, 3 * s * s - 6 * s * t, 6 * s * t - 3 * t * t, 3 * t * t};
                double x = shift_x, y = 0, dx = 0, dy = 0;
                for (int j = 0; j < 4; ++j) {
                    x += b[j] * q[i + j][0];
                    y += b[j] * q[i + j][1];
                    dx += d[j] * q[i + j][0];
                    dy += d[j] * q[i + j][1];
                }
                r.area += w * (x * dy - y * dx) / 2;
                r.mx += w * x * x * dy / 2;
                r.my -= w * y * y * dx / 2;
                r.mxy += w * x * x * y * dy / 2;
                r.perimeter += w * std::hypot(dx, dy);
                r.x_length += w * x * std::hypot(dx, dy);
            }
        }
    }
    return r;
}

int blob_face(const std::array<double, 9>& plane, double shift_x) {
    std::vector<double> segs = {5, 2.0 * kBlob.size()};
    for (const Pole& p : kBlob) segs.insert(segs.end(), {p[0] + shift_x, p[1]});
    const int one = 1;
    return px_face_from_loops(plane.data(), 1, &one, segs.data());
}

void expect_relative(double got, double want, const char* what) {
    EXPECT_NEAR(got, want, 1e-9 * std::abs(want)) << what;
}

}  // namespace

// Cylindrical walls, whole and in part, facing in and out, in every placement: a plate with an
// off-centre hole, a half disc and a sixth of a disc, each extruded by 10.
TEST(occtMeasure, CylindricalWallsMeasureExactlyWherever) {
    struct Case {
        const char* name;
        std::vector<int> counts;
        std::vector<double> segs;
        double area, cx, cy;  // of the profile
    };
    std::vector<double> plate, half, sector;
    kt::rect(plate, 0, 0, 20, 10);
    kt::circle(plate, 5, 5, 2);
    half = {1, 6, 0, -3, 0, 3, 3, 0};
    kt::line(half, 0, 3, 0, -3);
    const double ex = 1.5, ey = 1.5 * std::sqrt(3.0);  // 60° round from (3, 0)
    sector = {1, 6, 3, 0, ex, ey, 3 * std::cos(M_PI / 6), 1.5};
    kt::line(sector, ex, ey, 0, 0);
    kt::line(sector, 0, 0, 3, 0);
    const double hole = M_PI * 4;
    const std::vector<Case> cases = {
        {"plate with a hole", {4, 1}, plate, 200 - hole, (200 * 10 - hole * 5) / (200 - hole), 5},
        {"half disc", {2}, half, M_PI * 9 / 2, 4 / M_PI, 0},
        // its centroid lies 6/π out along the bisector at 30°
        {"sixth of a disc", {3}, sector, M_PI * 3 / 2, 6 / M_PI * std::cos(M_PI / 6), 3 / M_PI},
    };
    for (const Case& c : cases) {
        for (const kt::Placement& p : kt::placements()) {
            SCOPED_TRACE(std::string(c.name) + ", " + p.name);
            Id face = px_face_from_loops(p.plane.data(), static_cast<int>(c.counts.size()), c.counts.data(),
                                         c.segs.data());
            ASSERT_NE(face, 0) << err();
            const kt::Vec v = p.along(10);
            Id prism = px_prism(face, v[0], v[1], v[2]);
            ASSERT_NE(prism, 0) << err();
            const kt::Mass m = kt::mass(prism);
            expect_relative(m.volume, 10 * c.area, "volume");
            const kt::Vec base = p.at(c.cx, c.cy), mid = p.along(5);
            EXPECT_LT(kt::distance(m.centre, {base[0] + mid[0], base[1] + mid[1], base[2] + mid[2]}), 1e-8);
        }
    }
}

// Faces bounded by splines and the bodies made of them measure to the precision of the geometry:
// the region's own face, its extrusion (in every placement), its revolution, and an extruded
// ellipse, whose wall the library's integration gets wrong at its fixed order.
TEST(occtMeasure, SplineBoundedBodiesMeasureExactly) {
    const Region blob = measure(kBlob, 0);
    ASSERT_NEAR(blob.area, 466.0032894, 1e-6);  // the reference itself: the sketcher's area of this region

    Id face = blob_face(kt::kXY, 0);
    ASSERT_NE(face, 0) << err();
    expect_relative(kt::mass(face).area, blob.area, "face area");
    EXPECT_EQ(kt::mass(face).volume, 0);

    for (const kt::Placement& p : kt::placements()) {
        SCOPED_TRACE(p.name);
        Id sketch = blob_face(p.plane, 0);
        const kt::Vec v = p.along(10);
        Id prism = px_prism(sketch, v[0], v[1], v[2]);
        ASSERT_NE(prism, 0) << err();
        const kt::Mass m = kt::mass(prism);
        expect_relative(m.volume, 10 * blob.area, "prism volume");
        expect_relative(m.area, 2 * blob.area + 10 * blob.perimeter, "prism area");
        const kt::Vec base = p.at(blob.mx / blob.area, blob.my / blob.area), half = p.along(5);
        EXPECT_LT(kt::distance(m.centre, {base[0] + half[0], base[1] + half[1], base[2] + half[2]}), 1e-8);
    }

    // Turned about the sketch's y axis, 10 away from it: Pappus for the volume and the area.
    const Region shifted = measure(kBlob, 10);
    Id ring_face = blob_face(kt::kXY, 10);
    const double origin[3] = {0, 0, 0}, y[3] = {0, 1, 0};
    Id ring = px_revolve(ring_face, origin, y, 2 * M_PI);
    ASSERT_NE(ring, 0) << err();
    const kt::Mass r = kt::mass(ring);
    expect_relative(r.volume, 2 * M_PI * shifted.mx, "ring volume");
    expect_relative(r.area, 2 * M_PI * shifted.x_length, "ring area");
    EXPECT_LT(kt::distance(r.centre, {0, shifted.mxy / shifted.mx, 0}), 1e-8);

    // An ellipse of radii 10 and 5, extruded by 10. Its perimeter by the trapezoid rule, exact to
    // rounding for a smooth periodic integrand.
    std::vector<double> ellipse = {3, 5, 0, 0, 10, 5, 0};
    const int one = 1;
    Id oval = px_face_from_loops(kt::kXY.data(), 1, &one, ellipse.data());
    Id column = px_prism(oval, 0, 0, 10);
    ASSERT_NE(column, 0) << err();
    double perimeter = 0;
    const int n = 4096;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / n;
        perimeter += std::hypot(10 * std::sin(t), 5 * std::cos(t)) * 2 * M_PI / n;
    }
    const kt::Mass c = kt::mass(column);
    expect_relative(c.volume, 500 * M_PI, "column volume");
    expect_relative(c.area, 2 * 50 * M_PI + 10 * perimeter, "column area");
}
