// Prisms, tapered prisms, revolutions, lofts and booleans on the real kernel, re-run in moved,
// turned and mirrored sketch planes where the frame matters.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <TopExp_Explorer.hxx>

#include "kernel.h"
#include "kernel_helpers.h"

using kt::err;
using kt::Id;

namespace {

int count_faces(int id) {
    TopoDS_Shape shape;
    if (!kernel::get(id, shape)) return -1;
    int n = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) ++n;
    return n;
}

// Rectangle w × h with a circular hole of radius r at (cx, cy), in the given plane.
int plate(const std::array<double, 9>& plane, double w, double h, double cx, double cy, double r) {
    std::vector<double> segs;
    kt::rect(segs, 0, 0, w, h);
    kt::circle(segs, cx, cy, r);
    const int counts[2] = {4, 1};
    return px_face_from_loops(plane.data(), 2, counts, segs.data());
}

}  // namespace

TEST(occtSolids, ExtrudedPlateWithHoleHasTheVolumeOfItsProfile) {
    const double w = 40, h = 25, d = 7, r = 4, cx = 12, cy = 15;
    for (const kt::Placement& p : kt::placements()) {
        SCOPED_TRACE(p.name);
        Id face = plate(p.plane, w, h, cx, cy, r);
        ASSERT_NE(face, 0) << err();
        const kt::Vec v = p.along(d);
        Id solid = px_prism(face, v[0], v[1], v[2]);
        ASSERT_NE(solid, 0) << err();
        const kt::Mass m = kt::mass(solid);
        const double hole = M_PI * r * r;
        EXPECT_NEAR(m.volume, w * h * d - hole * d, 1e-6);
        EXPECT_EQ(px_solid_count(solid), 1);
        // The centroid of plate minus hole, lifted by half the depth along the normal.
        const double u = (w * h * w / 2 - hole * cx) / (w * h - hole);
        const double vv = (w * h * h / 2 - hole * cy) / (w * h - hole);
        kt::Vec expected = p.at(u, vv);
        const kt::Vec half = p.along(d / 2);
        for (int i = 0; i < 3; ++i) expected[i] += half[i];
        EXPECT_LT(kt::distance(m.centre, expected), 1e-6);
    }
}

TEST(occtSolids, PrismOfEachKindOfShape) {
    std::vector<double> segs;
    kt::line(segs, 0, 0, 3, 0);
    kt::line(segs, 3, 0, 3, 4);
    Id wire = px_wire_from_segs(kt::kXY.data(), 2, segs.data());
    Id shell = px_prism(wire, 0, 0, 2);
    ASSERT_NE(shell, 0) << err();
    EXPECT_EQ(px_solid_count(shell), 0);
    EXPECT_NEAR(kt::mass(shell).area, 7 * 2, 1e-9);

    Id face = px_prism(shell, 0, 0, 0.5);  // a shell swept is not a solid either
    EXPECT_NE(face, 0);
    Id square = kt::rect_face(kt::kXY, 0, 0, 2, 2);
    Id solid = px_prism(square, 0, 0, -3);
    EXPECT_EQ(px_solid_count(solid), 1);
    EXPECT_NEAR(kt::mass(solid).volume, 12, 1e-9);
    EXPECT_NEAR(kt::bbox(solid)[2], -3, 1e-9);
}

namespace {

// Volume of a square of side w tapered by `deg` over height d. Inward (positive angles) the sides
// meet in sharp corners: a frustum. Outward the drafted prism rounds its corners, so each level is
// the square grown by t with quarter circles of radius t at the corners.
double tapered_volume(double w, double d, double deg) {
    const double t = std::tan(deg * M_PI / 180);
    if (t >= 0) {
        const double top = w - 2 * d * t;
        return d / 3 * (w * w + top * top + w * top);
    }
    return w * w * d + 4 * w * -t * d * d / 2 + M_PI * t * t * d * d * d / 3;
}

}  // namespace

