// The bridge's queries and the operations the rebuild engine reaches the kernel through: measuring
// (each value in its place), reference queries that tell "found nothing" from a failure, the
// tapered prism, and meshing into an owned blob; a handle that holds no shape fails every one with
// the kernel's text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bridge/mesh.h"
#include "bridge/profile.h"
#include "bridge/shape.h"

using occt::Seg;
using occt::Vec3;

namespace {

// The axis-aligned box from (x, y, z) with sizes (dx, dy, dz), an extruded rectangle.
occt::Shape block(double x, double y, double z, double dx, double dy, double dz) {
    const occt::Plane plane{{0, 0, z}, {1, 0, 0}, {0, 0, 1}};
    const std::vector<std::vector<Seg>> loops = {{
        {Seg::Line{{x, y}, {x + dx, y}}},
        {Seg::Line{{x + dx, y}, {x + dx, y + dy}}},
        {Seg::Line{{x + dx, y + dy}, {x, y + dy}}},
        {Seg::Line{{x, y + dy}, {x, y}}},
    }};
    auto face = occt::face_from_loops(plane, loops);
    EXPECT_TRUE(face) << face.error();
    if (!face) return {};
    if (dz == 0) return std::move(*face);
    return face->prism({0, 0, dz}).value();
}

void expect_near(const Vec3& a, const Vec3& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(occtBridgeQueries, MeasuresPutEveryValueInItsPlace) {
    const occt::Shape b = block(1, 2, 3, 4, 5, 6);
    const auto mass = b.mass_props();
    ASSERT_TRUE(mass) << mass.error();
    EXPECT_NEAR(mass->volume, 120, 1e-9);
    EXPECT_NEAR(mass->area, 2 * (20 + 24 + 30), 1e-9);
    expect_near(mass->centre, {3, 4.5, 6});
    const auto box = b.bbox();
    ASSERT_TRUE(box) << box.error();
    expect_near(box->min, {1, 2, 3}, 1e-7);
    expect_near(box->max, {5, 7, 9}, 1e-7);

    const occt::Shape face = block(0, 0, 0, 2, 2, 0);
    EXPECT_EQ(face.solid_count().value(), 0);
    EXPECT_EQ(b.solid_count().value(), 1);
    auto two = b.fuse(block(20, 0, 0, 1, 1, 1));
    ASSERT_TRUE(two) << two.error();
    EXPECT_EQ(two->solid_count().value(), 2);

    EXPECT_NEAR(b.distance(block(10, 2, 3, 1, 1, 1)).value(), 5, 1e-9);
    EXPECT_NEAR(b.distance(block(2, 3, 4, 1, 1, 1)).value(), 0, 1e-9);  // inside counts as touching
}

TEST(occtBridgeQueries, AnEmptyHandleFailsEveryQueryWithTheKernelText) {
    const occt::Shape none;
    const occt::Shape b = block(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(none.mass_props().error(), "invalid shape handle");
    EXPECT_EQ(none.bbox().error(), "invalid shape handle");
    EXPECT_EQ(none.solid_count().error(), "invalid shape handle");
    EXPECT_EQ(none.ref_geom(occt::RefKind::face, {0, 0, 0}).error(), "invalid shape handle");
    EXPECT_EQ(none.snap_ref(occt::RefKind::edge, {0, 0, 0}, {0, 0, 0}, 10).error(), "invalid shape handle");
    EXPECT_EQ(none.find_plane_face({0, 0, 0}, {0, 0, 1}).error(), "invalid shape handle");
    EXPECT_EQ(none.prism_taper({0, 0, 1}, 5).error(), "invalid shape handle");
    EXPECT_EQ(occt::tessellate(none, 0.1, 0.5).error(), "invalid shape handle");
    EXPECT_EQ(b.distance(none).error(), "invalid shape handle");
}

TEST(occtBridgeQueries, FindPlaneFaceTellsNothingFoundFromAFailure) {
    const occt::Shape b = block(0, 0, 0, 10, 10, 4);
    const auto top = b.find_plane_face({3, 3, 9}, {0, 0, 1});
    ASSERT_TRUE(top) << top.error();
    ASSERT_TRUE(*top);
    expect_near(**top, {3, 3, 4});
    const auto slanted = b.find_plane_face({3, 3, 9}, {1, 1, 0});
    ASSERT_TRUE(slanted) << slanted.error();
    EXPECT_FALSE(*slanted);
    const auto zero = b.find_plane_face({3, 3, 9}, {0, 0, 0});
    ASSERT_FALSE(zero);
    EXPECT_EQ(zero.error(), "gp_Dir() - input vector has zero norm");
}

TEST(occtBridgeQueries, SnapAndReferenceRecords) {
    const occt::Shape b = block(0, 0, 0, 10, 10, 4);
    // Within 0.5 mm of a face the stored point stands; farther, the nearest face within the
    // radius that keeps the direction; beyond the radius, nothing.
    const auto on = b.snap_ref(occt::RefKind::face, {5, 5, 4.2}, {0, 0, 1}, 3);
    ASSERT_TRUE(on && *on);
    expect_near(**on, {5, 5, 4.2});
    const auto near = b.snap_ref(occt::RefKind::face, {5, 5, 6}, {0, 0, 1}, 3);
    ASSERT_TRUE(near && *near);
    expect_near(**near, {5, 5, 4});
    const auto far = b.snap_ref(occt::RefKind::face, {5, 5, 9}, {0, 0, 1}, 3);
    ASSERT_TRUE(far) << far.error();
    EXPECT_FALSE(*far);

    const auto face = b.ref_geom(occt::RefKind::face, {5, 5, 4});
    ASSERT_TRUE(face && *face);
    EXPECT_EQ((**face)[0], 3);  // a plane, facing out of the top
    expect_near({(**face)[4], (**face)[5], (**face)[6]}, {0, 0, 1});
    const auto edge = b.ref_geom(occt::RefKind::edge, {5, 0, 4});
    ASSERT_TRUE(edge && *edge);
    EXPECT_EQ((**edge)[0], 1);  // a line along x
    EXPECT_NEAR(std::abs((**edge)[4]), 1, 1e-12);
    const auto vertex = b.ref_geom(occt::RefKind::vertex, {9.9, 10.2, 4});
    ASSERT_TRUE(vertex && *vertex);
    EXPECT_EQ((**vertex)[0], 5);
    expect_near({(**vertex)[1], (**vertex)[2], (**vertex)[3]}, {10, 10, 4});

    // An empty compound has no element to name: nothing found, and no failure.
    const std::vector<occt::Shape> nothing;
    auto empty = occt::compound(nothing);
    ASSERT_TRUE(empty) << empty.error();
    const auto missing = empty->ref_geom(occt::RefKind::face, {0, 0, 0});
    ASSERT_TRUE(missing) << missing.error();
    EXPECT_FALSE(*missing);
}

TEST(occtBridgeQueries, TaperedPrism) {
    const occt::Shape square = block(0, 0, 0, 4, 4, 0);
    auto inward = square.prism_taper({0, 0, 3}, 10);
    ASSERT_TRUE(inward) << inward.error();
    const double top = 4 - 2 * 3 * std::tan(10 * M_PI / 180);
    EXPECT_NEAR(inward->mass_props().value().volume, (16 + top * top + 4 * top) * 3 / 3, 1e-6);
    auto refused = square.prism_taper({0, 0, 3}, 90);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "kernel error");  // the kernel refuses without a text of its own
}

TEST(occtBridgeQueries, TessellateOwnsTheKernelsBlob) {
    const occt::Shape b = block(0, 0, 0, 1, 2, 3);
    auto mesh = occt::tessellate(b, 0.01, 0.35);
    ASSERT_TRUE(mesh) << mesh.error();
    const auto bytes = mesh->bytes();
    ASSERT_GE(bytes.size(), 8u);
    std::uint32_t magic = 0, vertices = 0;
    std::memcpy(&magic, bytes.data(), 4);
    std::memcpy(&vertices, bytes.data() + 4, 4);
    EXPECT_EQ(magic, 0x314D5850u);
    EXPECT_EQ(vertices, 24u);  // four corners on each of the six faces
    // A moved blob keeps its bytes; the kernel's buffer is released once, by the last owner.
    occt::MeshBlob moved = std::move(*mesh);
    EXPECT_EQ(moved.bytes().size(), bytes.size());
}
