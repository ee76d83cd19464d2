// Profile segments read back by the kernel: every kind of the encoding with its geometry and each
// of its error texts, wires, faces with holes, and polylines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <BRepCheck_Analyzer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>

#include "kernel.h"
#include "kernel_helpers.h"

using kt::err;
using kt::Id;

namespace {

// One row of the encoding table: the segments, how many there are, and either the exact error text
// expected or the bounds expected.
struct WireCase {
    const char* name;
    std::vector<double> segs;
    // Counts segments, not numbers. Each segment is a kind code, then how many numbers follow,
    // then those numbers; this is why the rows with an unknown code and count 2 step over {9, 2,
    // 5, 5}.
    int count;
    const char* error;            // nullptr: the wire is made
    std::array<double, 6> box{};  // expected bounds of the wire in the XY plane (when made)
};

}  // namespace

TEST(occtProfile, SegmentEncodingTable) {
    // Tolerance added on top of the 1e-4 allowed for each bound.
    const double k = 1e-6;
    const std::vector<WireCase> cases = {
        {"line", {0, 4, 1, 2, 4, 6}, 1, nullptr, {1, 2, 0, 4, 6, 0}},
        {"arc through a point above", {1, 6, 0, 0, 2, 0, 1, 1}, 1, nullptr, {0, 0, 0, 2, 1, 0}},
        {"circle", {2, 3, 1, 1, 2}, 1, nullptr, {-1, -1, 0, 3, 3, 0}},
        {"ellipse major along Y when r2 > r", {3, 5, 0, 0, 2, 5, 0}, 1, nullptr, {-2, -5, 0, 2, 5, 0}},
        {"ellipse major along X when r > r2", {3, 5, 0, 0, 5, 2, 0}, 1, nullptr, {-5, -2, 0, 5, 2, 0}},
        {"ellipse turned a quarter", {3, 5, 0, 0, 5, 2, M_PI / 2}, 1, nullptr, {-2, -5, 0, 2, 5, 0}},
        {"spline", {4, 6, 0, 0, 1, 1, 2, 0}, 1, nullptr, {0, 0, 0, 2, 1, 0}},
        {"bezier of four poles", {5, 8, 0, 0, 0, 1, 1, 1, 1, 0}, 1, nullptr, {0, 0, 0, 1, 0.75, 0}},
        {"bezier of seven poles",
         {5, 14, 0, 0, 0, 1, 1, 1, 1, 0, 1, -1, 2, -1, 2, 0},
         1,
         nullptr,
         {0, -0.75, 0, 2, 0.75, 0}},
        {"line then unknown code", {0, 4, 0, 0, 1, 0, 9, 2, 5, 5}, 2, nullptr, {0, 0, 0, 1, 0, 0}},
        {"short line skipped", {0, 4, 0, 0, 1, 0, 0, 4, 1, 0, 1, 1e-12}, 2, nullptr, {0, 0, 0, 1, 0, 0}},
        {"arc on one line", {1, 6, 0, 0, 2, 0, 1, 0}, 1, "GC_MakeArcOfCircle::Value() - no result"},
        {"negative circle", {2, 3, 0, 0, -1}, 1, "gp_Circ() - radius should be positive number"},
        {"negative ellipse", {3, 5, 0, 0, 2, -1, 0}, 1, "gp_Elips() - invalid construction parameters"},
        {"spline of equal points", {4, 4, 1, 1, 1, 1}, 1, "Standard_ConstructionError"},
        {"bezier of three poles", {5, 6, 0, 0, 1, 1, 2, 0}, 1, "bad spline poles"},
        {"bezier of five poles", {5, 10, 0, 0, 1, 1, 2, 0, 3, 1, 4, 0}, 1, "bad spline poles"},
        {"bezier of six poles", {5, 12, 0, 0, 1, 1, 2, 0, 3, 1, 4, 0, 5, 1}, 1, "bad spline poles"},
        {"unknown code first", {9, 2, 5, 5}, 1, "profile is not a connected chain"},
        {"lines that do not touch", {0, 4, 0, 0, 1, 0, 0, 4, 5, 5, 6, 6}, 2, "profile is not a connected chain"},
        {"only short lines", {0, 4, 1, 1, 1, 1}, 1, "path is not connected"},
        {"no segments", {}, 0, "path is not connected"},
    };
    // Worked rows: circle {2, 3, 1, 1, 2} is centre (1, 1) with radius 2, so its bounds run from
    // -1 to 3 both ways. The ellipse rows show r lying along X and r2 along Y before the turn. The
    // four-pole bezier (0,0),(0,1),(1,1),(1,0) peaks at t = 0.5 at 3/8 + 3/8 = 0.75. The
    // seven-pole row is two such cubics sharing (1, 0), reaching ±0.75.
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.name);
        // px_copy on id 0 fails and leaves its own message, so an error row passes only if the
        // wire call writes its text over it.
        px_copy(0);  // leaves an unrelated text behind
        // In the XY frame a sketch point (u, v) is the world point (u, v, 0), which is why every
        // expected z bound is 0.
        Id wire = px_wire_from_segs(kt::kXY.data(), c.count, c.segs.data());
        if (c.error) {
            EXPECT_EQ(wire, 0);
            EXPECT_EQ(err(), c.error);
            continue;
        }
        ASSERT_NE(wire, 0) << err();
        const auto box = kt::bbox(wire);
        // Bounds are min x, y, z, then max x, y, z.
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-4 + k) << i;
    }
}