TEST(occtSolids, TaperedPrismLimitsAndVolumes) {
    Id square = kt::rect_face(kt::kXY, 0, 0, 10, 10);
    struct Case {
        double deg;
        bool refused;
    };
    // 45° closes the square exactly at the distance: a pyramid that reaches it. 60° and 89.9999°
    // close it short of the distance, which is no tapered prism of that length.
    for (const Case& c : {Case{0, false}, Case{10, false}, Case{-10, false}, Case{30, false}, Case{-30, false},
                          Case{45, false}, Case{60, true}, Case{89.9999, true}, Case{89.99995, true}, Case{90, true},
                          Case{-90, true}, Case{-89.99995, true}, Case{135, true}}) {
        SCOPED_TRACE(c.deg);
        px_copy(0);  // an unrelated older text
        Id solid = px_prism_taper(square, 0, 0, 5, c.deg);
        if (c.refused) {
            EXPECT_EQ(solid, 0);
            EXPECT_EQ(err(), "");
            continue;
        }
        ASSERT_NE(solid, 0) << err();
        EXPECT_NEAR(kt::mass(solid).volume, tapered_volume(10, 5, c.deg), 1e-6);
    }
    // Just inside the limit the kernel still tries: outward it makes a vast flared solid.
    Id steep = px_prism_taper(square, 0, 0, 5, -89.9999);
    EXPECT_NE(steep, 0) << err();
}

// An inward taper whose walls meet before the distance would end in a point or a ridge short of
// it; that is refused like the other tapers that do not fit, on either side of the sketch plane.
TEST(occtSolids, TaperedPrismWhoseWallsMeetShortOfTheDistanceIsRefused) {
    Id square = kt::rect_face(kt::kXY, 0, 0, 10, 10);
    Id slab = kt::rect_face(kt::kXY, 0, 0, 10, 2);
    std::vector<double> circle;
    kt::circle(circle, 0, 0, 5);
    const int one = 1;
    Id disc = px_face_from_loops(kt::kXY.data(), 1, &one, circle.data());
    ASSERT_NE(disc, 0) << err();
    struct Case {
        const char* name;
        int face;
        double dz, deg;
    };
    for (const Case& c : {Case{"pyramid", square, 10, 45}, Case{"pyramid below", square, -10, 45},
                          Case{"cone", disc, 10, 45}, Case{"ridge", slab, 3, 30}}) {
        SCOPED_TRACE(c.name);
        px_copy(0);
        EXPECT_EQ(px_prism_taper(c.face, 0, 0, c.dz, c.deg), 0);
        EXPECT_EQ(err(), "");
    }
    // The same profiles over a distance their walls do allow.
    for (const Case& c :
         {Case{"frustum", square, 4, 45}, Case{"cone frustum", disc, -4, 45}, Case{"slab", slab, 1, 30}}) {
        SCOPED_TRACE(c.name);
        Id solid = px_prism_taper(c.face, 0, 0, c.dz, c.deg);
        ASSERT_NE(solid, 0) << err();
        const auto box = kt::bbox(solid);
        EXPECT_NEAR(box[5] - box[2], std::abs(c.dz), 1e-6);
    }
}

TEST(occtSolids, TaperedPrismAgainstTheNormalIsTheMirrorImage) {
    for (const kt::Placement& p : kt::placements()) {
        SCOPED_TRACE(p.name);
        Id square = kt::rect_face(p.plane, 0, 0, 10, 10);
        const kt::Vec up = p.along(5), down = p.along(-5);
        Id a = px_prism_taper(square, up[0], up[1], up[2], 10);
        Id b = px_prism_taper(square, down[0], down[1], down[2], 10);
        ASSERT_NE(a, 0) << err();
        ASSERT_NE(b, 0) << err();
        const kt::Mass ma = kt::mass(a), mb = kt::mass(b);
        EXPECT_NEAR(ma.volume, tapered_volume(10, 5, 10), 1e-6);
        EXPECT_NEAR(mb.volume, ma.volume, 1e-6);
        // Centroids mirror through the sketch plane: both lie on the line through the square's
        // centre along the normal, at equal distance on either side.
        const kt::Vec centre = p.at(5, 5);
        EXPECT_NEAR(kt::distance(ma.centre, centre), kt::distance(mb.centre, centre), 1e-6);
        kt::Vec mid;
        for (int i = 0; i < 3; ++i) mid[i] = (ma.centre[i] + mb.centre[i]) / 2;
        EXPECT_LT(kt::distance(mid, centre), 1e-6);
        const kt::Vec toward = p.along(1);
        double side = 0;
        for (int i = 0; i < 3; ++i) side += (ma.centre[i] - centre[i]) * toward[i];
        EXPECT_GT(side, 0);  // the first one rises along the normal
    }
}

