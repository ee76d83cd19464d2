// Body features replayed from kernel documents, beyond what the corpus shows: modelled tap threads
// on holes and on their patterned and mirrored copies, through holes far from the bodies, the
// order in which a multi-body dress-up changes its bodies, derived design files (nesting, the body
// limit, files that cannot be read), and the numbers that must be refused before the kernel.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "lib/parse.h"
#include "rebuild/drill_side.h"
#include "test_docs.h"

namespace {

using namespace rt;

double vol(const rebuild::Model& m, std::size_t i) { return m.report.bodies.at(i).volume; }

std::vector<std::string> statuses(const rebuild::Model& m) {
    std::vector<std::string> out;
    for (const auto& s : m.report.features) out.push_back(s.id + ":" + (s.ok ? "ok" : s.error.value_or("?")));
    return out;
}

std::vector<std::string> keys(const rebuild::Model& m) {
    std::vector<std::string> out;
    for (const auto& b : m.report.bodies) out.push_back(b.key);
    return out;
}

// An 8 mm plate, 40 × 20, its top at z = 8.
std::vector<std::string> plate(const std::string& id = "pl", double x0 = 0) {
    return {rect_sketch("s" + id, x0, 0, x0 + 40, 20), extrude(id, "s" + id, 8)};
}

std::string hole_at(const std::string& id, const std::vector<P3>& positions, const std::string& more) {
    std::vector<std::string> ps;
    for (const auto& p : positions) ps.push_back(p3(p));
    return feature(id, "hole",
                   R"("body":0,"positions":)" + list(ps) + R"(,"normal":[0,0,1],"diameter":6.6,"depth":10)" + more);
}

const std::string kTap = R"(,"through":true,"tap":{"pitch":1.25,"length":0,"modeled":true})";
// A tap threaded 5 mm down from the top: its thread ends inside the plate.
const std::string kShortTap = R"(,"through":true,"tap":{"pitch":1.25,"length":5,"modeled":true})";

rebuild::Model with(std::vector<std::string> features, std::initializer_list<std::string> more) {
    features.insert(features.end(), more);
    return replay(doc(features));
}

TEST(TappedHole, ThreadsTheMaterialLengthOfAThroughHole) {
    // The tapped through hole against a plain one threaded by hand over the plate's 8 mm.
    const auto tapped = with(plate(), {hole_at("h", {{10, 10, 8}}, kTap)});
    const auto by_hand = with(plate(),
                              {hole_at("h", {{10, 10, 8}}, R"(,"through":true)"),
                               feature("t", "thread",
                                       R"("body":0,"origin":[10,10,8],"axis":[0,0,-1],"radius":3.3,"pitch":1.25,)"
                                       R"("length":8,"external":false,"modeled":true)")});
    const double plain = 6400 - M_PI * 3.3 * 3.3 * 8;
    ASSERT_EQ(statuses(tapped), (std::vector<std::string>{"spl:ok", "pl:ok", "h:ok"}));
    EXPECT_LT(vol(tapped, 0), plain - 1);
    EXPECT_NEAR(vol(tapped, 0), vol(by_hand, 0), 1e-6 * plain);
}

TEST(TappedHole, ThreadsThatRunOutThroughAFaceLeaveABodyLaterFeaturesCut) {
    // Each thread runs out through a face of the plate; the feature after it must still cut the
    // threaded body, removing exactly its own volume.
    const double hole = M_PI * 3.3 * 3.3 * 8;
    const std::string blind_to_floor = R"(,"through":false,"tap":{"pitch":1.25,"length":0,"modeled":true})";
    const Plane top{{0, 0, 8}, {1, 0, 0}, {0, 0, 1}};
    struct Case {
        const char* name;
        std::vector<std::string> features;
        std::vector<std::string> later;
        double removed;  // negative: as much again as the threaded feature removed
    };
    const std::vector<Case> cases = {
        {"a through tap, then a plain hole",
         {hole_at("h", {{10, 10, 8}}, kTap)},
         {hole_at("x", {{30, 10, 8}}, R"(,"through":true)")},
         hole},
        {"a through tap, then its patterned copy",
         {hole_at("h", {{10, 10, 8}}, kTap)},
         {feature("x", "patternRect",
                  R"("body":0,"features":["h"],"dir1":[1,0,0],"count1":2,"spacing1":20,"count2":1)")},
         -1},
        {"a blind tap threaded to its floor, then a pocket",
         {feature("h", "hole",
                  R"("body":0,"positions":[[10,10,8]],"normal":[0,0,1],"diameter":6.6,"depth":5)" + blind_to_floor)},
         {rect_sketch("sx", 25, 5, 35, 15, top), extrude("x", "sx", 3, R"("operation":"cut","reverse":true)")},
         10 * 10 * 3},
        {"a thread over the whole shaft of a hole, then a plain hole",
         {hole_at("h", {{10, 10, 8}}, R"(,"through":true)"),
          feature("t", "thread",
                  R"("body":0,"origin":[10,10,8],"axis":[0,0,-1],"radius":3.3,"pitch":1.25,)"
                  R"("length":8,"external":false,"modeled":true)")},
         {hole_at("x", {{30, 10, 8}}, R"(,"through":true)")},
         hole},
    };
    for (const auto& c : cases) {
        auto features = plate();
        features.insert(features.end(), c.features.begin(), c.features.end());
        const auto threaded = replay(doc(features));
        features.insert(features.end(), c.later.begin(), c.later.end());
        const auto later = replay(doc(features));
        EXPECT_EQ(statuses(later).back(), "x:ok") << c.name;
        EXPECT_LT(vol(threaded, 0), 6400 - 1) << c.name;
        const double removed = c.removed < 0 ? 6400 - vol(threaded, 0) : c.removed;
        EXPECT_NEAR(vol(later, 0), vol(threaded, 0) - removed, 1e-6 * 6400) << c.name;
    }
}

TEST(TappedHole, TapsThatAreNotModelledLeaveAPlainHole) {
    const double plain = 6400 - M_PI * 3.3 * 3.3 * 8;
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"pitch 0", R"(,"through":true,"tap":{"pitch":0,"length":0,"modeled":true})"},
        {"length a quarter pitch", R"(,"through":true,"tap":{"pitch":2,"length":0.5,"modeled":true})"},
        {"shown only", R"(,"through":true,"tap":{"pitch":1.25,"length":0,"modeled":false})"},
    };
    for (const auto& [name, more] : cases) {
        const auto m = with(plate(), {hole_at("h", {{10, 10, 8}}, more)});
        EXPECT_EQ(statuses(m).back(), "h:ok") << name;
        EXPECT_NEAR(vol(m, 0), plain, 1e-6) << name;
    }
}