// An arc from (0,0) to (2,0) through (1,1) lies on the circle with centre (1,0) and radius 1,
// above the x axis.
TEST(occtProfile, ArcRunsOnTheUpperHalfOfItsCircle) {
    Id wire = px_wire_from_segs(kt::kXY.data(), 1, std::vector<double>{1, 6, 0, 0, 2, 0, 1, 1}.data());
    ASSERT_NE(wire, 0);
    double out[14];
    const double near_top[3] = {1, 1.2, 0};
    // Kind 0 asks for the nearest edge; (1, 1.2) lies just above the arc's top at (1, 1). In the
    // record, out[0] = 2 marks a circle, out[1..3] is its centre and out[7] its radius.
    ASSERT_EQ(px_ref_geom(wire, 0, near_top, out), 1);
    EXPECT_EQ(out[0], 2);  // circle
    EXPECT_NEAR(out[1], 1, 1e-9);
    EXPECT_NEAR(out[2], 0, 1e-9);
    EXPECT_NEAR(out[7], 1, 1e-9);
}

TEST(occtProfile, SplineIsPeriodicOnlyWithThreePointsOrMoreThatClose) {
    const int one = 1;
    // Three points whose first and last coincide: a closed curve through the first two.
    const std::vector<double> three = {4, 6, 0, 0, 4, 0, 0, 0};
    Id wire = px_wire_from_segs(kt::kXY.data(), 1, three.data());
    ASSERT_NE(wire, 0) << err();
    // The result goes unchecked; only the open-loop text must not appear, which shows the
    // three-point run is read as closed.
    px_face_from_loops(kt::kXY.data(), 1, &one, three.data());
    EXPECT_NE(err(), "profile loop is not closed");
    // A closed run of four points bounds a face through the first three.
    const std::vector<double> four = {4, 8, 0, 0, 4, 0, 2, 3, 0, 0};
    Id face = px_face_from_loops(kt::kXY.data(), 1, &one, four.data());
    ASSERT_NE(face, 0) << err();
    // The points (0,0),(4,0),(2,3) span a triangle of area 6; an area above 4 shows the closed
    // curve encloses a real region.
    EXPECT_GT(kt::mass(face).area, 4);
    // Two points are never periodic.
    const std::vector<double> two = {4, 4, 0, 0, 4, 0};
    EXPECT_NE(Id(px_wire_from_segs(kt::kXY.data(), 1, two.data())), 0);
    // Two points give an open wire, which a face refuses.
    EXPECT_EQ(px_face_from_loops(kt::kXY.data(), 1, &one, two.data()), 0);
    EXPECT_EQ(err(), "profile loop is not closed");
}

