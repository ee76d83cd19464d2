// The service's side: the owning handle (copy, move, destruction), results as values with the
// kernel's text or "kernel error", UTF-8 repair, paths, the sketch plane and the segment encoding.
// Whether an id is still held, and a failure left behind, are asked of the kernel directly.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/error.h"
#include "bridge/mesh.h"
#include "bridge/profile.h"
#include "bridge/shape.h"
#include "bridge/stop.h"
#include "plovex_occt.h"

using occt::Seg;
using occt::Vec2;
using occt::Vec3;

namespace {

// Probes whether the kernel still holds an id by copying it: a copy of an unheld id comes back as
// 0, and a real probe copy is freed at once so the registry ends as it was found.
bool held(int id) {
    const int probe = px_copy(id);
    px_free(probe);
    return probe != 0;
}

// Reads the volume without checking the measurement result, so it is used only on shapes expected
// to measure.
double volume(const occt::Shape& s) { return s.mass_props().value().volume; }

// Builds one closed loop of four lines from the sketch origin; side 4 gives area 16, so a prism of
// height 3 later measures 48.
occt::Result square(const occt::Plane& plane, double side) {
    const std::vector<Seg> loop = {
        {Seg::Line{{0, 0}, {side, 0}}},
        {Seg::Line{{side, 0}, {side, side}}},
        {Seg::Line{{side, side}, {0, side}}},
        {Seg::Line{{0, side}, {0, 0}}},
    };
    const std::vector<std::vector<Seg>> loops = {loop};
    return occt::face_from_loops(plane, loops);
}

}  // namespace

TEST(occtBridge, HandleOwnsItsIdCopiesAndFrees) {
    int id = 0, copy_id = 0;
    {
        auto cyl = occt::cylinder({0, 0, 0}, {0, 0, 1}, 1, 2);
        ASSERT_TRUE(cyl) << cyl.error();
        id = cyl->id();
        // Copying asks the kernel for a second id, so the copy and the original can be freed
        // independently.
        occt::Shape copy = *cyl;
        copy_id = copy.id();
        EXPECT_NE(copy_id, id);
        EXPECT_TRUE(held(id));
        EXPECT_TRUE(held(copy_id));
        occt::Shape moved = std::move(copy);
        EXPECT_EQ(moved.id(), copy_id);
        // The moved-from handle is left holding 0, so its destructor has nothing to free.
        EXPECT_EQ(copy.id(), 0);
        // Assigning replaces the held copy with a fresh copy of cyl, which is why copy_id is then
        // re-read from moved.
        moved = *cyl;  // assignment frees the id it held
        EXPECT_FALSE(held(copy_id));
        copy_id = moved.id();
    }
    // Leaving the scope destroys both cyl and moved, and each frees its own id.
    EXPECT_FALSE(held(id));
    EXPECT_FALSE(held(copy_id));
}

TEST(occtBridge, CopyOfAStaleHandleHoldsZeroAndFails) {
    auto box = occt::cylinder({0, 0, 0}, {0, 0, 1}, 1, 2);
    ASSERT_TRUE(box);
    const int id = box->id();
    // The id is freed directly through the kernel while the handle still stores it.
    px_free(id);  // someone freed it behind the handle's back
    // Copying a freed id yields a handle of 0 rather than failing loudly; the failure shows on
    // first use.
    occt::Shape stale = *box;
    EXPECT_EQ(stale.id(), 0);
    auto prism = stale.prism({0, 0, 1});
    ASSERT_FALSE(prism);
    EXPECT_EQ(prism.error(), "invalid shape handle");
}