TEST(TappedHole, PatternedAndMirroredCopiesAreThreadedToo) {
    // One tapped hole at x 10 and 30 made at once, against a copy made by a pattern and a mirror.
    const auto both = with(plate(), {hole_at("h", {{10, 10, 8}, {30, 10, 8}}, kShortTap)});
    const auto patterned = with(
        plate(), {hole_at("h", {{10, 10, 8}}, kShortTap),
                  feature("p", "patternRect",
                          R"("body":0,"features":["h"],"dir1":[1,0,0],"count1":2,"spacing1":20,"count2":1)")});
    const auto mirrored = with(
        plate(), {hole_at("h", {{10, 10, 8}}, kShortTap),
                  feature("m", "mirror", R"("body":0,"origin":[20,0,0],"normal":[1,0,0],"features":["h"])")});
    const auto plain = with(plate(), {hole_at("h", {{10, 10, 8}, {30, 10, 8}}, R"(,"through":true)")});
    EXPECT_EQ(statuses(patterned).back(), "p:ok");
    EXPECT_EQ(statuses(mirrored).back(), "m:ok");
    EXPECT_LT(vol(both, 0), vol(plain, 0) - 1);
    EXPECT_NEAR(vol(patterned, 0), vol(both, 0), 1e-6 * vol(both, 0));
    // a mirrored thread turns the other way: the same volume up to the kernel's accuracy
    EXPECT_NEAR(vol(mirrored, 0), vol(both, 0), 1e-4 * vol(both, 0));
}