// Each row gives the segment count per loop (the first loop is the outline, the rest are holes),
// then either an error or the expected area and face count.
TEST(occtProfile, FaceLoopsAndTheirErrors) {
    struct Case {
        const char* name;
        std::vector<int> counts;
        std::vector<double> segs;
        const char* error;
        double area = 0;
        int faces = 0;
    };
    // kt::rect appends four lines, while kt::circle and kt::line each append one segment; hence
    // loop counts of 4 and 1.
    std::vector<double> outline, inside, outside, splitting, shorts;
    kt::rect(outline, 0, 0, 10, 10);
    inside = outline;
    kt::circle(inside, 5, 5, 2);
    outside = outline;
    kt::circle(outside, 30, 30, 2);
    splitting = outline;
    // This rectangle, x 4 to 6 and y -1 to 11, crosses the outline top and bottom and cuts out a 2
    // × 10 strip: 100 − 20 = 80 is left, in two pieces.
    kt::rect(splitting, 4, -1, 6, 11);
    // A line of zero length, from (1, 1) to (1, 1).
    kt::line(shorts, 1, 1, 1, 1);
    std::vector<double> open;
    kt::line(open, 0, 0, 10, 0);
    kt::line(open, 10, 0, 10, 10);
    // Holes that meet the outline or each other, or lie outside it within its box, are cut out.
    std::vector<double> tangent = outline, overlapping = outline, nested = outline, clockwise = outline, notch;
    kt::circle(tangent, 2, 5, 2);
    kt::circle(overlapping, 4, 5, 2);
    kt::circle(overlapping, 6, 5, 2);
    kt::circle(nested, 5, 5, 3);
    kt::circle(nested, 5, 5, 1);
    // The square from 3 to 7 is drawn clockwise. It still removes 16, leaving 84.
    for (const auto& [a, b] : std::vector<std::pair<std::array<double, 2>, std::array<double, 2>>>{
             {{3, 3}, {3, 7}}, {{3, 7}, {7, 7}}, {{7, 7}, {7, 3}}, {{7, 3}, {3, 3}}})
        kt::line(clockwise, a[0], a[1], b[0], b[1]);
    // An L shape of 10 × 2 plus 2 × 8 = 36. The circle at (6, 6) with radius 1 sits in its notch,
    // so the area stays 36.
    const double l[][2] = {{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}};
    for (int i = 0; i < 6; ++i) kt::line(notch, l[i][0], l[i][1], l[(i + 1) % 6][0], l[(i + 1) % 6][1]);
    kt::circle(notch, 6, 6, 1);
    // For r = 2 and centres d = 2 apart: 2r²·acos(d/2r) = 8·acos(0.5), minus (d/2)·√(4r² − d²) =
    // √12. Two overlapping holes therefore remove 8π − lens.
    const double lens = 8 * std::acos(0.5) - std::sqrt(12.0);  // two r 2 discs 2 apart share this
    const std::vector<Case> cases = {
        {"outline", {4}, outline, nullptr, 100, 1},
        {"hole inside", {4, 1}, inside, nullptr, 100 - M_PI * 4, 1},
        {"hole outside leaves the outline whole", {4, 1}, outside, nullptr, 100, 1},
        {"hole across the outline splits it", {4, 4}, splitting, nullptr, 80, 2},
        {"hole touching the outline", {4, 1}, tangent, nullptr, 100 - M_PI * 4, 1},
        {"overlapping holes", {4, 1, 1}, overlapping, nullptr, 100 - (8 * M_PI - lens), 1},
        {"hole within a hole", {4, 1, 1}, nested, nullptr, 100 - M_PI * 9, 1},
        {"hole drawn clockwise", {4, 4}, clockwise, nullptr, 84, 1},
        {"hole in the notch of an L, outside it", {6, 1}, notch, nullptr, 36, 1},
        {"open loop", {2}, open, "profile loop is not closed"},
        {"loop of short lines", {1}, shorts, "profile loop is not closed"},
        {"no loops", {}, {}, "empty profile"},
        {"broken segment", {1}, {2, 3, 0, 0, -1}, "gp_Circ() - radius should be positive number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        px_copy(0);
        // The loop count comes from counts.size(); the "no loops" row passes 0 loops and empty
        // data.
        Id face = px_face_from_loops(kt::kXY.data(), static_cast<int>(c.counts.size()), c.counts.data(), c.segs.data());
        if (c.error) {
            EXPECT_EQ(face, 0);
            EXPECT_EQ(err(), c.error);
            continue;
        }
        ASSERT_NE(face, 0) << err();
        EXPECT_NEAR(kt::mass(face).area, c.area, 1e-6);
        // A prism 1 along z of the profile; the splitting row must give one solid for each of its
        // 2 faces.
        Id solid = px_prism(face, 0, 0, 1);
        EXPECT_EQ(px_solid_count(solid), c.faces);  // one solid per face of the profile
    }
}

// A 300 × 300 plate with 10 × 10 holes of radius 4 centred at 15, 45, …, 285: 101 wires and an
// area of 90000 − 1600π.
TEST(occtProfile, PlateWithAGridOfHolesIsOneValidFace) {
    std::vector<double> segs;
    kt::rect(segs, 0, 0, 300, 300);
    std::vector<int> counts = {4};
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            kt::circle(segs, 15 + 30 * i, 15 + 30 * j, 4);
            counts.push_back(1);
        }
    // Origin (5, -7, 2), X (0, 1, 0), and a normal (1, 0, 1) that is not unit length.
    const std::array<double, 9> tilted = {5, -7, 2, 0, 1, 0, 1, 0, 1};  // also off the origin
    for (const auto* plane : {&kt::kXY, &tilted}) {
        Id face = px_face_from_loops(plane->data(), static_cast<int>(counts.size()), counts.data(), segs.data());
        ASSERT_NE(face, 0) << err();
        TopoDS_Shape shape;
        // kernel::get gives the OpenCASCADE shape behind an id, so validity and the wire count are
        // checked on the shape itself.
        ASSERT_TRUE(kernel::get(face, shape));
        ASSERT_EQ(shape.ShapeType(), TopAbs_FACE);
        EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
        int wires = 0;
        for (TopExp_Explorer ex(shape, TopAbs_WIRE); ex.More(); ex.Next()) ++wires;
        EXPECT_EQ(wires, 101);
        const double area = 90000 - 100 * M_PI * 16;
        EXPECT_NEAR(kt::mass(face).area, area, 1e-6);
        const double* n = plane->data() + 6;
        // |(1, 0, 1)| = √2, so k = 6/√2 and the vector is about (4.24, 0, 4.24), of length 6. For
        // XY, k is 6.
        const double k = 6 / std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        Id solid = px_prism(face, n[0] * k, n[1] * k, n[2] * k);  // 6 along the normal
        ASSERT_NE(solid, 0) << err();
        EXPECT_NEAR(kt::mass(solid).volume, area * 6, 1e-5);
        TopoDS_Shape body;
        ASSERT_TRUE(kernel::get(solid, body));
        EXPECT_TRUE(BRepCheck_Analyzer(body).IsValid());
    }
}