TEST(occtBridge, ResultsCarryTheKernelTextOrKernelError) {
    auto face = square(occt::Plane{}, 4);
    ASSERT_TRUE(face) << face.error();
    auto solid = face->prism({0, 0, 3});
    ASSERT_TRUE(solid);
    EXPECT_NEAR(volume(*solid), 48, 1e-9);
    // Prism returns a new shape; the face keeps zero volume.
    EXPECT_NEAR(volume(*face), 0, 1e-12);  // the receiver is unchanged

    // Sets this thread's error text first, so the next check can show that it is not reused.
    px_copy(0);  // leaves "invalid shape handle" behind
    const double v[3] = {0, 0, 3};
    // A 90 degree taper is refused without a message of its own, and the bridge reports that as
    // "kernel error" instead of the older text.
    EXPECT_EQ(px_prism_taper(face->id(), v[0], v[1], v[2], 90), 0);
    EXPECT_EQ(occt::last_error(), "kernel error");

    // Here the bridge's own text comes back, not the generic one.
    auto revolved = face->revolve({0, 0, 0}, {0, 0, 0}, 1);
    ASSERT_FALSE(revolved);
    EXPECT_EQ(revolved.error(), "revolve axis has zero length");

    std::string fresh;
    // A new thread starts with no error text, which last_error also reports as "kernel error".
    std::thread([&] { fresh = occt::last_error(); }).join();
    EXPECT_EQ(fresh, "kernel error");
}

// While the thread's stop test answers true, the long operations give up (the Boolean with its
// parallel workers, the fillet, the mesher); a test that answers false changes nothing, and once
// the scope ends the same calls succeed.
TEST(occtBridge, StopTestEndsTheLongOperations) {
    auto face = square({}, 10);
    ASSERT_TRUE(face);
    auto a = face->prism({0, 0, 10});
    auto b = face->prism({0, 0, 20});
    ASSERT_TRUE(a && b);
    // Row-major 3×4 matrix: identity rotation with translation (5, 5, 5), so the moved block spans
    // [5,15]×[5,15]×[5,25] and overlaps a.
    const std::array<double, 12> shift = {1, 0, 0, 5, 0, 1, 0, 5, 0, 0, 1, 5};
    auto moved = b->transform(shift);
    ASSERT_TRUE(moved);
    // The point (5, 0, 10) names a's top edge along x at y = 0.
    const std::vector<Vec3> edge = {{5, 0, 10}};
    // Reports success of fuse, fillet and mesh, in that order.
    const auto run_all = [&] {
        const auto fused = a->fuse(*moved);
        const auto rounded = a->fillet(edge, 1);
        const auto mesh = occt::tessellate(*a, 0.01, 0.35);
        return std::vector<bool>{fused.has_value(), rounded.has_value(), mesh.has_value()};
    };
    std::atomic<int> asked{0};  // the Boolean's workers ask too
    {
        // Always answers stop; the counter is atomic because worker threads call it concurrently.
        const std::function<bool()> stop = [&] { return ++asked > 0; };
        const occt::StopScope scope(stop);
        EXPECT_EQ(run_all(), (std::vector<bool>{false, false, false}));
        EXPECT_GT(asked.load(), 0);
    }
    {
        const std::function<bool()> go_on = [] { return false; };
        const occt::StopScope scope(go_on);
        EXPECT_EQ(run_all(), (std::vector<bool>{true, true, true}));
    }
    const int before = asked.load();
    EXPECT_EQ(run_all(), (std::vector<bool>{true, true, true}));
    // Without a scope the counter stays put, so no stop test is consulted.
    EXPECT_EQ(asked.load(), before);  // no test without a scope
}