TEST(TappedHole, ACopyWhoseBodyIsGoneFailsInsteadOfStayingPlain) {
    // The hole is tapped into body 1, which is then combined into body 0: its copies have no body
    // left to thread.
    auto features = plate();
    for (const auto& f : plate("p2", 100)) features.push_back(f);
    features.push_back(feature(
        "h", "hole", R"("body":1,"positions":[[110,10,8]],"normal":[0,0,1],"diameter":6.6,"depth":10)" + kShortTap));
    features.push_back(feature("c", "combine", R"("base":0,"tools":[1],"operation":"join")"));
    features.push_back(
        feature("p", "patternRect", R"("body":0,"features":["h"],"dir1":[1,0,0],"count1":2,"spacing1":20,"count2":1)"));
    const auto m = replay(doc(features));
    EXPECT_EQ(statuses(m).back(), "p:a copy of a tapped hole could not be threaded: body missing");
}

TEST(Hole, EveryKindAtSeveralPositionsAndItsCopiesRemoveTheSameMaterial) {
    // Each kind drilled at x 10 and 30 at once, against one drilled at x 10 and copied by a pattern
    // and by a mirror, against what the kind removes by itself.
    const double pi = std::acos(-1.0), bore = pi * 3.3 * 3.3;
    const double point = pi * 3.3 * 3.3 * (3.3 / 1.6642794823505183) / 3;  // the 118° drill point's cone
    const double sink = pi * 2.2 / 3 * (5.5 * 5.5 + 5.5 * 3.3 + 3.3 * 3.3) - bore * 2.2;  // 90°: 2.2 mm deep
    struct Case {
        const char* name;
        std::string more;
        double removed;  // by one hole
    };
    const std::vector<Case> cases = {
        {"blind with a drill point", R"(,"depth":5,"drillPoint":true)", bore * 5 + point},
        {"counterbore", R"(,"depth":0,"through":true,"holeType":"counterbore","cbDiameter":11,"cbDepth":2)",
         bore * 8 + pi * (5.5 * 5.5 - 3.3 * 3.3) * 2},
        {"countersink", R"(,"depth":0,"through":true,"holeType":"countersink","csDiameter":11,"csAngle":90)",
         bore * 8 + sink},
    };
    const auto any_hole = [](const std::string& id, const std::vector<P3>& positions, const std::string& more) {
        std::vector<std::string> ps;
        for (const auto& p : positions) ps.push_back(p3(p));
        return feature(id, "hole",
                       R"("body":0,"positions":)" + list(ps) + R"(,"normal":[0,0,1],"diameter":6.6)" + more);
    };
    for (const auto& c : cases) {
        const auto both = with(plate(), {any_hole("h", {{10, 10, 8}, {30, 10, 8}}, c.more)});
        const auto patterned = with(
            plate(), {any_hole("h", {{10, 10, 8}}, c.more),
                      feature("p", "patternRect",
                              R"("body":0,"features":["h"],"dir1":[1,0,0],"count1":2,"spacing1":20,"count2":1)")});
        const auto mirrored = with(
            plate(), {any_hole("h", {{10, 10, 8}}, c.more),
                      feature("m", "mirror", R"("body":0,"origin":[20,0,0],"normal":[1,0,0],"features":["h"])")});
        EXPECT_EQ(statuses(both).back(), "h:ok") << c.name;
        EXPECT_NEAR(vol(both, 0), 40 * 20 * 8 - 2 * c.removed, 1e-6 * 6400) << c.name;
        EXPECT_NEAR(vol(patterned, 0), vol(both, 0), 1e-9 * 6400) << c.name;
        EXPECT_NEAR(vol(mirrored, 0), vol(both, 0), 1e-9 * 6400) << c.name;
    }
    // Counterbores 8 mm apart overlap: the overlap is removed once.
    const std::string cb = R"(,"depth":0,"through":true,"holeType":"counterbore","cbDiameter":11,"cbDepth":2)";
    const auto close = with(plate(), {any_hole("h", {{10, 10, 8}, {18, 10, 8}}, cb)});
    const auto apart = with(plate(), {any_hole("h", {{10, 10, 8}, {30, 10, 8}}, cb)});
    const double lens = 2 * 5.5 * 5.5 * std::acos(4 / 5.5) - 8 * std::sqrt(5.5 * 5.5 - 16);
    EXPECT_NEAR(vol(close, 0) - vol(apart, 0), lens * 2, 1e-6 * 6400);
}