TEST(occtProfile, PlaneFrameErrors) {
    std::vector<double> segs;
    kt::line(segs, 0, 0, 1, 0);
    // zero_normal zeroes the last three numbers (the normal), zero_x the middle three (X). Both
    // fail with the same gp_Dir text.
    const std::array<double, 9> zero_normal = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    const std::array<double, 9> zero_x = {0, 0, 0, 0, 0, 0, 0, 0, 1};
    // Here X is (0, 0, 2), lying along the normal (0, 0, 1), so no frame can be built at right
    // angles.
    const std::array<double, 9> parallel = {0, 0, 0, 0, 0, 2, 0, 0, 1};
    for (const auto* plane : {&zero_normal, &zero_x}) {
        EXPECT_EQ(px_wire_from_segs(plane->data(), 1, segs.data()), 0);
        EXPECT_EQ(err(), "gp_Dir() - input vector has zero norm");
    }
    EXPECT_EQ(px_wire_from_segs(parallel.data(), 1, segs.data()), 0);
    // For a parallel X only a non-empty message is required, not a particular text.
    EXPECT_FALSE(err().empty());
}

TEST(occtProfile, SketchPointsLandInThePlaneFrame) {
    // X is taken at right angles to the normal, Y = N × X; the circle starts on X and runs
    // counter-clockwise seen from the normal.
    for (const kt::Placement& p : kt::placements()) {
        SCOPED_TRACE(p.name);
        std::vector<double> segs;
        kt::line(segs, 2, 3, 5, 7);
        Id wire = px_wire_from_segs(p.plane.data(), 1, segs.data());
        ASSERT_NE(wire, 0);
        double out[14];
        // p.at maps sketch (u, v) into the world. (3.5, 5) is the midpoint of the line, so the
        // edge found is that line.
        const kt::Vec mid = p.at(3.5, 5);
        ASSERT_EQ(px_ref_geom(wire, 0, mid.data(), out), 1);
        // out[8..10] and out[11..13] hold the edge's two ends.
        EXPECT_LT(kt::distance({out[8], out[9], out[10]}, p.at(2, 3)), 1e-9);
        EXPECT_LT(kt::distance({out[11], out[12], out[13]}, p.at(5, 7)), 1e-9);
    }
}

TEST(occtProfile, Polylines) {
    const std::vector<double> abc = {0, 0, 0, 3, 0, 0, 3, 4, 0};
    // The count is of points, each an x, y, z triple.
    Id path = px_polyline3d(3, abc.data());
    ASSERT_NE(path, 0);
    EXPECT_EQ(kt::bbox(path), (std::array<double, 6>{0, 0, 0, 3, 4, 0}));

    const std::vector<double> aab = {1, 1, 1, 1, 1, 1, 4, 5, 1};
    // The first two points are equal, so the repeat is dropped. One straight edge (type 1) is
    // left, from (1,1,1) to (4,5,1), with its midpoint at (2.5, 3, 1).
    Id edge = px_polyline3d(3, aab.data());
    ASSERT_NE(edge, 0);
    double out[14];
    const double mid[3] = {2.5, 3, 1};
    ASSERT_EQ(px_ref_geom(edge, 0, mid, out), 1);
    EXPECT_EQ(out[0], 1);
    EXPECT_LT(kt::distance({out[8], out[9], out[10]}, {1, 1, 1}), 1e-9);
    EXPECT_LT(kt::distance({out[11], out[12], out[13]}, {4, 5, 1}), 1e-9);

    const std::vector<double> same = {2, 2, 2, 2, 2, 2, 2, 2, 2};
    // Zero points, one point, and three equal points all lack two different points.
    for (int n : {0, 1, 3}) {
        EXPECT_EQ(px_polyline3d(n, same.data()), 0);
        EXPECT_EQ(err(), "path needs at least two different points");
    }
}