TEST(occtBridge, BooleanFuseAndLoft) {
    // Both cylinders have radius 2 and height 4, a over z 0..4 and b over z 2..6: the union is
    // π·4·6, while both the cut and the intersection keep a 2 mm slice, π·4·2.
    auto a = occt::cylinder({0, 0, 0}, {0, 0, 1}, 2, 4);
    auto b = occt::cylinder({0, 0, 2}, {0, 0, 1}, 2, 4);
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(volume(*a->fuse(*b)), M_PI * 4 * 6, 1e-6);
    EXPECT_NEAR(volume(*a->boolean(*b, occt::kCut)), M_PI * 4 * 2, 1e-6);
    EXPECT_NEAR(volume(*a->boolean(*b, occt::kIntersect)), M_PI * 4 * 2, 1e-6);

    auto low = square(occt::Plane{}, 4);
    // Origin (0,0,5), x axis (1,0,0), normal (0,0,1): the same 4 mm square 5 above the first, so
    // the loft is 4·4·5 = 80.
    auto high = square(occt::Plane{{0, 0, 5}, {1, 0, 0}, {0, 0, 1}}, 4);
    ASSERT_TRUE(low && high);
    const std::vector<occt::Shape> sections = {*low, *high};
    auto loft = occt::loft(sections, true, true);
    ASSERT_TRUE(loft) << loft.error();
    EXPECT_NEAR(volume(*loft), 80, 1e-6);
    // A solid is refused as a section.
    const std::vector<occt::Shape> with_solid = {*low, *a};
    auto bad = occt::loft(with_solid, true, false);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "loft section must be a profile");
}

TEST(occtBridge, FingerprintFollowsTheGeometry) {
    auto a = occt::cylinder({0, 0, 0}, {0, 0, 1}, 2, 4);
    auto same = occt::cylinder({0, 0, 0}, {0, 0, 1}, 2, 4);
    auto taller = occt::cylinder({0, 0, 0}, {0, 0, 1}, 2, 4.001);
    ASSERT_TRUE(a && same && taller);
    EXPECT_EQ(a->fingerprint().value(), same->fingerprint().value());
    EXPECT_NE(a->fingerprint().value(), taller->fingerprint().value());
    // Even a 1e-6 shift changes the fingerprint.
    EXPECT_NE(a->fingerprint().value(), a->translate({0, 0, 1e-6})->fingerprint().value());
    // A default handle has no shape to fingerprint, so the result is an error.
    EXPECT_FALSE(occt::Shape().fingerprint());
}

TEST(occtBridge, ProfilesThroughTheBridge) {
    // The x axis has length 2 and the normal length 5.
    const occt::Plane plane{{1, 2, 3}, {0, 2, 0}, {0, 0, 5}};  // vectors of any length
    // An arc is given as start, end, then a point it passes through.
    const std::vector<Seg> path = {{Seg::Line{{0, 0}, {3, 0}}}, {Seg::Arc{{3, 0}, {3, 2}, {4, 1}}}};
    auto wire = occt::wire_from_segs(plane, path);
    ASSERT_TRUE(wire) << wire.error();
    // The second line starts at (5,5), away from the first's end at (1,0).
    auto broken = occt::wire_from_segs(plane,
                                       std::vector<Seg>{{Seg::Line{{0, 0}, {1, 0}}}, {Seg::Line{{5, 5}, {6, 5}}}});
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error(), "profile is not a connected chain");
    auto none = occt::face_from_loops(plane, std::vector<std::vector<Seg>>{});
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), "empty profile");
    const std::vector<Vec3> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}};
    EXPECT_TRUE(occt::polyline3d(points));
    auto single = occt::polyline3d(std::vector<Vec3>{{1, 1, 1}});
    ASSERT_FALSE(single);
    EXPECT_EQ(single.error(), "path needs at least two different points");
}