TEST(Hole, ThroughFromAFarSketchReachesThePlate) {
    // The sketch lies 3 m below a 2 mm plate, its normal pointing away: the hole drills up into it.
    const auto m = replay(doc({rect_sketch("s", 0, 0, 10, 10), extrude("pl", "s", 2),
                               sketch("far", Plane{{0, 0, -3000}, {1, 0, 0}, {0, 0, 1}}, {point("c", {5, 5})}, {}),
                               feature("h", "hole",
                                       R"("body":0,"sketch":"far","normal":[0,0,1],"diameter":4,"depth":0,)"
                                       R"("through":true)")}));
    EXPECT_EQ(statuses(m).back(), "h:ok");
    EXPECT_NEAR(vol(m, 0), 200 - M_PI * 4 * 2, 1e-6);
}

// No real part makes the reversed drill of a sketch hole fail, so the choice between the two drills
// is checked on its own: the volumes each drill leaves (none for a failed drill) in, the side out.
TEST(Hole, SketchHoleKeepsTheReversedDrillOnlyWhenItWorkedAndRemovedMore) {
    using rebuild::DrillSide;
    const struct {
        const char* name;
        double left_by_first;
        std::optional<double> left_by_reversed;
        DrillSide side;
    } cases[] = {
        {"the reversed drill failed", 900, std::nullopt, DrillSide::first},
        {"the reversed drill failed, the first removed nothing", 1000, std::nullopt, DrillSide::first},
        {"the reversed drill removed more", 900, 800, DrillSide::reversed},
        {"the first drill removed nothing, the reversed one some", 1000, 990, DrillSide::reversed},
        {"both removed the same", 900, 900, DrillSide::first},
        {"the reversed drill removed less", 800, 900, DrillSide::first},
        {"the reversed drill removed more, but within 1e-6 mm³", 900, 900 - 5e-7, DrillSide::first},
    };
    for (const auto& c : cases) EXPECT_EQ(rebuild::drill_side(c.left_by_first, c.left_by_reversed), c.side) << c.name;
}

TEST(Dressup, BodiesChangeInAscendingOrderSoAFailureLeavesTheSameOnesChanged) {
    // Body 0 is a 2 mm cube that a 2 mm fillet cannot round; body 1 a 10 mm cube that it can. The
    // edge of body 1 is listed first, but body 0 goes first and fails: body 1 stays as it was.
    const auto m = replay(
        doc({rect_sketch("a", 0, 0, 2, 2), extrude("A", "a", 2), rect_sketch("b", 20, 0, 30, 10), extrude("B", "b", 10),
             feature("f", "fillet",
                     R"("edges":[{"body":1,"p":[25,0,10],"d":[1,0,0]},)"
                     R"({"body":0,"p":[1,0,2],"d":[1,0,0]}],"radius":2.5)")}));
    EXPECT_EQ(statuses(m).back(), "f:fillet failed (radius too large?)");
    EXPECT_NEAR(vol(m, 0), 8, 1e-9);
    EXPECT_NEAR(vol(m, 1), 1000, 1e-9);
}

// A ring of an L-section 2 mm thick everywhere, shelled open at the end of its leg: walls under
// half the section leave an L-shaped cavity; walls that meet leave none, and the shell is refused
// rather than answering the ring with only a slab cut from under the opened face.
TEST(Shell, ARingWhoseWallsMeetIsRefusedAndAThinnerWallHollowsIt) {
    const double ring = M_PI * (11 * 11 - 1) * 2 + M_PI * (11 * 11 - 9 * 9) * 10;
    // The cavity of 0.8 mm walls, by its section's moment about the axis: the arm x 1.8..10.2 and
    // the leg x 9.8..10.2 down through the opened end, each 0.4 wide, and where the wall rounds the
    // inner corner (9, -2) with radius 0.8, the square beside it less the quarter disc.
    const double r = 0.8, quarter = M_PI * r * r / 4;
    const double moment = 6 * 8.4 * 0.4 + 10 * 0.4 * 10.8 + (9 + r / 2) * r * r - (9 + 4 * r / (3 * M_PI)) * quarter;
    struct Case {
        double wall;
        std::string status;  // the shell's status, or the start of its error
        double volume;
    };
    const Case cases[] = {
        {1, "sh:shell failed - OCCT could not offset this shape's faces", ring},
        // 1604.2, where the slab alone under the opened end would leave 1859.8
        {0.8, "sh:ok", ring - 2 * M_PI * moment},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        const auto m = replay(shelled_ring_doc(c.wall));
        ASSERT_EQ(statuses(m).size(), 3u);
        EXPECT_EQ(statuses(m)[1], "rv:ok");
        EXPECT_EQ(statuses(m)[2].rfind(c.status, 0), 0u) << statuses(m)[2];
        ASSERT_EQ(m.report.bodies.size(), 1u);
        EXPECT_NEAR(vol(m, 0), c.volume, 1e-6 * ring);
    }
}

