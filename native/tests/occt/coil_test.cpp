// Coils, threads and ribs on the real kernel.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include <BRep_Builder.hxx>
#include <TopoDS_Wire.hxx>

#include "kernel.h"
#include "kernel_helpers.h"

using kt::err;
using kt::Id;

namespace {

// A wire made but given no edges.
TopoDS_Wire empty_wire() {
    TopoDS_Wire wire;
    BRep_Builder().MakeWire(wire);
    return wire;
}

}  // namespace

namespace {

// The plane x–z seen from −y: its sketch y axis is the global z axis.
constexpr std::array<double, 9> kXZ = {0, 0, 0, 1, 0, 0, 0, -1, 0};

const double kOrigin[3] = {0, 0, 0};
const double kUp[3] = {0, 0, 1};

int disc(double cx, double r) {
    std::vector<double> segs;
    kt::circle(segs, cx, 0, r);
    const int one = 1;
    return px_face_from_loops(kXZ.data(), 1, &one, segs.data());
}

// Helix length of `turns` turns of radius rho and the given pitch.
double helix_length(double rho, double pitch, double turns) {
    return turns * std::sqrt(4 * M_PI * M_PI * rho * rho + pitch * pitch);
}

}  // namespace

TEST(occtCoil, RadiusTenPitchFiveThreeTurnsRisesFifteen) {
    Id profile = disc(10, 1);
    ASSERT_NE(profile, 0) << err();
    Id coil = px_coil(profile, kOrigin, kUp, 1, 5, 3);
    ASSERT_NE(coil, 0) << err();
    EXPECT_EQ(px_solid_count(coil), 1);
    const auto box = kt::bbox(coil);
    EXPECT_NEAR(box[2], -1, 1e-3);
    EXPECT_NEAR(box[5], 16, 1e-3);  // starts at the profile's centre, rises 3 · 5
    EXPECT_NEAR(box[3], 11, 1e-2);
    EXPECT_NEAR(box[0], -11, 1e-2);
    // The disc swept along the helix through its centre (Pappus).
    EXPECT_NEAR(kt::mass(coil).volume, M_PI * helix_length(10, 5, 3), 0.01 * M_PI * helix_length(10, 5, 3));
}

TEST(occtCoil, FlagZeroWindsTheOtherWay) {
    Id profile = disc(10, 1);
    struct Case {
        int right_handed;
        double y_sign;  // a quarter turn about +z from +x ends at +y when right-handed
    };
    for (const Case c : {Case{1, 1}, Case{0, -1}, Case{7, 1}}) {
        SCOPED_TRACE(c.right_handed);
        Id coil = px_coil(profile, kOrigin, kUp, c.right_handed, 5, 0.25);
        ASSERT_NE(coil, 0) << err();
        const kt::Mass m = kt::mass(coil);
        EXPECT_GT(m.centre[1] * c.y_sign, 3);
        EXPECT_NEAR(kt::bbox(coil)[5], 1.25 + 1, 1e-3);
    }
}

TEST(occtCoil, WireProfileTakesItsCentreFromTheWire) {
    // The circle's wire lies 10 from the axis that passes through its plane's origin.
    std::vector<double> segs;
    kt::circle(segs, 10, 0, 1);
    Id wire = px_wire_from_segs(kXZ.data(), 1, segs.data());
    ASSERT_NE(wire, 0) << err();
    Id from_wire = px_coil(wire, kOrigin, kUp, 1, 5, 3);
    ASSERT_NE(from_wire, 0) << err();
    Id face = disc(10, 1);
    Id from_face = px_coil(face, kOrigin, kUp, 1, 5, 3);
    EXPECT_NEAR(kt::mass(from_wire).volume, kt::mass(from_face).volume, 1e-6);
    EXPECT_NEAR(kt::bbox(from_wire)[5], 16, 1e-3);
}

TEST(occtCoil, Refusals) {
    Id centred = disc(0, 1);
    EXPECT_EQ(px_coil(centred, kOrigin, kUp, 1, 5, 3), 0);
    EXPECT_EQ(err(), "profile centre lies on the axis");
    Id profile = disc(10, 1);
    const double zero[3] = {0, 0, 0};
    EXPECT_EQ(px_coil(profile, kOrigin, zero, 1, 5, 3), 0);
    EXPECT_EQ(err(), "gp_Dir() - input vector has zero norm");
    // An open wire only sweeps into an open shell: not a coil.
    std::vector<double> segs;
    kt::line(segs, 9, 0, 11, 0);
    kt::line(segs, 11, 0, 11, 1);
    Id open = px_wire_from_segs(kXZ.data(), 2, segs.data());
    EXPECT_EQ(px_coil(open, kOrigin, kUp, 1, 5, 3), 0);
    EXPECT_EQ(err(), "coil sweep did not close into a solid");
    Id block = kt::box(9, -1, -1, 2, 2, 2);
    EXPECT_EQ(px_coil(block, kOrigin, kUp, 1, 5, 3), 0);
    EXPECT_EQ(err(), "TopoDS::Wire");
}