TEST(occtBridge, SegmentEncodingAndPoints) {
    struct Case {
        const char* name;
        Seg seg;
        std::vector<double> encoded;
        std::vector<std::pair<double, double>> points;
    };
    // Each encoding is a type code, a count of the values that follow, then those values; points()
    // lists an arc as start, through point, end.
    const std::vector<Case> cases = {
        {"line", {Seg::Line{{1, 2}, {3, 4}}}, {0, 4, 1, 2, 3, 4}, {{1, 2}, {3, 4}}},
        {"arc", {Seg::Arc{{0, 0}, {2, 0}, {1, 1}}}, {1, 6, 0, 0, 2, 0, 1, 1}, {{0, 0}, {1, 1}, {2, 0}}},
        {"circle", {Seg::Circle{{5, 6}, 7}}, {2, 3, 5, 6, 7}, {{5, 6}}},
        {"ellipse", {Seg::Ellipse{{1, 1}, 4, 2, 0.5}}, {3, 5, 1, 1, 4, 2, 0.5}, {{1, 1}}},
        {"spline", {Seg::Spline{{{0, 0}, {1, 1}, {2, 0}}}}, {4, 6, 0, 0, 1, 1, 2, 0}, {{0, 0}, {1, 1}, {2, 0}}},
        {"bezier",
         {Seg::Bezier{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}},
         {5, 8, 0, 0, 0, 1, 1, 1, 1, 0},
         {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
    };
    std::vector<double> all;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The leading 99 shows that encode appends rather than replacing the vector.
        std::vector<double> out = {99};
        c.seg.encode(out);
        EXPECT_EQ(std::vector<double>(out.begin() + 1, out.end()), c.encoded);  // appended
        std::vector<std::pair<double, double>> points;
        for (const Vec2& p : c.seg.points()) points.emplace_back(p.x, p.y);
        EXPECT_EQ(points, c.points);
        c.seg.encode(all);
    }
    // A reader stepping by count + 2 finds every code.
    std::vector<int> codes;
    // Traced: codes sit at 0, 6, 14, 19, 26 and 34, and the next step lands on 44, the total size.
    for (std::size_t i = 0; i < all.size(); i += static_cast<std::size_t>(all[i + 1]) + 2)
        codes.push_back(static_cast<int>(all[i]));
    EXPECT_EQ(codes, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(occtBridge, PlaneTo3d) {
    const occt::Plane p{{1, 2, 3}, {1, 0, 0}, {0, 0, 1}};
    auto eq = [](Vec3 a, Vec3 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) < 1e-12; };
    EXPECT_TRUE(eq(p.to3d(0, 0), {1, 2, 3}));
    EXPECT_TRUE(eq(p.to3d(1, 0), {2, 2, 3}));
    // With x (1,0,0) and normal (0,0,1), normal × x is (0,1,0).
    EXPECT_TRUE(eq(p.to3d(0, 1), {1, 3, 3}));  // normal × x = y
    const occt::Plane scaled{{0, 0, 0}, {2, 0, 0}, {0, 0, 3}};
    // x (2,0,0) and normal (0,0,3) give a y axis of (0,6,0), so (1,1) maps to (2,6,0).
    EXPECT_TRUE(eq(scaled.to3d(1, 1), {2, 6, 0}));  // taken as stored, not normalised
    // Values are laid out as origin, x axis, normal.
    EXPECT_EQ(p.values(), (std::array<double, 9>{1, 2, 3, 1, 0, 0, 0, 0, 1}));
}

TEST(occtBridge, InvalidUtf8IsReplaced) {
    struct Case {
        std::string in, out;
    };
    const std::string r = "\xEF\xBF\xBD";
    for (const Case& c :
         {Case{"plain", "plain"}, Case{"caf\xC3\xA9", "caf\xC3\xA9"},
          Case{"a\xFF"
               "b",
               "a" + r + "b"},
          Case{"\xC3", r},
          Case{"\xE2\x82"
               "x",
               r + "x"},
          Case{"\xED\xA0\x80", r + r + r}, Case{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, Case{"\xC0\xAF", r + r}}) {
        // Each invalid byte or incomplete sequence becomes one replacement sequence r, and valid
        // multi-byte text passes through unchanged.
        EXPECT_EQ(occt::valid_utf8(c.in), c.out);
    }
}

TEST(occtBridge, Paths) {
    // An empty path is accepted and stays empty.
    EXPECT_EQ(occt::cpath("").value(), "");
    EXPECT_EQ(std::string(occt::cpath("/tmp/a b.step")->c_str()), "/tmp/a b.step");
    // The explicit length 3 keeps the NUL inside the string; such a path is refused because a C
    // string would end at it.
    auto bad = occt::cpath(std::string("a\0b", 3));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "invalid path");
}