// Each case puts a number the document reader never gives (NaN, infinity) into one field of a
// feature that would otherwise build, and expects its message before the kernel is called.
TEST(Checks, NumbersNoKernelShouldSeeAreRefusedByName) {
    using model::kinds::Fillet, model::kinds::Shell, model::kinds::Hole, model::kinds::Thread,
        model::kinds::PatternRect, model::kinds::MoveBody, model::kinds::Split, model::kinds::Mirror,
        model::kinds::Draft, model::kinds::PatternCirc;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string feature;
        std::function<void(model::Kind&)> spoil;
        std::string want;
    };
    const std::vector<Case> cases = {
        {feature("x", "fillet", R"("edges":[{"body":0,"p":[5,0,10]}],"radius":1)"),
         [&](model::Kind& k) { std::get<Fillet>(k).radius = nan; }, "radius is not a finite number"},
        {feature("x", "fillet", R"("edges":[{"body":0,"p":[5,0,10]}],"radius":1)"),
         [&](model::Kind& k) { std::get<Fillet>(k).edges[0].p[1] = inf; }, "reference point is not a finite number"},
        {feature("x", "shell", R"("faces":[{"body":0,"p":[5,5,10]}],"thickness":1)"),
         [&](model::Kind& k) { std::get<Shell>(k).thickness = -1; }, "thickness must be positive"},
        {feature("x", "draft",
                 R"("faces":[{"body":0,"p":[10,5,5]}],"pull":[0,0,1],"angle":5,"fixedOrigin":[0,0,0],)"
                 R"("fixedNormal":[0,0,1])"),
         [&](model::Kind& k) { std::get<Draft>(k).angle = inf; }, "angle is not a finite number"},
        {feature("x", "hole", R"("body":0,"positions":[[5,5,10]],"normal":[0,0,1],"diameter":2,"depth":3)"),
         [&](model::Kind& k) { std::get<Hole>(k).diameter = nan; }, "diameter is not a finite number"},
        {feature("x", "hole", R"("body":0,"positions":[[5,5,10]],"normal":[0,0,1],"diameter":2,"depth":3)"),
         [&](model::Kind& k) { std::get<Hole>(k).depth = 0; }, "depth must be positive"},
        {feature("x", "thread",
                 R"("body":0,"origin":[5,5,0],"axis":[0,0,1],"radius":1,"pitch":1,"length":5,"modeled":true)"),
         [&](model::Kind& k) { std::get<Thread>(k).radius = -2; }, "radius must be positive"},
        {feature("x", "thread",
                 R"("body":0,"origin":[5,5,0],"axis":[0,0,1],"radius":1,"pitch":1,"length":5,"modeled":true)"),
         [&](model::Kind& k) { std::get<Thread>(k).pitch = nan; }, "pitch is not a finite number"},
        {feature("x", "patternRect", R"("body":0,"dir1":[1,0,0],"count1":2,"spacing1":20)"),
         [&](model::Kind& k) { std::get<PatternRect>(k).spacing1 = inf; }, "spacing1 is not a finite number"},
        {feature("x", "patternCirc", R"("body":0,"origin":[0,0,0],"axis":[0,0,1],"count":2,"angle":90)"),
         [&](model::Kind& k) { std::get<PatternCirc>(k).angle = nan; }, "angle is not a finite number"},
        {feature("x", "moveBody", R"("body":0,"translate":[1,0,0])"),
         [&](model::Kind& k) { std::get<MoveBody>(k).translate[2] = nan; }, "translate is not a finite number"},
        {feature("x", "split", R"("body":0,"origin":[5,0,0],"normal":[1,0,0])"),
         [&](model::Kind& k) { std::get<Split>(k).origin[0] = inf; }, "origin is not a finite number"},
        {feature("x", "mirror", R"("body":0,"origin":[0,0,0],"normal":[1,0,0])"),
         [&](model::Kind& k) {
             std::get<Mirror>(k).normal = {nan, 0, 0};
         },
         "normal is not a finite number"},
    };
    for (const auto& c : cases) {
        auto parsed = lib::parse(doc({rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 10), c.feature}));
        ASSERT_TRUE(parsed) << parsed.error();
        c.spoil(parsed->features.back().kind);
        const auto m = rebuild::rebuild_depth(*parsed, 0);
        EXPECT_EQ(statuses(m).back(), "x:" + c.want) << c.feature;
        EXPECT_NEAR(vol(m, 0), 1000, 1e-9) << c.feature;
    }
}

