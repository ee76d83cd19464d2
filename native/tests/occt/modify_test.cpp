// Thickening, offsetting, half-spaces, sewing, transforms and compounds on the real kernel.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "kernel_helpers.h"

using kt::err;
using kt::Id;

namespace {

using Matrix = std::array<double, 12>;

// Row-major rows of three rotation entries then the translation, as the translate case below reads
// {1, 0, 0, 5, ...}.
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

// The six faces of the cube [0, 10]³ as separate face bodies.
std::vector<int> cube_faces(double x = 0) {
    // Each entry is origin, x direction, normal: z = 0 and z = 10, x = x and x = x + 10, y = 0 and
    // y = 10. The caller owns the returned faces and frees them with free_all.
    const std::array<std::array<double, 9>, 6> planes = {{
        {x, 0, 0, 1, 0, 0, 0, 0, 1},
        {x, 0, 10, 1, 0, 0, 0, 0, 1},
        {x, 0, 0, 0, 1, 0, 1, 0, 0},
        {x + 10, 0, 0, 0, 1, 0, 1, 0, 0},
        {x, 0, 0, 0, 0, 1, 0, 1, 0},
        {x, 10, 0, 0, 0, 1, 0, 1, 0},
    }};
    std::vector<int> faces;
    for (const auto& plane : planes) faces.push_back(kt::rect_face(plane, 0, 0, 10, 10));
    return faces;
}

void free_all(const std::vector<int>& ids) {
    for (int id : ids) px_free(id);
}

}  // namespace

TEST(occtModify, TranslateAndMirrorKeepTheInputAndGivePositiveVolumes) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    // cos 45° = sin 45°, for the eighth turn.
    const double s = std::sqrt(0.5);
    struct Case {
        const char* name;
        Matrix m;
        std::array<double, 6> box;
    };
    // Every case must keep the volume at 1000, mirrors included, and match the box exactly.
    const std::vector<Case> cases = {
        {"translate 5 along x", {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0}, {5, 0, 0, 15, 10, 10}},
        // Reflection in the plane x = 20: I − 2nnᵀ with n = x, translation 2(p·n)n.
        {"mirror in x = 20", {-1, 0, 0, 40, 0, 1, 0, 0, 0, 0, 1, 0}, {30, 0, 0, 40, 10, 10}},
        {"quarter turn about z", {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}, {-10, 0, 0, 0, 10, 10}},
        {"eighth turn about z", {s, -s, 0, 0, s, s, 0, 0, 0, 0, 1, 0}, {-10 * s, 0, 0, 10 * s, 20 * s, 10}},
        // The same mirror as a turn and a reflection through the origin.
        {"point reflection", {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0}, {-10, -10, -10, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Id moved = px_transform(cube, c.m.data());
        ASSERT_NE(moved, 0) << err();
        EXPECT_NEAR(kt::mass(moved).volume, 1000, 1e-6);
        const auto box = kt::bbox(moved);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-6) << i;
        // The source cube's box must still span 0 to 10 after each transform.
        const auto original = kt::bbox(cube);
        EXPECT_NEAR(original[0], 0, 1e-9);
        EXPECT_NEAR(original[3], 10, 1e-9);
    }
}