TEST(occtSolids, TaperedPrismRefusalsLeaveNoMessage) {
    Id square = kt::rect_face(kt::kXY, 0, 0, 10, 10);
    std::vector<double> segs;
    kt::rect(segs, 0, 0, 10, 10);
    Id wire = px_wire_from_segs(kt::kXY.data(), 4, segs.data());
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    Id cylinder = px_cylinder(base, axis, 3, 4);
    TopoDS_Shape body;
    ASSERT_TRUE(kernel::get(cylinder, body));
    TopoDS_Shape curved;
    for (TopExp_Explorer ex(body, TopAbs_FACE); ex.More() && curved.IsNull(); ex.Next()) {
        double out[14];
        Id face = kernel::put(ex.Current());
        const double on_side[3] = {3, 0, 2};
        if (px_ref_geom(face, 1, on_side, out) == 1 && out[0] == 4) curved = ex.Current();
    }
    ASSERT_FALSE(curved.IsNull());
    Id curved_face = kernel::put(curved);
    struct Case {
        const char* name;
        int id;
        double dz;
    };
    for (const Case& c : {Case{"wire", wire, 5}, Case{"zero vector", square, 0}, Case{"solid", cylinder, 5},
                          Case{"cylindrical face", curved_face, 5}}) {
        SCOPED_TRACE(c.name);
        px_copy(0);
        EXPECT_EQ(px_prism_taper(c.id, 0, 0, c.dz, 5), 0);
        EXPECT_EQ(err(), "");
    }
    EXPECT_EQ(px_prism_taper(0, 0, 0, 5, 5), 0);
    EXPECT_EQ(err(), "invalid shape handle");
}

TEST(occtSolids, RevolveByAFullTurnGivesTheSolidOfPappus) {
    for (const kt::Placement& p : kt::placements()) {
        SCOPED_TRACE(p.name);
        // A 2 × 3 rectangle whose centre lies 5 from the sketch's y axis, turned about that axis.
        Id face = kt::rect_face(p.plane, 4, 0, 6, 3);
        const kt::Vec origin = p.at(0, 0), y = p.at(0, 1);
        const double dir[3] = {y[0] - origin[0], y[1] - origin[1], y[2] - origin[2]};
        Id solid = px_revolve(face, origin.data(), dir, 2 * M_PI);
        ASSERT_NE(solid, 0) << err();
        EXPECT_EQ(px_solid_count(solid), 1);
        EXPECT_NEAR(kt::mass(solid).volume, 2 * M_PI * 5 * 6, 1e-6);
        Id half = px_revolve(face, origin.data(), dir, M_PI);
        EXPECT_NEAR(kt::mass(half).volume, M_PI * 5 * 6, 1e-6);
    }
    Id face = kt::rect_face(kt::kXY, 4, 0, 6, 3);
    const double o[3] = {0, 0, 0}, zero[3] = {0, 0, 0};
    EXPECT_EQ(px_revolve(face, o, zero, 1), 0);
    EXPECT_EQ(err(), "revolve axis has zero length");
}

TEST(occtSolids, LoftThroughSections) {
    const std::array<double, 9> high = {0, 0, 10, 1, 0, 0, 0, 0, 1};
    std::vector<double> with_hole;
    kt::rect(with_hole, -5, -5, 5, 5);
    kt::circle(with_hole, 0, 0, 2);
    const int counts[2] = {4, 1};
    Id bottom = px_face_from_loops(kt::kXY.data(), 2, counts, with_hole.data());
    std::vector<double> top_segs;
    kt::rect(top_segs, -2, -2, 2, 2);
    Id top = px_wire_from_segs(high.data(), 4, top_segs.data());
    const int ids[2] = {bottom, top};
    Id solid = px_loft(2, ids, 1, 1);
    ASSERT_NE(solid, 0) << err();
    // Ruled between a 10 square and a 4 square over 10: a frustum; the hole is not lofted.
    EXPECT_NEAR(kt::mass(solid).volume, 10.0 / 3 * (100 + 16 + 40), 1e-6);
    EXPECT_EQ(px_solid_count(solid), 1);

    Id shell = px_loft(2, ids, 0, 1);
    ASSERT_NE(shell, 0) << err();
    EXPECT_EQ(px_solid_count(shell), 0);

    Id block = kt::box(0, 0, 0, 1, 1, 1);
    const int with_solid[2] = {bottom, block};
    EXPECT_EQ(px_loft(2, with_solid, 1, 0), 0);
    EXPECT_EQ(err(), "loft section must be a profile");
    const int with_unknown[2] = {bottom, 0};
    EXPECT_EQ(px_loft(2, with_unknown, 1, 0), 0);
    EXPECT_EQ(err(), "invalid shape handle");
}