// A ring of R40 outside and R30 inside, 20 high, with a modelled thread over its outside, and a
// box with a face 5 µm inside the thread's crest at x = 40, as a typed or snapped value lands: its
// lands cross that face near y = 0 once a turn, and each crossing is a cap a few thousandths of a
// cubic millimetre in size.
std::vector<std::string> ring_and_box(double x0, double x1, double height) {
    return {sketch("sr", kXY, {circle("o", {0, 0}, 40), circle("i", {0, 0}, 30)},
                   {region({{seg_circle({0, 0}, 40)}, {seg_circle({0, 0}, 30)}})}),
            extrude("ring", "sr", 20),
            feature("t", "thread",
                    R"("body":0,"origin":[0,0,0],"axis":[0,0,1],"radius":40,"pitch":3,"length":20,)"
                    R"("external":true,"modeled":true)"),
            rect_sketch("sb", x0, -60, x1, 60), extrude("box", "sb", height)};
}
constexpr double kCrest = 40 - 0.005;

TEST(Slivers, ACutGrazingAThreadCrestKeepsOneSolidAndSaysHowManyItDropped) {
    // The box takes the lower half of the ring up to the crest; what is left is the upper half and
    // the caps of the lower half's crest.
    auto features = ring_and_box(-60, kCrest, 10);
    const auto before = replay(doc(features));
    ASSERT_EQ(statuses(before), (std::vector<std::string>{"sr:ok", "ring:ok", "t:ok", "sb:ok", "box:ok"}));
    features.push_back(feature("c", "combine", R"("base":0,"tools":[1],"operation":"cut")"));
    const auto m = replay(doc(features));
    const auto& cut = m.report.features.back();
    EXPECT_TRUE(cut.ok);
    const std::string note = cut.error.value_or("");
    ASSERT_EQ(note.rfind("sliver solids dropped: ", 0), 0u) << note;
    // one cap for each turn of the crest the box's face passes in the lower half
    EXPECT_EQ(std::stoi(note.substr(note.rfind(' ') + 1)), 3) << note;
    ASSERT_EQ(m.shapes.size(), 1u);
    EXPECT_EQ(m.shapes[0].solid_count(), 1);
    EXPECT_NEAR(vol(m, 0), vol(before, 0) / 2, 0.02 * vol(before, 0));

    // A cut that grazes nothing drops nothing and says nothing.
    auto clear = ring_and_box(-60, 45, 10);
    clear.push_back(feature("c", "combine", R"("base":0,"tools":[1],"operation":"cut")"));
    const auto plain = replay(doc(clear));
    EXPECT_EQ(statuses(plain).back(), "c:ok");
    EXPECT_FALSE(plain.report.features.back().error);
    EXPECT_EQ(plain.shapes[0].solid_count(), 1);
}

TEST(Slivers, ABodyLeftWithSliversOnlyFails) {
    // What the ring and a box beyond the crest have in common is the caps, and nothing else.
    auto features = ring_and_box(kCrest, 60, 20);
    features.push_back(feature("c", "combine", R"("base":0,"tools":[1],"operation":"intersect")"));
    const auto m = replay(doc(features));
    EXPECT_EQ(statuses(m).back(), "c:only sliver solids would be left of the body");
}

