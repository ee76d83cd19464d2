// Pipes and sweeps on the real kernel: rods and tubes, solid sweeps of faces with holes, surface
// sweeps of open wires, and the failures that must not pass as solids.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include "kernel.h"
#include "kernel_helpers.h"

using kt::err;
using kt::Id;

namespace {

int straight_path(double length) {
    const double points[6] = {0, 0, 0, 0, 0, length};
    return px_polyline3d(2, points);
}

}  // namespace

TEST(occtPipe, BoresOfAStraightPipe) {
    Id path = straight_path(100);
    ASSERT_NE(path, 0) << err();
    struct Case {
        const char* name;
        double bore;
        double volume;  // 0: refused
    };
    const std::vector<Case> cases = {
        {"rod", 0, 2500 * M_PI}, {"bore 4", 4, 900 * M_PI}, {"bore equal to R", 5, 0},
        {"bore beyond R", 6, 0}, {"negative bore", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Id pipe = px_pipe(path, 0, 5, c.bore);
        if (c.volume == 0) {
            EXPECT_EQ(pipe, 0);
            EXPECT_EQ(err(), "pipe: the wall must be thinner than the radius");
            continue;
        }
        ASSERT_NE(pipe, 0) << err();
        EXPECT_NEAR(kt::mass(pipe).volume, c.volume, 1e-6 * c.volume);
        EXPECT_EQ(px_solid_count(pipe), 1);
    }
    EXPECT_EQ(px_pipe(path, 0, 0, 0), 0);
    EXPECT_EQ(err(), "pipe: the wall must be thinner than the radius");
}

TEST(occtPipe, CornersOfAPolylinePath) {
    const double points[9] = {0, 0, 0, 50, 0, 0, 50, 50, 0};
    Id path = px_polyline3d(3, points);
    Id mitred = px_pipe(path, 0, 2, 0);
    ASSERT_NE(mitred, 0) << err();
    Id rounded = px_pipe(path, 1, 2, 0);
    ASSERT_NE(rounded, 0) << err();
    // A mitred elbow adds what a round one rounds off: both near the straight length's volume.
    const double straight = M_PI * 4 * 100;
    EXPECT_NEAR(kt::mass(mitred).volume, straight, 0.02 * straight);
    EXPECT_NEAR(kt::mass(rounded).volume, straight, 0.02 * straight);
    EXPECT_GT(kt::mass(mitred).volume, kt::mass(rounded).volume);
}

TEST(occtPipe, PathMustBeAWire) {
    Id face = kt::rect_face(kt::kXY, 0, 0, 1, 1);
    EXPECT_EQ(px_pipe(face, 0, 1, 0), 0);
    EXPECT_EQ(err(), "TopoDS::Wire");
}

TEST(occtSweep, FaceWithTwoHolesSweepsIntoOneSolid) {
    std::vector<double> segs;
    kt::rect(segs, 0, 0, 20, 10);
    kt::circle(segs, 5, 5, 2);
    kt::circle(segs, 15, 5, 2);
    const int counts[3] = {4, 1, 1};
    Id profile = px_face_from_loops(kt::kXY.data(), 3, counts, segs.data());
    ASSERT_NE(profile, 0) << err();
    Id path = straight_path(30);
    Id solid = px_sweep_path(profile, path);
    ASSERT_NE(solid, 0) << err();
    EXPECT_EQ(px_solid_count(solid), 1);
    EXPECT_NEAR(kt::mass(solid).volume, (200 - 8 * M_PI) * 30, 1e-6);

    // The outline alone, as a closed wire, sweeps without holes.
    std::vector<double> outline;
    kt::rect(outline, 0, 0, 20, 10);
    Id wire = px_wire_from_segs(kt::kXY.data(), 4, outline.data());
    Id block = px_sweep_path(wire, path);
    ASSERT_NE(block, 0) << err();
    EXPECT_NEAR(kt::mass(block).volume, 200 * 30, 1e-6);
}

TEST(occtSweep, OpenProfileIsASurfaceNeverASolid) {
    Id path = straight_path(20);
    // A straight profile has no plane of its own to turn square to the path: it sweeps as it lies
    // into a ruled surface.
    struct Case {
        const char* name;
        std::vector<std::array<double, 4>> lines;
        double area;
    };
    const std::vector<Case> cases = {
        {"corner", {{0, 0, 10, 0}, {10, 0, 10, 5}}, 15 * 20},
        {"one line", {{0, 0, 10, 0}}, 10 * 20},
        {"slanted line", {{0, 0, 3, 4}}, 5 * 20},
        {"two lines in a row", {{0, 0, 4, 0}, {4, 0, 10, 0}}, 10 * 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> segs;
        for (const auto& l : c.lines) kt::line(segs, l[0], l[1], l[2], l[3]);
        Id profile = px_wire_from_segs(kt::kXY.data(), static_cast<int>(c.lines.size()), segs.data());
        ASSERT_NE(profile, 0) << err();
        Id surface = px_sweep_shell(profile, path);
        ASSERT_NE(surface, 0) << err();
        EXPECT_EQ(px_solid_count(surface), 0);
        EXPECT_NEAR(kt::mass(surface).area, c.area, 1e-6);
        EXPECT_NEAR(kt::bbox(surface)[5], 20, 1e-6);
    }

    // Along a path that turns a right corner the line follows it: up 20, then 20 along x.
    const double bend[9] = {0, 0, 0, 0, 0, 20, 20, 0, 20};
    Id bent = px_polyline3d(3, bend);
    std::vector<double> across;
    kt::line(across, 0, -5, 0, 5);
    Id line = px_wire_from_segs(kt::kXY.data(), 1, across.data());
    Id turned = px_sweep_shell(line, bent);
    ASSERT_NE(turned, 0) << err();
    EXPECT_NEAR(kt::mass(turned).area, 10 * 40, 1e-6);
    EXPECT_NEAR(kt::bbox(turned)[3], 20, 1e-6);
    // A line that runs along the path would sweep no area at all.
    const double level[6] = {0, 0, 0, 20, 0, 0};
    Id flat = px_polyline3d(2, level);
    Id along_x = px_wire_from_segs(kt::kXY.data(), 1, std::vector<double>{0, 4, 0, 0, 10, 0}.data());
    EXPECT_EQ(px_sweep_shell(along_x, flat), 0);
    EXPECT_EQ(err(), "surface sweep: the profile line runs along the path");

    std::vector<double> segs;
    kt::line(segs, 0, 0, 10, 0);
    kt::line(segs, 10, 0, 10, 5);
    Id open = px_wire_from_segs(kt::kXY.data(), 2, segs.data());
    // A solid sweep of the same open wire would only be an open shell: refused.
    EXPECT_EQ(px_sweep_path(open, path), 0);
    EXPECT_EQ(err(), "sweep: the profile did not sweep into a closed solid");

    Id face = kt::rect_face(kt::kXY, 0, 0, 1, 1);
    EXPECT_EQ(px_sweep_shell(face, path), 0);
    EXPECT_EQ(err(), "surface sweep needs a profile wire and a path");
    EXPECT_EQ(px_sweep_path(face, face), 0);
    EXPECT_EQ(err(), "TopoDS::Wire");
}

TEST(occtSweep, HoleThatCannotBeSweptFailsTheCall) {
    // A face whose inner boundary is an open arc: its outline sweeps, its hole cannot close.
    const gp_Pln plane;
    TopoDS_Face face = BRepBuilderAPI_MakeFace(
        plane, BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(20, 0, 0), gp_Pnt(20, 20, 0), gp_Pnt(0, 20, 0),
                                          Standard_True)
                   .Wire());
    const gp_Circ circle(gp_Ax2(gp_Pnt(10, 10, 0), gp::DZ()), 3);
    const TopoDS_Wire arc = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle, 0, M_PI).Edge()).Wire();
    BRep_Builder().Add(face, arc);
    Id profile = kernel::put(face);
    Id path = straight_path(10);
    EXPECT_EQ(px_sweep_path(profile, path), 0);
    EXPECT_EQ(err(), "sweep: a hole of the profile could not be swept");
}