TEST(occtSolids, BooleanCodes) {
    Id a = kt::box(0, 0, 0, 2, 2, 2);
    Id b = kt::box(1, 1, 1, 2, 2, 2);
    struct Case {
        int code;
        double volume;
        kt::Vec centre;
    };
    // Cut is a minus b (its centre lies toward a's far corner), never b minus a.
    const double cut_c = (8 * 1 - 1 * 1.5) / 7;
    const double union_c = (8 * 1 + 8 * 2 - 1 * 1.5) / 15;
    for (const Case& c : {Case{0, 15, {union_c, union_c, union_c}}, Case{1, 7, {cut_c, cut_c, cut_c}},
                          Case{2, 1, {1.5, 1.5, 1.5}}, Case{5, 1, {1.5, 1.5, 1.5}}, Case{-1, 1, {1.5, 1.5, 1.5}}}) {
        SCOPED_TRACE(c.code);
        Id result = px_boolean(a, b, c.code);
        ASSERT_NE(result, 0) << err();
        const kt::Mass m = kt::mass(result);
        EXPECT_NEAR(m.volume, c.volume, 1e-6);
        EXPECT_LT(kt::distance(m.centre, c.centre), 1e-6);
        EXPECT_EQ(px_solid_count(result), 1);
    }
    EXPECT_NEAR(kt::mass(a).volume, 8, 1e-9);  // the inputs are unchanged
    EXPECT_EQ(px_boolean(a, 0, 0), 0);
    EXPECT_EQ(err(), "invalid shape handle");
}

// A fuse whose result is one solid keeps it without measuring it when a tool is no sliver, and
// measures it when every tool is one; a speck apart from the body is still dropped. The body's box
// is 1e5 mm³, so solids below 0.1 mm³ are slivers; the speck is 0.001 mm³.
TEST(occtSolids, FuseDropsOnlyTheSliversItMade) {
    struct Case {
        const char* name;
        double x, y, z, size;
        int dropped;
        double volume;
    };
    const double speck = 0.001;
    for (const Case& c : {Case{"overlapping block", 90, 90, 5, 20, 0, 1e5 + 8000 - 500},
                          Case{"speck apart", 200, 200, 200, 0.1, 1, 1e5},
                          Case{"speck half inside", 99.95, 50, 5, 0.1, 0, 1e5 + speck / 2},
                          Case{"speck on the top face", 50, 50, 10, 0.1, 0, 1e5 + speck}}) {
        SCOPED_TRACE(c.name);
        Id body = kt::box(0, 0, 0, 100, 100, 10);
        Id tool = kt::box(c.x, c.y, c.z, c.size, c.size, c.size);
        Id fused = px_boolean(body, tool, 0);
        ASSERT_NE(fused, 0) << err();
        EXPECT_EQ(px_boolean_dropped(), c.dropped);
        EXPECT_EQ(px_solid_count(fused), 1);
        EXPECT_NEAR(kt::mass(fused).volume, c.volume, 1e-6);
    }
}

// A cut of one solid is settled without integrating it when its body's volume, known from the
// Boolean that made the body, less its tools' boxes stays above the floor; a cut that takes nearly
// all of such a body is still measured, and what it leaves is a sliver. The body's box is 1000 mm³,
// so solids below 0.001 mm³ are slivers; the needle left by the last case is 0.00025 mm³. Each
// chain starts with a cut (whose result is measured) and ends with a second cut on its result, and
// an intersection after a cut is never taken for a cut.
TEST(occtSolids, ChainedCutsDropOnlyTheSliversTheyMake) {
    struct Case {
        const char* name;
        std::vector<std::array<double, 6>> tools;  // boxes: corner and size
        int code;
        bool fails;
        double volume;
    };
    const double needle = 0.005 * 0.005 * 10;
    for (const Case& c :
         {Case{"a second small notch", {{4, 4, -1, 1, 1, 12}}, 1, false, 1000 - 10 - 10},
          Case{"a cut that leaves a needle", {{0.005, -1, -1, 11, 12, 12}, {-1, 0.005, -1, 12, 11, 12}}, 1, true, 0},
          Case{"a cut that leaves a wall", {{0.5, -1, -1, 11, 12, 12}}, 1, false, 0.5 * 10 * 10},
          Case{"an intersection down to a needle", {{-1, -1, -1, 1.005, 1.005, 12}}, 2, true, needle}}) {
        SCOPED_TRACE(c.name);
        Id body = kt::box(0, 0, 0, 10, 10, 10);
        Id notch = kt::box(8, 8, -1, 1, 1, 12);
        Id first = px_boolean(body, notch, 1);  // 1000 - 10
        ASSERT_NE(first, 0) << err();
        std::vector<Id> tools;
        std::vector<int> ids;
        for (const auto& t : c.tools) {
            tools.emplace_back(kt::box(t[0], t[1], t[2], t[3], t[4], t[5]));
            ids.push_back(tools.back());
        }
        Id second = c.code == 1 ? px_boolean_all(first, int(ids.size()), ids.data(), 1) : px_boolean(first, ids[0], 2);
        if (c.fails) {
            EXPECT_EQ(int(second), 0);
            EXPECT_EQ(err(), "only sliver solids would be left of the body");
            continue;
        }
        ASSERT_NE(second, 0) << err();
        EXPECT_EQ(px_boolean_dropped(), 0);
        EXPECT_EQ(px_solid_count(second), 1);
        EXPECT_NEAR(kt::mass(second).volume, c.volume, 1e-6);
    }
}