TEST(occtThread, CutsIntoShaftsAndHoles) {
    Id shaft = px_cylinder(kOrigin, kUp, 5, 20);
    const double base[3] = {0, 0, -1};
    Id block = kt::box(-10, -10, 0, 20, 20, 20);
    Id drill = px_cylinder(base, kUp, 4.25, 22);
    Id holed = px_boolean(block, drill, 1);
    ASSERT_NE(holed, 0) << err();
    struct Case {
        const char* name;
        int body;
        int external;
        double length;
    };
    // M10 × 1.5: an external thread over 10 mm of a Ø10 shaft, and tapped holes of 10 and 10.5 mm
    // (their turns end on a quarter and on a half pitch).
    const std::vector<Case> cases = {
        {"shaft", shaft, 1, 10},
        {"tapped hole", holed, 0, 10.5},
        {"short tapped hole", holed, 0, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double before = kt::mass(c.body).volume;
        Id threaded = px_thread(c.body, kOrigin, kUp, c.external, 5, 1.5, c.length);
        ASSERT_NE(threaded, 0) << err();
        const double removed = before - kt::mass(threaded).volume;
        // The groove: about turns · 2π · mean radius · depth · half width.
        const double depth = 0.6134 * 1.5, half = 0.03 + depth * std::tan(M_PI / 6);
        const double mean = c.external ? 5 - depth / 2 : 5 + depth / 2;
        const double expected = std::max(c.length / 1.5, 0.25) * 2 * M_PI * mean * depth * half;
        EXPECT_GT(removed, 0.05 * expected);
        EXPECT_LT(removed, 1.5 * expected);
        EXPECT_EQ(px_solid_count(threaded), 1);
    }
}

TEST(occtThread, BodyThatDoesNotReachTheThread) {
    Id thin = px_cylinder(kOrigin, kUp, 3, 20);
    EXPECT_EQ(px_thread(thin, kOrigin, kUp, 1, 5, 1.5, 10), 0);
    EXPECT_EQ(err(), "the thread could not be cut into the body");
    const double zero[3] = {0, 0, 0};
    EXPECT_EQ(px_thread(thin, kOrigin, zero, 1, 5, 1.5, 10), 0);
    EXPECT_EQ(err(), "gp_Dir() - input vector has zero norm");
}

namespace {

// An L of two 10 mm legs, 50 mm long, standing 10 mm tall: [0,50]×[0,10] and [0,10]×[0,50].
int l_part() {
    Id a = kt::box(0, 0, 0, 50, 10, 10);
    Id b = kt::box(0, 0, 0, 10, 50, 10);
    return px_boolean(a, b, 0);
}

constexpr std::array<double, 9> kMidPlane = {0, 0, 5, 1, 0, 0, 0, 0, 1};

}  // namespace

TEST(occtRib, LineAcrossTheInsideCornerOfAnL) {
    Id part = l_part();
    ASSERT_NEAR(kt::mass(part).volume, 9000, 1e-6);
    // From the top of one leg to the side of the other, in the L's plane.
    const double points[6] = {40, 10, 5, 10, 40, 5};
    Id line = px_polyline3d(2, points);
    Id ribbed = px_rib(part, line, kMidPlane.data(), 2);
    ASSERT_NE(ribbed, 0) << err();
    // The triangle between the line and the inside corner, 2 mm thick.
    EXPECT_NEAR(kt::mass(ribbed).volume, 9000 + 450 * 2, 1e-6);
    EXPECT_EQ(px_solid_count(ribbed), 1);
    const auto box = kt::bbox(ribbed);
    EXPECT_NEAR(box[3], 50, 1e-6);
    EXPECT_NEAR(box[4], 50, 1e-6);
}

TEST(occtRib, LinesThatCannotMakeARib) {
    Id part = l_part();
    const double outside[6] = {60, 60, 5, 70, 80, 5};
    Id away = px_polyline3d(2, outside);
    EXPECT_EQ(px_rib(part, away, kMidPlane.data(), 2), 0);
    EXPECT_EQ(err(), "rib failed - extend the line so the rib can close against the part on one side");

    std::vector<double> segs;
    kt::circle(segs, 20, 20, 5);
    const std::array<double, 9> plane = {0, 0, 5, 1, 0, 0, 0, 0, 1};
    Id ring = px_wire_from_segs(plane.data(), 1, segs.data());
    EXPECT_EQ(px_rib(part, ring, kMidPlane.data(), 2), 0);
    EXPECT_EQ(err(), "rib line too short");

    Id no_edges = kernel::put(empty_wire());
    EXPECT_EQ(px_rib(part, no_edges, kMidPlane.data(), 2), 0);
    EXPECT_EQ(err(), "rib needs an open sketch line");

    Id face = kt::rect_face(kt::kXY, 20, 20, 30, 30);
    EXPECT_EQ(px_rib(part, face, kMidPlane.data(), 2), 0);
    EXPECT_EQ(err(), "TopoDS::Wire");

    const double across[6] = {40, 10, 5, 10, 40, 5};
    Id line = px_polyline3d(2, across);
    // A wire is no body to clip a rib against: the boolean step says so instead of passing.
    EXPECT_EQ(px_rib(away, line, kMidPlane.data(), 2), 0);
    EXPECT_EQ(err(), "rib: clipping the rib against the part failed");
    const std::array<double, 9> flat = {0, 0, 5, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(px_rib(part, line, flat.data(), 2), 0);
    EXPECT_EQ(err(), "gp_Dir() - input vector has zero norm");
}