// Design files written into a fresh folder for one test.
class Derive : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("plovex-derive-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name)) << text;
        return path(name);
    }
    static std::string derive(const std::string& id, const std::string& file) {
        return feature(id, "derive", R"("path":)" + kdoc::quoted(file));
    }
    // Files <name>1 … <name>5, each its head features, `per` derives d1, d2 … of the level below and
    // its tail features; answers the text of level 0, which derives level 1 alike. Level 5's derives
    // reach past the depth limit, so no level 6 is written.
    std::string levels(const std::string& name, const std::vector<std::string>& head, int per,
                       const std::vector<std::string>& tail = {}) const {
        for (int level = 5;; --level) {
            std::vector<std::string> features = head;
            const std::string below = path(name + std::to_string(level + 1) + ".plovex");
            for (int i = 1; i <= per; ++i) features.push_back(derive("d" + std::to_string(i), below));
            features.insert(features.end(), tail.begin(), tail.end());
            const std::string text = doc(features);
            if (level == 0) return text;
            write(name + std::to_string(level) + ".plovex", text);
        }
    }
    static rebuild::Model replay_as(const std::string& text, const std::string& own_path) {
        auto parsed = lib::parse(text);
        EXPECT_TRUE(parsed) << parsed.error();
        return rebuild::rebuild_depth(*parsed, 0, nullptr, own_path);
    }

    std::filesystem::path dir_;
};

const std::vector<std::string> cube10 = {rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 10)};
constexpr std::string_view loop = "the derived part refers back to itself";

TEST_F(Derive, AChainOfFilesNestsToTheLimit) {
    // Each level below the top adds its own cube and the bodies of the level below; the fifth
    // level down cannot derive. The top gets its cube and the five nested ones.
    const std::string text = levels("chain", cube10, 1,
                                    {feature("w", "workPlane", R"("baseSrc":{"el":"face","body":0,"p":[5,5,10]})")});
    const auto m = replay(text);
    EXPECT_EQ(statuses(m), (std::vector<std::string>{"s:ok", "e:ok", "d1:ok", "w:ok"}));
    EXPECT_EQ(keys(m), (std::vector<std::string>{"e", "d1", "d1#2", "d1#3", "d1#4", "d1#5"}));
    for (std::size_t i = 0; i < m.report.bodies.size(); ++i) EXPECT_NEAR(vol(m, i), 1000, 1e-9);
}

TEST_F(Derive, AFileDerivingItselfFailsAndBringsNothing) {
    // However the file is named, and whether or not the top document says which file it is.
    const std::string self = path("self.plovex");
    std::filesystem::create_directory(path("sub"));
    std::filesystem::create_symlink(self, path("link.plovex"));
    struct Case {
        std::string derived, own;
    };
    const std::vector<Case> cases = {
        {self, self},
        {self, ""},
        {path("sub/../self.plovex"), self},
        {path("link.plovex"), self},
        {path("link.plovex"), ""},
        {self, path("link.plovex")},
    };
    for (const auto& c : cases) {
        std::vector<std::string> features = cube10;
        features.push_back(derive("d", c.derived));
        const std::string text = doc(features);
        write("self.plovex", text);
        const auto m = replay_as(text, c.own);
        EXPECT_EQ(statuses(m), (std::vector<std::string>{"s:ok", "e:ok", "d:" + std::string(loop)}))
            << c.derived << " from " << c.own;
        ASSERT_EQ(m.report.bodies.size(), 1u) << c.derived << " from " << c.own;
        EXPECT_NEAR(vol(m, 0), 1000, 1e-9);
    }
}

TEST_F(Derive, TwoFilesDerivingEachOtherFailAndBringNothing) {
    const std::string a = path("a.plovex"), b = path("b.plovex");
    std::vector<std::string> fa = cube10, fb = {rect_sketch("s", 0, 0, 2, 2), extrude("e", "s", 2)};
    fa.push_back(derive("d", b));
    fb.push_back(derive("d", a));
    write("a.plovex", doc(fa));
    write("b.plovex", doc(fb));
    for (const std::string& own : {a, std::string()}) {
        const auto m = replay_as(doc(fa), own);
        EXPECT_EQ(statuses(m), (std::vector<std::string>{"s:ok", "e:ok", "d:" + std::string(loop)})) << own;
        ASSERT_EQ(m.report.bodies.size(), 1u) << own;
        EXPECT_NEAR(vol(m, 0), 1000, 1e-9);
    }
    // The same file derived twice side by side is no loop.
    const std::string twice = write("twice.plovex", doc({derive("d1", b), derive("d2", b)}));
    std::vector<std::string> fc = cube10;
    fc.push_back(derive("d", twice));
    write("b.plovex", doc(cube10));
    const auto ok = replay_as(doc(fc), path("c.plovex"));
    EXPECT_EQ(statuses(ok), (std::vector<std::string>{"s:ok", "e:ok", "d:ok"}));
    EXPECT_EQ(ok.report.bodies.size(), 3u);
}

