// The bridge operations of dressing, shelling, moving, sewing, sweeping and coiling: each calls its
// kernel function with the arguments laid out as the kernel reads them, answers a new owned shape,
// leaves the receiver as it was, and carries the kernel's text when it fails.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "bridge/profile.h"
#include "bridge/shape.h"

using occt::Seg;
using occt::Vec2;
using occt::Vec3;

namespace {

// Reads the answer with value(), so a failed mass computation does not go unnoticed as a zero
// volume.
double volume(const occt::Shape& s) { return s.mass_props().value().volume; }

// Flattened as min x, y, z then max x, y, z, so index 2 is the lowest z and index 5 the highest.
std::array<double, 6> box_of(const occt::Shape& s) {
    const occt::Box b = s.bbox().value();
    return {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
}

// One outer loop of four lines from (x0, y0) round the rectangle in the plane's own coordinates.
occt::Shape rect(const occt::Plane& plane, double x0, double y0, double x1, double y1) {
    const std::vector<Seg> loop = {
        {Seg::Line{{x0, y0}, {x1, y0}}},
        {Seg::Line{{x1, y0}, {x1, y1}}},
        {Seg::Line{{x1, y1}, {x0, y1}}},
        {Seg::Line{{x0, y1}, {x0, y0}}},
    };
    const std::vector<std::vector<Seg>> loops = {loop};
    return occt::face_from_loops(plane, loops).value();
}

// A square face in the default plane pushed by side along z.
occt::Shape cube(double side) { return rect({}, 0, 0, side, side).prism({0, 0, side}).value(); }

}  // namespace

TEST(occtModellingBridge, DressingAndShellTakeReferencePoints) {
    const occt::Shape body = cube(10);
    // Both points lie on the same bottom edge along x, so the dressings below work on that one
    // 10-long edge.
    const std::vector<Vec3> edge = {{5, 0, 0}, {6, 0, 0}};
    auto filleted = body.fillet(edge, 2);
    ASSERT_TRUE(filleted) << filleted.error();
    // A radius-2 fillet removes the corner square less a quarter disc, 4 − π, along 10: 1000 −
    // 10(4 − π).
    EXPECT_NEAR(volume(*filleted), 1000 - (4 - M_PI) * 10, 1e-6);
    auto chamfered = body.chamfer(edge, 2);
    ASSERT_TRUE(chamfered) << chamfered.error();
    // A distance-2 chamfer removes a right triangle of area 2 along 10, leaving 980.
    EXPECT_NEAR(volume(*chamfered), 980, 1e-6);
    const std::vector<Vec3> top = {{5, 5, 10}};
    auto hollow = body.shell(top, 1);
    ASSERT_TRUE(hollow) << hollow.error();
    // Opening the top face with a wall of 1 leaves an 8 × 8 × 9 cavity: 1000 − 576 = 424.
    EXPECT_NEAR(volume(*hollow), 424, 1e-6);
    const std::vector<Vec3> side = {{0, 5, 5}};
    auto drafted = body.draft(side, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, 5 * M_PI / 180);
    ASSERT_TRUE(drafted) << drafted.error();
    // Tilting the x = 0 face by 5° about z = 0 adds or removes a wedge of ½ · 10 · 10·tan 5° · 10
    // = 500 tan 5°; the sign is not checked.
    EXPECT_NEAR(std::abs(volume(*drafted) - 1000), 500 * std::tan(5 * M_PI / 180), 1e-6);
    auto refused = body.delete_faces(top);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "faces cannot be removed and healed (try fillets, chamfers or holes)");
    // The point is 2 off the cube, on no edge, so the fillet has nothing to find.
    const std::vector<Vec3> far = {{5, -2, 0}};
    auto gone = body.fillet(far, 1);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error(), "referenced edge no longer exists");
    // None of the refusals or results above may have changed the body.
    EXPECT_NEAR(volume(body), 1000, 1e-9);
}

TEST(occtModellingBridge, ThickenOffsetSplitAndMove) {
    const occt::Shape body = cube(10);
    // The top face thickened by 2 makes a 10 × 10 × 2 slab; the raw variant may come out reversed,
    // hence the absolute value.
    auto slab = body.thicken_face({5, 5, 10}, -2);
    ASSERT_TRUE(slab) << slab.error();
    EXPECT_NEAR(volume(*slab), 200, 1e-6);
    auto raw = body.thicken_face_raw({5, 5, 10}, 2);
    ASSERT_TRUE(raw) << raw.error();
    EXPECT_NEAR(std::abs(volume(*raw)), 200, 1e-6);
    auto sheet = rect({}, 0, 0, 10, 10).thicken(3);
    ASSERT_TRUE(sheet) << sheet.error();
    EXPECT_NEAR(volume(*sheet), 300, 1e-6);
    auto shrunk = body.offset_body(-1);
    ASSERT_TRUE(shrunk) << shrunk.error();
    // Offsetting inwards by 1 leaves an 8-side cube: 512.
    EXPECT_NEAR(volume(*shrunk), 512, 1e-6);
    // The plane's point lies far along the plane z = 5, yet the cut still halves the body.
    auto half = body.halfspace({10000, 0, 5}, {0, 0, 1});
    ASSERT_TRUE(half) << half.error();
    EXPECT_NEAR(volume(*half), 500, 1e-6);

    auto moved = body.translate({5, -2, 1});
    ASSERT_TRUE(moved) << moved.error();
    const auto b = box_of(*moved);
    EXPECT_NEAR(b[0], 5, 1e-9);
    EXPECT_NEAR(b[1], -2, 1e-9);
    EXPECT_NEAR(b[2], 1, 1e-9);
    // Row-major 3 × 4 rows of rotation and translation: this one maps z to −z, so the box drops to
    // z from −10 to 0.
    const std::array<double, 12> mirror = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0};
    auto mirrored = body.transform(mirror);
    ASSERT_TRUE(mirrored) << mirrored.error();
    EXPECT_NEAR(volume(*mirrored), 1000, 1e-6);
    EXPECT_NEAR(box_of(*mirrored)[2], -10, 1e-9);
    // Tripling z is not rigid, so the call must refuse it rather than scale the body.
    const std::array<double, 12> stretch = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3, 0};
    auto refused = body.transform(stretch);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "transform: the matrix is not a rigid motion or a mirror");
    EXPECT_NEAR(box_of(body)[0], 0, 1e-9);
}

