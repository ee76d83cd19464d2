// Finding a picked element again on a changed body (px_find_pick): the face a line along the
// stored direction meets before a nearer face of the same facing, elements of another kind or
// facing refused even when nearer, a face of another surface (a cone here) by the normal where it
// was clicked, and "lost" when nothing can be the element picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "kernel_helpers.h"

using kt::err;
using kt::Id;

namespace {

using Vec = std::array<double, 3>;

struct Case {
    const char* name;
    int kind;   // 0 edge, 1 face, 2 vertex
    int sense;  // 0 the pick's own direction, 1 a face normal at the point (hole positions)
    Vec p, d;
    bool found;
    Vec expected{};  // where the answer lies when found
};

// An 80 × 16 × 50 plate (y up) with a counterbore Ø11 × 6 and a through hole Ø6.6 at x 15, z 15:
// the top is 16 high and the counterbore's floor lies at 10, where the top was before the plate
// was deepened from 10 to 16.
int deepened_plate() {
    Id plate = kt::box(0, 0, 0, 80, 50, 16);  // built along z, turned below
    const double origin[3] = {15, 15, 10}, up[3] = {0, 0, 1}, below[3] = {15, 15, -1};
    Id bore = px_cylinder(origin, up, 5.5, 7);
    Id hole = px_cylinder(below, up, 3.3, 20);
    Id bored = px_boolean(plate, bore, 1);
    return px_boolean(bored, hole, 1);
}

// A 20 × 20 × 16 block with a Ø8 through hole in the middle, its top rim 16 high (it was 10).
int holed_block() {
    Id block = kt::box(0, 0, 0, 20, 20, 16);
    const double base[3] = {10, 10, -1}, up[3] = {0, 0, 1};
    Id hole = px_cylinder(base, up, 4, 18);
    return px_boolean(block, hole, 1);
}

// A frustum of a cone on z = 0, radius 10 below and 5 at its top (z = 10): its side is neither a
// plane nor a cylinder. At (0, 7.5, 5) the side's outward normal is (0, 2, 1)/√5.
int frustum() {
    const double base[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    return px_cone(base, up, 10, 5, 10);
}

// The picks of the three bodies, each with what it should answer.
std::vector<std::pair<int, Case>> cases(int plate, int block, int cone) {
    const Vec up{0, 0, 1}, none{0, 0, 0};
    const double s5 = std::sqrt(5.0);
    const Vec side{0, 2 / s5, 1 / s5}, inward{0, -2 / s5, -1 / s5};
    return {
        // The side is found by its clicked normal where the point lies on it, and along that
        // normal when it lies 2 off it; a normal that faces into the body names no face.
        {cone, {"cone side still there", 1, 0, {0, 7.5, 5}, side, true, {0, 7.5, 5}}},
        {cone,
         {"cone side 2 along its normal", 1, 0, {0, 7.5 + 2 * side[1], 5 + 2 * side[2]}, side, true, {0, 7.5, 5}}},
        {cone, {"cone side facing inward", 1, 0, {0, 7.5, 5}, inward, false}},
        // The old top's pick, 5 beside the counterbore floor now at its height and 6 below the top.
        {plate, {"top beside a floor", 1, 0, {25.5, 15, 10}, up, true, {25.5, 15, 16}}},
        // 0.3 inside the side wall, which does not face up: the top is still the one.
        {block, {"top near a side wall", 1, 0, {19.7, 5, 10}, up, true, {19.7, 5, 16}}},
        // Nothing faces that way.
        {block, {"no face of that facing", 1, 0, {5, 5, 16}, {0.6, 0.8, 0}, false}},
        // The rim moved up with the top, found along its axis rather than by the nearest circle.
        {block, {"rim moved along its axis", 0, 0, {10, 14, 10}, up, true, {10, 14, 16}}},
        // A vertex that is still there is that vertex; one that moved is lost.
        {block, {"corner still there", 2, 0, {20.2, 20, 16}, none, true, {20, 20, 16}}},
        {block, {"corner moved", 2, 0, {20, 20, 10}, none, false}},
        // A hole's place follows its face along the axis, never sideways onto another.
        {block, {"hole place on a raised top", 1, 1, {5, 5, 10}, up, true, {5, 5, 16}}},
        {block, {"hole place off the top", 1, 1, {25, 5, 16}, up, false}},
    };
}

}  // namespace

TEST(occtRefind, FindsThePickedElementOrNothing) {
    Id plate = deepened_plate();
    Id block = holed_block();
    Id cone = frustum();
    ASSERT_NE(plate, 0) << err();
    ASSERT_NE(block, 0) << err();
    ASSERT_NE(cone, 0) << err();
    for (const auto& [body, c] : cases(plate, block, cone)) {
        SCOPED_TRACE(c.name);
        double out[3] = {-7, -7, -7};
        const int answer = px_find_pick(body, c.kind, c.p.data(), c.d.data(), c.sense, 20, out);
        ASSERT_EQ(answer, c.found ? 1 : 0) << err();
        if (!c.found) {
            EXPECT_EQ(out[0], -7);  // untouched
            EXPECT_EQ(err(), "");
            continue;
        }
        EXPECT_LT(kt::distance({out[0], out[1], out[2]}, c.expected), 1e-6);
    }
}

// Picks looked for together on one body answer what each answers alone, point for point; the
// picks are given in turn in the table's order and backwards, so that nothing one search leaves
// behind changes the next.
TEST(occtRefind, ManyPicksAtOnceAnswerAsEachAlone) {
    Id plate = deepened_plate();
    Id block = holed_block();
    Id cone = frustum();
    ASSERT_NE(plate, 0) << err();
    ASSERT_NE(block, 0) << err();
    ASSERT_NE(cone, 0) << err();
    const auto all = cases(plate, block, cone);
    for (bool backwards : {false, true}) {
        for (int body : {int(plate), int(block), int(cone)}) {
            for (int kind : {0, 1, 2}) {
                for (int sense : {0, 1}) {
                    std::vector<Case> batch;
                    for (const auto& [b, c] : all)
                        if (b == body && c.kind == kind && c.sense == sense) batch.push_back(c);
                    if (batch.empty()) continue;
                    if (backwards) std::reverse(batch.begin(), batch.end());
                    std::vector<double> points, directions, out(3 * batch.size(), -7);
                    for (const Case& c : batch) {
                        points.insert(points.end(), c.p.begin(), c.p.end());
                        directions.insert(directions.end(), c.d.begin(), c.d.end());
                    }
                    std::vector<int> found(batch.size(), 9);
                    ASSERT_EQ(px_find_picks(body, kind, int(batch.size()), points.data(), directions.data(), sense, 20,
                                            out.data(), found.data()),
                              1)
                        << err();
                    for (std::size_t i = 0; i < batch.size(); ++i) {
                        SCOPED_TRACE(batch[i].name);
                        double alone[3] = {-7, -7, -7};
                        const int answer = px_find_pick(body, kind, batch[i].p.data(), batch[i].d.data(), sense, 20,
                                                        alone);
                        EXPECT_EQ(found[i], answer);
                        EXPECT_EQ(found[i], batch[i].found ? 1 : 0);
                        for (int k = 0; k < 3; ++k) EXPECT_EQ(out[3 * i + k], alone[k]);
                    }
                }
            }
        }
    }
}

TEST(occtRefind, ManyPicksOnABadBodyAreNoneLookedFor) {
    const double p[6] = {0, 0, 0, 1, 1, 1};
    double out[6];
    int found[2] = {5, 5};
    EXPECT_EQ(px_find_picks(0, 1, 2, p, p, 0, 5, out, found), 0);
    EXPECT_EQ(err(), "invalid shape handle");
    EXPECT_EQ(found[0], -1);
    EXPECT_EQ(found[1], -1);
    Id box = kt::box(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(px_find_picks(box, 1, 2, p, p, 0, 5, out, nullptr), 0);
    EXPECT_EQ(err(), "invalid argument");
}

TEST(occtRefind, TheOldSnapTookTheFloor) {
    // What the nearest-element snap answered for the deepened plate's top pick: the floor.
    Id plate = deepened_plate();
    const double p[3] = {25.5, 15, 10}, up[3] = {0, 0, 1};
    double out[3];
    ASSERT_EQ(px_snap_ref(plate, 1, p, up, out, 20), 1);
    EXPECT_NEAR(out[2], 10, 1e-9);
}

TEST(occtRefind, BadCallsAnswerNothing) {
    const double p[3] = {0, 0, 0};
    double out[3];
    EXPECT_EQ(px_find_pick(0, 1, p, p, 0, 5, out), 0);
    EXPECT_EQ(err(), "invalid shape handle");
    Id box = kt::box(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(px_find_pick(box, 1, nullptr, p, 0, 5, out), 0);
    EXPECT_EQ(err(), "invalid argument");
}