TEST(occtModify, TransformRefusesWhatIsNotARigidMotionOrAMirror) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Scales, stretches, shears, a singular matrix and a NaN translation all answer 0 with the
    // same text.
    const std::vector<std::pair<const char*, Matrix>> cases = {
        {"uniform scale", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0}},
        {"stretch along x", {1.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
        {"shear", {1, 0.2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
        {"mirror with scale", {-2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0}},
        {"singular", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"not a number", {1, 0, 0, nan, 0, 1, 0, 0, 0, 0, 1, 0}},
    };
    for (const auto& [name, m] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(px_transform(cube, m.data()), 0);
        EXPECT_EQ(err(), "transform: the matrix is not a rigid motion or a mirror");
    }
    // Rounding in a matrix composed in doubles is no scale.
    Matrix nearly = kIdentity;
    // A deviation of 1e-12 in one entry must still pass as a rigid motion.
    nearly[0] = 1 + 1e-12;
    Id moved = px_transform(cube, nearly.data());
    EXPECT_NE(moved, 0) << err();
}

TEST(occtModify, HalfSpaceKeepsTheSideTheNormalPointsInto) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    struct Case {
        const char* name;
        std::array<double, 3> point, normal;
        double volume, zmin, zmax;
    };
    // Each case gives the kept volume and z range: the normal picks the side, its length does not
    // matter, and a plane below the body keeps all of it.
    const std::vector<Case> cases = {
        {"upper half", {0, 0, 5}, {0, 0, 1}, 500, 5, 10},
        {"lower half", {5, 5, 5}, {0, 0, -1}, 500, 0, 5},
        {"normal of length 2", {0, 0, 5}, {0, 0, 2}, 500, 5, 10},
        // The plane's point far away along the plane still cuts the whole body.
        {"point 10 m away along the plane", {10000, 0, 5}, {0, 0, 1}, 500, 5, 10},
        {"point 10 m away the other way", {-7000, 7000, 5}, {0, 0, -1}, 500, 0, 5},
        {"plane below the body", {0, 0, -3000}, {0, 0, 1}, 1000, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Id kept = px_halfspace(cube, c.point.data(), c.normal.data());
        ASSERT_NE(kept, 0) << err();
        const kt::Mass m = kt::mass(kept);
        EXPECT_NEAR(m.volume, c.volume, 1e-6);
        const auto box = kt::bbox(kept);
        EXPECT_NEAR(box[2], c.zmin, 1e-6);
        EXPECT_NEAR(box[5], c.zmax, 1e-6);
    }
}

TEST(occtModify, HalfSpaceThroughTheBodyAtAnAngle) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    // The plane x + y = 10 through (5000, -4990, 0), far along the plane: keeps the triangle
    // prism beyond the diagonal, half the cube.
    const double point[3] = {5000, -4990, 3}, normal[3] = {1, 1, 0};
    // The normal (1, 1, 0) keeps the side with x + y above 10, the triangle prism of half the
    // cube.
    Id kept = px_halfspace(cube, point, normal);
    ASSERT_NE(kept, 0) << err();
    EXPECT_NEAR(kt::mass(kept).volume, 500, 1e-6);
}

TEST(occtModify, HalfSpaceOfAnEmptyBody) {
    Id a = kt::box(0, 0, 0, 1, 1, 1);
    Id b = kt::box(5, 0, 0, 1, 1, 1);
    // Mode 2 on two boxes 4 apart answers the body this test calls empty; its half-space must
    // still succeed.
    Id empty = px_boolean(a, b, 2);
    const double point[3] = {0, 0, 0}, up[3] = {0, 0, 1}, zero[3] = {0, 0, 0};
    Id kept = px_halfspace(empty, point, up);
    EXPECT_NE(kept, 0) << err();
    // A zero normal is refused with the text of the geometry library's direction constructor,
    // passed on unchanged.
    EXPECT_EQ(px_halfspace(a, point, zero), 0);
    EXPECT_EQ(err(), "gp_Dir() - input vector has zero norm");
}

TEST(occtModify, SewingTheCubesSixFacesGivesOneSolid) {
    const std::vector<int> faces = cube_faces();
    // The six faces meet at shared edges within the tolerance 1e-3, so they close into one solid
    // of 1000.
    Id sewn = px_sew(static_cast<int>(faces.size()), faces.data(), 1e-3);
    ASSERT_NE(sewn, 0) << err();
    EXPECT_EQ(px_solid_count(sewn), 1);
    EXPECT_NEAR(kt::mass(sewn).volume, 1000, 1e-6);
    free_all(faces);
}

TEST(occtModify, SewingSortsPiecesIntoACompound) {
    std::vector<int> faces = cube_faces();
    // A second cube 30 along x touches nothing of the first, so sewing gives two separate solids
    // totalling 2000.
    const std::vector<int> far = cube_faces(30);
    faces.insert(faces.end(), far.begin(), far.end());
    Id two = px_sew(static_cast<int>(faces.size()), faces.data(), 1e-3);
    ASSERT_NE(two, 0) << err();
    EXPECT_EQ(px_solid_count(two), 2);
    EXPECT_NEAR(kt::mass(two).volume, 2000, 1e-6);

    // Five faces of one cube stay an open shell; a loose face beside them stays a face.
    const std::vector<int> open(faces.begin(), faces.begin() + 5);
    Id shell = px_sew(5, open.data(), 1e-3);
    ASSERT_NE(shell, 0) << err();
    EXPECT_EQ(px_solid_count(shell), 0);
    EXPECT_NEAR(kt::mass(shell).area, 500, 1e-6);
    // faces[6 + 3] is the second cube's face at x = 40, far from the first five, so nothing closes
    // and the area is 500 + 100.
    const int with_loose[6] = {faces[0], faces[1], faces[2], faces[3], faces[4], faces[6 + 3]};
    Id mixed = px_sew(6, with_loose, 1e-3);
    ASSERT_NE(mixed, 0) << err();
    EXPECT_NEAR(kt::mass(mixed).area, 600, 1e-6);
    EXPECT_EQ(px_solid_count(mixed), 0);
    free_all(faces);
}

TEST(occtModify, SewingWithAnUnknownIdNamesTheHandle) {
    const std::vector<int> faces = cube_faces();
    // An unknown id in the middle of the list refuses the whole sew.
    const int ids[3] = {faces[0], 987654, faces[1]};
    EXPECT_EQ(px_sew(3, ids, 1e-3), 0);
    EXPECT_EQ(err(), "invalid shape handle");
    // An empty list is refused too, but with the sewing text rather than the handle text.
    EXPECT_EQ(px_sew(0, nullptr, 1e-3), 0);
    EXPECT_EQ(err(), "stitch failed");
    free_all(faces);
}

TEST(occtModify, CompoundGathersShapesInOrder) {
    Id a = kt::box(0, 0, 0, 1, 1, 1);
    Id b = kt::box(5, 0, 0, 2, 1, 1);
    const int ids[2] = {a, b};
    Id both = px_compound(2, ids);
    ASSERT_NE(both, 0) << err();
    EXPECT_EQ(px_solid_count(both), 2);
    // Volumes of 1 and 2 add to 3.
    EXPECT_NEAR(kt::mass(both).volume, 3, 1e-9);
    // An empty compound is allowed and holds no solids, but id 0 in a list is refused.
    Id none = px_compound(0, nullptr);
    EXPECT_NE(none, 0) << err();
    EXPECT_EQ(px_solid_count(none), 0);
    const int bad[2] = {a, 0};
    EXPECT_EQ(px_compound(2, bad), 0);
    EXPECT_EQ(err(), "invalid shape handle");
}

TEST(occtModify, ThickenMakesSolidsOfPositiveVolume) {
    Id face = kt::rect_face(kt::kXY, 0, 0, 10, 10);
    // Either sign must give a single solid of +200, never a negative volume.
    for (double t : {2.0, -2.0}) {
        SCOPED_TRACE(t);
        Id solid = px_thicken(face, t);
        ASSERT_NE(solid, 0) << err();
        EXPECT_NEAR(kt::mass(solid).volume, 200, 1e-6);
        EXPECT_EQ(px_solid_count(solid), 1);
    }
}

TEST(occtModify, ThickenFaceOrientsOnlyWhenAsked) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    const double top[3] = {5, 5, 10};
    for (double t : {2.0, -2.0}) {
        SCOPED_TRACE(t);
        Id slab = px_thicken_face(cube, top, 1, t);
        ASSERT_NE(slab, 0) << err();
        EXPECT_NEAR(kt::mass(slab).volume, 200, 1e-6);
        // The raw variant leaves orientation alone, so only the size of its volume is checked.
        Id raw = px_thicken_face(cube, top, 0, t);
        ASSERT_NE(raw, 0) << err();
        EXPECT_NEAR(std::abs(kt::mass(raw).volume), 200, 1e-6);
        const auto box = kt::bbox(slab);
        // The slab grows outwards from the top for t = 2, reaching z 12, and inwards for t = −2,
        // down to z 8.
        EXPECT_NEAR(t > 0 ? box[5] : box[2], 10 + t, 1e-6);
    }
    // A point 1 above the top touches no face.
    const double off[3] = {5, 5, 11};
    EXPECT_EQ(px_thicken_face(cube, off, 1, 2), 0);
    EXPECT_EQ(err(), "referenced face no longer exists");
}

TEST(occtModify, OffsetBodyRoundsTheGrownEdges) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    Id grown = px_offset_body(cube, 1);
    ASSERT_NE(grown, 0) << err();
    // Faces, quarter-cylinder edges and eighth-sphere corners of radius 1.
    EXPECT_NEAR(kt::mass(grown).volume, 1000 + 600 + 12 * 10 * M_PI / 4 + 4 * M_PI / 3, 1e-6);
    Id shrunk = px_offset_body(cube, -1);
    ASSERT_NE(shrunk, 0) << err();
    // Shrinking by 1 keeps sharp edges: an 8-side cube, 512.
    EXPECT_NEAR(kt::mass(shrunk).volume, 512, 1e-6);
}