TEST(occtSolids, BooleanWithManyToolsActsAsWithTheirUnion) {
    Id body = kt::box(0, 0, 0, 10, 10, 2);
    // Three drills; the first two overlap each other, the third stands alone.
    const Id drills[3] = {kt::box(1, 1, -1, 2, 2, 4), kt::box(2, 2, -1, 2, 2, 4), kt::box(6, 6, -1, 2, 2, 4)};
    const int ids[3] = {drills[0], drills[1], drills[2]};
    Id cut = px_boolean_all(body, 3, ids, 1);
    ASSERT_NE(cut, 0) << err();
    EXPECT_NEAR(kt::mass(cut).volume, 200 - 2 * (7 + 4), 1e-6);
    EXPECT_EQ(px_solid_count(cut), 1);
    EXPECT_EQ(count_faces(cut), 6 + 8 + 4);  // the merged pocket's eight walls, the lone one's four
    Id fused = px_boolean_all(body, 3, ids, 0);
    ASSERT_NE(fused, 0) << err();
    EXPECT_NEAR(kt::mass(fused).volume, 200 + 2 * (7 + 4), 1e-6);
    EXPECT_EQ(px_solid_count(fused), 1);
    EXPECT_NEAR(kt::mass(body).volume, 200, 1e-9);  // the inputs are unchanged

    EXPECT_EQ(px_boolean_all(body, 0, ids, 1), 0);
    EXPECT_EQ(err(), "invalid argument");
    EXPECT_EQ(px_boolean_all(body, 1, nullptr, 1), 0);
    EXPECT_EQ(err(), "invalid argument");
    const int with_unknown[2] = {drills[0], 0};
    EXPECT_EQ(px_boolean_all(body, 2, with_unknown, 1), 0);
    EXPECT_EQ(err(), "invalid shape handle");
}

TEST(occtSolids, IntersectionOfDisjointBodiesIsAnEmptyShapeWithAnId) {
    Id a = kt::box(0, 0, 0, 1, 1, 1);
    Id b = kt::box(5, 5, 5, 1, 1, 1);
    Id common = px_boolean(a, b, 2);
    ASSERT_NE(common, 0) << err();
    EXPECT_EQ(px_solid_count(common), 0);
    EXPECT_NEAR(kt::mass(common).volume, 0, 1e-12);
    Id both = px_boolean(a, b, 0);
    EXPECT_EQ(px_solid_count(both), 2);
}

TEST(occtSolids, UnifyRemovesTheSeamsOfTwoFusedBoxes) {
    Id left = kt::box(0, 0, 0, 10, 10, 5);
    Id right = kt::box(10, 0, 0, 10, 10, 5);
    Id fused = px_boolean(left, right, 0);
    ASSERT_NE(fused, 0) << err();
    EXPECT_EQ(px_solid_count(fused), 1);
    EXPECT_EQ(count_faces(fused), 6);
    // No edge is left where the two top faces met; the right box alone still has one there.
    const double seam[3] = {10, 5, 5}, none[3] = {0, 0, 0};
    double out[3];
    EXPECT_EQ(px_snap_ref(fused, 0, seam, none, out, 0), 0);
    EXPECT_EQ(px_snap_ref(right, 0, seam, none, out, 0), 1);
    EXPECT_NEAR(kt::mass(fused).volume, 1000, 1e-6);
}