TEST(occtModellingBridge, SewAndCompoundTakeHandleLists) {
    std::vector<occt::Shape> faces;
    // Each plane is origin, x direction, normal: pairs 10 apart along z, x and y, whose 10 × 10
    // rectangles bound the cube.
    const std::array<occt::Plane, 6> planes = {{
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 10}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {{10, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 10, 0}, {0, 0, 1}, {0, 1, 0}},
    }};
    for (const occt::Plane& p : planes) faces.push_back(rect(p, 0, 0, 10, 10));
    auto sewn = occt::sew(faces, 1e-3);
    ASSERT_TRUE(sewn) << sewn.error();
    EXPECT_EQ(sewn->solid_count().value(), 1);
    EXPECT_NEAR(volume(*sewn), 1000, 1e-6);
    // A compound only gathers the faces, so unlike sewing it closes no solid.
    auto all = occt::compound(faces);
    ASSERT_TRUE(all) << all.error();
    EXPECT_EQ(all->solid_count().value(), 0);
    // A default-made Shape names no kernel shape, so the whole list is refused.
    const std::vector<occt::Shape> with_empty = {cube(1), occt::Shape()};
    auto bad = occt::compound(with_empty);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "invalid shape handle");
}

TEST(occtModellingBridge, PipesSweepsCoilsThreadsAndRibs) {
    const std::vector<Vec3> up = {{0, 0, 0}, {0, 0, 100}};
    const occt::Shape path = occt::polyline3d(up).value();
    auto tube = path.pipe(false, 5, 4);
    ASSERT_TRUE(tube) << tube.error();
    // Along the 100-long path the tube lies between radii 5 and 4: π(25 − 16) · 100 = 900π, with a
    // relative tolerance.
    EXPECT_NEAR(volume(*tube), 900 * M_PI, 1e-6 * 900 * M_PI);
    auto thick = path.pipe(true, 5, 5);
    ASSERT_FALSE(thick);
    EXPECT_EQ(thick.error(), "pipe: the wall must be thinner than the radius");

    const occt::Shape profile = rect({}, 0, 0, 4, 2);
    auto bar = profile.sweep(path);
    ASSERT_TRUE(bar) << bar.error();
    // The 4 × 2 profile swept along 100 gives 800.
    EXPECT_NEAR(volume(*bar), 800, 1e-6);
    const std::vector<Seg> stroke = {{Seg::Line{{0, 0}, {4, 0}}}, {Seg::Line{{4, 0}, {4, 3}}}};
    auto surface = occt::wire_from_segs({}, stroke).value().sweep_shell(path);
    ASSERT_TRUE(surface) << surface.error();
    EXPECT_EQ(surface->solid_count().value(), 0);

    // The circle at (10, 0) of radius 1 lies in the plane through the x axis with normal −y, so it
    // spans z −1 to 1 around x = 10.
    const occt::Plane xz{{0, 0, 0}, {1, 0, 0}, {0, -1, 0}};
    const std::vector<Seg> circle = {{Seg::Circle{{10, 0}, 1}}};
    const std::vector<std::vector<Seg>> loops = {circle};
    auto coil = occt::face_from_loops(xz, loops).value().coil({0, 0, 0}, {0, 0, 1}, false, 5, 3);
    ASSERT_TRUE(coil) << coil.error();
    // Three turns of pitch 5 around z lift the circle by 15, so its top reaches 1 + 15 = 16.
    EXPECT_NEAR(box_of(*coil)[5], 16, 1e-3);

    const occt::Shape shaft = occt::cylinder({0, 0, 0}, {0, 0, 1}, 5, 20).value();
    auto threaded = shaft.thread({0, 0, 0}, {0, 0, 1}, true, 5, 1.5, 10);
    ASSERT_TRUE(threaded) << threaded.error();
    EXPECT_LT(volume(*threaded), volume(shaft));

    // The L of two legs and a line across its inside corner.
    const occt::Shape leg_a = rect({}, 0, 0, 50, 10).prism({0, 0, 10}).value();
    // Each leg is 5000 and they overlap in a 10-cube, so the L is 9000.
    const occt::Shape leg_b = rect({}, 0, 0, 10, 50).prism({0, 0, 10}).value();
    const occt::Shape l = leg_a.fuse(leg_b).value();
    const std::vector<Vec3> across = {{40, 10, 5}, {10, 40, 5}};
    const occt::Plane mid{{0, 0, 5}, {1, 0, 0}, {0, 0, 1}};
    auto ribbed = l.rib(occt::polyline3d(across).value(), mid, 2);
    ASSERT_TRUE(ribbed) << ribbed.error();
    // The rib across the inside corner adds 900 to the L's 9000.
    EXPECT_NEAR(volume(*ribbed), 9900, 1e-6);
}