TEST_F(Derive, MoreThanAThousandDerivedBodiesFailTheTopDerive) {
    // Three derives per level bring in well over a thousand bodies across the levels: the first
    // top-level derive still fits (1 + 3 × 40 bodies), the limit is reached inside the second, and
    // from then on every derive fails.
    const auto m = replay(levels("three", cube10, 3));
    const std::string limit = "derived parts bring in more than 1000 bodies";
    EXPECT_EQ(statuses(m), (std::vector<std::string>{"s:ok", "e:ok", "d1:ok", "d2:" + limit, "d3:" + limit}));
    EXPECT_EQ(m.report.bodies.size(), 1u + 121u);

    // Two per level stay within it: 1 + 2 × 31 bodies at the top.
    EXPECT_EQ(replay(levels("two", cube10, 2)).report.bodies.size(), 63u);
}

TEST_F(Derive, AFileDerivingManyTimesStopsAfterAThousandReads) {
    // Twenty derives per level and no body of its own: 20⁵ replays unless the reads are counted.
    const auto m = replay(levels("many", {feature("x", "extrude", R"("sketch":"no","distance":1)")}, 20));
    const auto st = statuses(m);
    ASSERT_EQ(st.size(), 21u);
    for (std::size_t i = 1; i < st.size(); ++i)
        EXPECT_EQ(st[i], "d" + std::to_string(i) + ":derived parts read design files more than 1000 times");
}

TEST_F(Derive, FilesThatGiveNoPartFailWithTheirPath) {
    const std::string empty = write("empty.plovex", doc({feature("x", "extrude", R"("sketch":"no","distance":1)")}));
    const std::string junk = write("junk.plovex", "{\"features\": 7}");
    const std::string missing = path("missing.plovex");
    ASSERT_EQ(::mkfifo(path("pipe.plovex").c_str(), 0600), 0);
    std::filesystem::create_directory(path("folder.plovex"));
    // A named pipe without a writer must not be waited on: a replay that opened it blocking would
    // hang here, and the test's outer time limit would end it.
    const auto m = replay(
        doc({derive("a", empty), derive("b", junk), derive("c", missing), derive("d", path("pipe.plovex")),
             derive("e", path("folder.plovex")), derive("f", "/dev/zero"), derive("g", path("Bracket.STP"))}));
    const auto st = statuses(m);
    ASSERT_EQ(st.size(), 7u);
    EXPECT_EQ(st[0], "a:derived part has no bodies");
    EXPECT_EQ(st[1].rfind("b:" + junk + ": ", 0), 0u) << st[1];
    EXPECT_EQ(st[2], "c:" + missing + ": No such file or directory");
    EXPECT_EQ(st[3], "d:" + path("pipe.plovex") + ": not a regular file");
    EXPECT_EQ(st[4], "e:" + path("folder.plovex") + ": Is a directory");
    EXPECT_EQ(st[5], "f:/dev/zero: not a regular file");
    // STEP files go to the import, not to the design-file reader
    EXPECT_EQ(st[6].rfind("g:" + path("Bracket.STP") + ": No such file or directory", 0), 0u) << st[6];
    EXPECT_TRUE(m.report.bodies.empty());
}

TEST_F(Derive, AtDepthFiveADeriveFails) {
    const std::string inner = write("inner.plovex", doc({rect_sketch("s", 0, 0, 1, 1), extrude("e", "s", 1)}));
    auto parsed = lib::parse(doc({derive("d", inner)}));
    ASSERT_TRUE(parsed);
    const auto deep = rebuild::rebuild_depth(*parsed, 5);
    EXPECT_EQ(statuses(deep), (std::vector<std::string>{"d:derived parts nested too deeply"}));
    const auto shallow = rebuild::rebuild_depth(*parsed, 4);
    EXPECT_EQ(statuses(shallow), (std::vector<std::string>{"d:ok"}));
    EXPECT_NEAR(vol(shallow, 0), 1, 1e-9);
}

}  // namespace
