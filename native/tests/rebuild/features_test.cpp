// Profile features replayed from kernel documents: the edge cases of extrusion (directions,
// taper, "through", the far-side cut), face-attached sketches, emboss and engrave, revolution,
// loft, patch and stitch, sweeps, pipes and coils, and the checks that stop absurd values before
// the kernel.
#include <cmath>

#include <gtest/gtest.h>

#include "rebuild/messages.h"
#include "test_docs.h"

namespace {

using namespace rt;

double vol(const rebuild::Model& m, std::size_t i) { return m.report.bodies.at(i).volume; }

// Statuses as "id:ok" or "id:error text", to compare whole lists at once.
std::vector<std::string> statuses(const rebuild::Model& m) {
    std::vector<std::string> out;
    for (const auto& s : m.report.features) out.push_back(s.id + ":" + (s.ok ? "ok" : s.error.value_or("?")));
    return out;
}

TEST(Extrude, DirectionsAndLengths) {
    struct Case {
        const char* name;
        std::string more;
        double zmin, zmax;
    };
    const std::vector<Case> cases = {
        {"one", "", 0, 10},
        {"reverse", R"("reverse":true)", -10, 0},
        {"symmetric", R"("direction":"symmetric")", -5, 5},
        {"symmetric tapered", R"("direction":"symmetric","taper":2)", -5, 5},
        {"two", R"("direction":"two","distance2":4)", -4, 10},
        {"taper 1e-10 is a plain prism", R"("taper":1e-10)", 0, 10},
    };
    for (const auto& c : cases) {
        const auto m = replay(doc({rect_sketch("s", -10, -10, 10, 10), extrude("e", "s", 10, c.more)}));
        ASSERT_EQ(m.report.bodies.size(), 1u) << c.name << ": " << statuses(m)[1];
        const auto& b = m.report.bodies[0];
        EXPECT_NEAR(b.bbox[2], c.zmin, 1e-6) << c.name;
        EXPECT_NEAR(b.bbox[5], c.zmax, 1e-6) << c.name;
        if (c.more.find("taper\":2") == std::string::npos)
            EXPECT_NEAR(b.volume, 400 * (c.zmax - c.zmin), 1e-6) << c.name;
        else EXPECT_LT(b.volume, 4000) << c.name;
    }
}

TEST(Extrude, ThroughReachesEveryBodyFromAnywhere) {
    // No bodies: 1200 mm on the side it uses.
    auto m = replay(doc({rect_sketch("s", 0, 0, 1, 1), extrude("e", "s", 3, R"("through":true,"taper":30)")}));
    EXPECT_NEAR(vol(m, 0), 1200, 1e-6);
    // A sketch plane 5 m above a 10 mm box cuts a hole right through it.
    const Plane high{{0, 0, 5000}, {1, 0, 0}, {0, 0, 1}};
    m = replay(doc({rect_sketch("s", 0, 0, 10, 10), extrude("box", "s", 10), rect_sketch("h", 4, 4, 6, 6, high),
                    extrude("cut", "h", 1, R"("through":true,"operation":"cut")")}));
    EXPECT_EQ(statuses(m)[3], "cut:ok");
    EXPECT_NEAR(vol(m, 0), 1000 - 40, 1e-6);
    // The same from 5 m below, symmetric: its halves still reach.
    const Plane low{{0, 0, -5000}, {1, 0, 0}, {0, 0, 1}};
    m = replay(doc({rect_sketch("s", 0, 0, 10, 10), extrude("box", "s", 10), rect_sketch("h", 4, 4, 6, 6, low),
                    extrude("cut", "h", 1, R"("through":true,"direction":"symmetric","operation":"cut")")}));
    EXPECT_NEAR(vol(m, 0), 1000 - 40, 1e-6);
}

TEST(Extrude, OneSidedCutOnTheFarSideIsTurnedRound) {
    const Plane top{{0, 0, 10}, {1, 0, 0}, {0, 0, 1}};
    const std::string box = extrude("box", "s", 10);
    struct Case {
        const char* name;
        std::string cut;
        double volume;
    };
    const std::vector<Case> cases = {
        {"far side, turned round", extrude("cut", "h", 3, R"("operation":"cut")"), 1000 - 12},
        {"missing both ways cuts nothing", extrude("cut", "far", 3, R"("operation":"cut")"), 1000},
        {"two-sided never turned", extrude("cut", "h", 3, R"("operation":"cut","direction":"two","distance2":0.5)"),
         1000 - 2},
        {"symmetric never turned", extrude("cut", "h", 3, R"("operation":"cut","direction":"symmetric")"), 1000 - 6},
    };
    for (const auto& c : cases) {
        const auto m = replay(doc({rect_sketch("s", 0, 0, 10, 10), box, rect_sketch("h", 4, 4, 6, 6, top),
                                   rect_sketch("far", 40, 40, 42, 42, top), c.cut}));
        EXPECT_EQ(statuses(m)[4], "cut:ok") << c.name;
        EXPECT_NEAR(vol(m, 0), c.volume, 1e-6) << c.name;
    }
}

TEST(Extrude, TaperThatDoesNotFitSaysSo) {
    // The kernel refuses a tapered prism of no length, a taper of a right angle or more, and a
    // taper whose walls meet before the distance (a cone of height 1 where 10 were asked for).
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"("distance":10,"taper":45)", "taper 45° does not fit this profile over that distance (kernel error)"},
        {R"("distance":0,"taper":5)", "taper 5° does not fit this profile over that distance (kernel error)"},
        {R"("distance":0,"taper":2.5)", "taper 2.5° does not fit this profile over that distance (kernel error)"},
        {R"("distance":10,"taper":-95)", "taper -95° does not fit this profile over that distance (kernel error)"},
    };
    for (const auto& [fields, want] : cases) {
        const auto m = replay(
            doc({circle_sketch("s", {0, 0}, 1), feature("e", "extrude", R"("sketch":"s",)" + fields)}));
        EXPECT_EQ(statuses(m)[1], "e:" + want);
        EXPECT_TRUE(m.report.bodies.empty());
    }
}

TEST(Extrude, SurfaceFromCurves) {
    const auto m = replay(doc({sketch("s", kXY, {line("l1", {0, 0}, {10, 0}), line("l2", {10, 0}, {10, 5})}, {}),
                               extrude("e", "s", 4, R"("surface":true,"direction":"two","distance2":1)")}));
    ASSERT_EQ(m.report.bodies.size(), 1u) << statuses(m)[1];
    EXPECT_TRUE(m.report.bodies[0].surface);
    EXPECT_NEAR(m.report.bodies[0].area, 15 * 5, 1e-6);
    EXPECT_NEAR(m.report.bodies[0].bbox[2], -1, 1e-6);
}

TEST(Sketch, FaceAttachedSketchFollowsItsFace) {
    // Made on the top face when the box was 7 mm high; the box is 10 mm high now.
    const Plane stored{{0, 0, 7}, {1, 0, 0}, {0, 0, 1}};
    const std::string attach = R"("attach":{"point":[5,5,7],"normal":[0,0,1],"offset":0})";
    auto m = replay(
        doc({rect_sketch("s", 0, 0, 10, 10), extrude("box", "s", 10), rect_sketch("top", 2, 2, 4, 4, stored, attach),
             extrude("boss", "top", 1, R"("operation":"join")")}));
    const auto& st = m.report.features[2];
    ASSERT_TRUE(st.planeOrigin && st.attachPoint);
    EXPECT_NEAR((*st.planeOrigin)[2], 10, 1e-9);
    EXPECT_NEAR((*st.attachPoint)[0], 5, 1e-9);
    EXPECT_NEAR((*st.attachPoint)[2], 10, 1e-9);
    ASSERT_EQ(m.report.bodies.size(), 1u);
    EXPECT_NEAR(m.report.bodies[0].bbox[5], 11, 1e-6);  // the boss stands on the moved face
    EXPECT_NEAR(vol(m, 0), 1004, 1e-6);

    // The face did not move: nothing is reported.
    m = replay(
        doc({rect_sketch("s", 0, 0, 10, 10), extrude("box", "s", 7), rect_sketch("top", 2, 2, 4, 4, stored, attach)}));
    EXPECT_FALSE(m.report.features[2].planeOrigin);
    // No body, or no face with that normal: the stored plane stays.
    m = replay(doc({rect_sketch("top", 2, 2, 4, 4, stored, attach), extrude("e", "top", 1)}));
    EXPECT_FALSE(m.report.features[0].planeOrigin);
    EXPECT_NEAR(m.report.bodies[0].bbox[2], 7, 1e-6);
    const std::string slanted = R"("attach":{"point":[5,5,7],"normal":[1,1,1]})";
    m = replay(doc(
        {rect_sketch("s", 0, 0, 10, 10), extrude("box", "s", 10), rect_sketch("top", 2, 2, 4, 4, stored, slanted)}));
    EXPECT_FALSE(m.report.features[2].planeOrigin);
}

TEST(Emboss, EngraveAndEmboss) {
    const Plane top{{0, 0, 10}, {1, 0, 0}, {0, 0, 1}};
    const auto run = [&](const std::string& fields) {
        return replay(doc({rect_sketch("s", 0, 0, 20, 20), extrude("box", "s", 10), rect_sketch("t", 5, 5, 15, 15, top),
                           feature("em", "emboss", R"("sketch":"t","regions":[],)" + fields)}));
    };
    auto m = run(R"("depth":1,"engrave":true,"body":0)");
    EXPECT_EQ(statuses(m)[3], "em:ok");
    EXPECT_NEAR(vol(m, 0), 4000 - 100, 1e-6);
    m = run(R"("depth":2,"body":0)");
    ASSERT_EQ(m.report.bodies.size(), 1u);
    EXPECT_NEAR(vol(m, 0), 4000 + 200, 1e-6);
    EXPECT_EQ(m.report.bodies[0].key, "box");
    // Both flips point the engraving away from the body: only its 0.01 mm lead-in cuts.
    m = run(R"("depth":2,"engrave":true,"reverse":true,"body":0)");
    EXPECT_NEAR(vol(m, 0), 4000 - 1, 1e-6);
}

TEST(Revolve, SolidAndSurface) {
    const auto sk = sketch("s", kXY,
                           {line("ax", {0, 0}, {0, 10}), line("b1", {2, 0}, {4, 0}), line("b2", {4, 0}, {4, 10}),
                            line("b3", {4, 10}, {2, 10}), line("b4", {2, 10}, {2, 0})},
                           {region({rect_loop(2, 0, 4, 10)})});
    auto m = replay(doc({sk, feature("r", "revolve", R"("sketch":"s","regions":[],"axis":"ax","angle":360)")}));
    ASSERT_EQ(m.report.bodies.size(), 1u) << statuses(m)[1];
    EXPECT_NEAR(vol(m, 0), M_PI * (16 - 4) * 10, 1e-6);
    m = replay(
        doc({sk, feature("r", "revolve", R"("sketch":"s","regions":[],"axis":"ax","angle":90,"reverse":true)")}));
    EXPECT_NEAR(vol(m, 0), M_PI * (16 - 4) * 10 / 4, 1e-6);
    // A surface whose curves name the axis builds from the other curves only.
    m = replay(doc(
        {sk, feature("r", "revolve", R"("sketch":"s","axis":"ax","angle":360,"surface":true,"curves":["ax","b2"])")}));
    ASSERT_EQ(m.report.bodies.size(), 1u) << statuses(m)[1];
    EXPECT_TRUE(m.report.bodies[0].surface);
    EXPECT_NEAR(m.report.bodies[0].area, 2 * M_PI * 4 * 10, 1e-6);
}

TEST(Loft, SolidAndSurface) {
    const Plane up{{0, 0, 10}, {1, 0, 0}, {0, 0, 1}};
    // The upper sketch's region 0 has two faces' worth of loops? No: region 1 is used here.
    auto m = replay(doc({rect_sketch("a", 0, 0, 10, 10), rect_sketch("b", 0, 0, 10, 10, up),
                         feature("l", "loft", R"("sections":[{"sketch":"a"},{"sketch":"b","region":0}])")}));
    ASSERT_EQ(m.report.bodies.size(), 1u) << statuses(m)[2];
    EXPECT_NEAR(vol(m, 0), 1000, 1e-6);
    m = replay(doc({rect_sketch("a", 0, 0, 10, 10), rect_sketch("b", 0, 0, 10, 10, up),
                    feature("l", "loft", R"("sections":[{"sketch":"a"},{"sketch":"b"}],"surface":true)")}));
    ASSERT_EQ(m.report.bodies.size(), 1u) << statuses(m)[2];
    EXPECT_TRUE(m.report.bodies[0].surface);
    EXPECT_NEAR(m.report.bodies[0].area, 400, 1e-6);
    m = replay(doc({rect_sketch("a", 0, 0, 10, 10), feature("l", "loft", R"("sections":[{"sketch":"a"}])"),
                    feature("l2", "loft", R"("sections":[{"sketch":"a"},{"sketch":"zz"}])"),
                    feature("l3", "loft", R"("sections":[{"sketch":"a"},{"sketch":"a","region":4}])")}));
    EXPECT_EQ(statuses(m),
              (std::vector<std::string>{"a:ok", "l:loft needs at least two profiles", "l2:loft sketch not found",
                                        "l3:profile no longer exists in sketch"}));
}

TEST(Surfaces, PatchAndStitch) {
    // Six patches of a 10 mm cube, stitched in a shuffled order with duplicates: one solid.
    const std::vector<Plane> sides = {
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, 0, 10}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 10, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},  {{10, 0, 0}, {0, 1, 0}, {1, 0, 0}},
    };
    std::vector<std::string> features;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        // XZ has y = n × x = -z, so its square spans 0..-10 in sketch y; the others 0..10.
        const double y1 = i == 2 || i == 3 ? -10 : 10;
        features.push_back(rect_sketch("s" + std::to_string(i), 0, std::min(0.0, y1), 10, std::max(0.0, y1), sides[i]));
        features.push_back(feature("p" + std::to_string(i), "patch", R"("sketch":"s)" + std::to_string(i) + R"(")"));
    }
    features.push_back(rect_sketch("x", 50, 50, 60, 60));
    features.push_back(feature("px", "patch", R"("sketch":"x")"));
    features.push_back(feature("st", "stitch", R"("bodies":[5,3,0,1,2,4,3,5],"tolerance":0)"));
    const auto m = replay(doc(features));
    ASSERT_EQ(m.report.bodies.size(), 2u) << statuses(m).back();
    EXPECT_FALSE(m.report.bodies[0].surface);
    EXPECT_NEAR(vol(m, 0), 1000, 1e-6);
    EXPECT_EQ(m.report.bodies[0].key, "p0");  // the stitched body takes the lowest one's place
    EXPECT_EQ(m.report.bodies[1].key, "px");

    const auto bad = replay(
        doc({rect_sketch("x", 0, 0, 1, 1), feature("p", "patch", R"("sketch":"x")"),
             feature("a", "stitch", R"("bodies":[0,0])"), feature("b", "stitch", R"("bodies":[0,3])"),
             feature("c", "patch", R"("sketch":"nope")")}));
    EXPECT_EQ(statuses(bad), (std::vector<std::string>{"x:ok", "p:ok", "a:pick at least two surface bodies to stitch",
                                                       "b:stitch body missing", "c:sketch not found"}));
}

TEST(Stitch, ResultAtTheLowestIndex) {
    // Bodies 0..3; stitching [3, 1, 3] puts the result at 1 and body 2 stays at 2.
    std::vector<std::string> f;
    for (int i = 0; i < 4; ++i) {
        f.push_back(rect_sketch("s" + std::to_string(i), 20.0 * i, 0, 20.0 * i + 10, 10));
        f.push_back(feature("p" + std::to_string(i), "patch", R"("sketch":"s)" + std::to_string(i) + R"(")"));
    }
    f.push_back(feature("st", "stitch", R"("bodies":[3,1,3])"));
    const auto m = replay(doc(f));
    ASSERT_EQ(statuses(m).back(), "st:ok");
    ASSERT_EQ(m.report.bodies.size(), 3u);
    EXPECT_EQ(m.report.bodies[0].key, "p0");
    EXPECT_EQ(m.report.bodies[1].key, "p1");
    EXPECT_NEAR(m.report.bodies[1].area, 200, 1e-6);
    EXPECT_EQ(m.report.bodies[2].key, "p2");
}

TEST(PathFeatures, SweepPipeCoil) {
    // The path runs up the z axis: in the XZ plane sketch y is -z.
    const auto path = sketch("path", kXZ, {line("p1", {0, 0}, {0, -20})}, {});
    auto m = replay(doc({circle_sketch("prof", {0, 0}, 2), path,
                         feature("sw", "sweep", R"("sketch":"prof","path":{"sketch":"path","geom":["p1"]})")}));
    ASSERT_EQ(statuses(m).back(), "sw:ok");
    EXPECT_NEAR(vol(m, 0), M_PI * 4 * 20, 1e-4);
    // A single sketch line swept as a surface: a ruled strip.
    m = replay(
        doc({sketch("prof", kXY, {line("l", {0, 0}, {10, 0})}, {}), path,
             feature("sw", "sweep", R"("sketch":"prof","surface":true,"path":{"sketch":"path","geom":["p1"]})")}));
    ASSERT_EQ(statuses(m).back(), "sw:ok");
    ASSERT_EQ(m.report.bodies.size(), 1u);
    EXPECT_TRUE(m.report.bodies[0].surface);
    EXPECT_NEAR(m.report.bodies[0].area, 10 * 20, 1e-6);

    const std::string up = feature("k", "sketch3d", R"("points":[[0,0,0],[0,0,100]])");
    struct Pipe {
        std::string fields, want;
        double volume;
    };
    const std::vector<Pipe> pipes = {
        {R"("diameter":10)", "ok", 2500 * M_PI},
        {R"("diameter":10,"thickness":1)", "ok", 900 * M_PI},
        {R"("diameter":10,"thickness":5)", "pipe wall is thicker than the radius", 0},
        {R"("diameter":0)", "pipe diameter must be positive", 0},
    };
    for (const auto& p : pipes) {
        m = replay(doc({up, feature("pp", "pipe", R"("path":{"sketch":"k","geom":[]},)" + p.fields)}));
        EXPECT_EQ(statuses(m).back(), "pp:" + p.want);
        if (p.volume > 0) {
            EXPECT_NEAR(vol(m, 0), p.volume, 1e-3);
        }
    }
    m = replay(doc({feature("k", "sketch3d", R"("points":[[0,0,0]])"),
                    feature("pp", "pipe", R"("path":{"sketch":"k","geom":[]},"diameter":2)")}));
    EXPECT_EQ(statuses(m).back(), "pp:3D sketch needs at least two points");

    // A circle of radius 1 at 10 mm from the axis, 3 turns of pitch 5.
    const auto coil_sketch = sketch("c", kXZ, {line("ax", {0, 0}, {0, -10}), circle("o", {10, 0}, 1)},
                                    {region({{seg_circle({10, 0}, 1)}})});
    m = replay(doc({coil_sketch, feature("co", "coil", R"("sketch":"c","axis":"ax","pitch":5,"turns":3)")}));
    ASSERT_EQ(statuses(m).back(), "co:ok");
    EXPECT_NEAR(vol(m, 0), 3 * 2 * M_PI * 10 * M_PI, 0.02 * 3 * 2 * M_PI * 10 * M_PI);
    EXPECT_NEAR(m.report.bodies[0].bbox[5] - m.report.bodies[0].bbox[2], 15 + 2, 0.1);
}

// Every feature that turns profile faces into one tool goes through the same steps: all the
// picked regions become pieces fused into that one tool, which meets the bodies by the feature's
// operation; a region that is gone or a sketch without closed profiles stops it with that text.
TEST(ProfileFeatures, EveryRegionGoesIntoOneTool) {
    // Two 2 × 2 squares beside the z axis, on the XZ plane (sketch y runs along -z); a box at the
    // origin for the emboss to join.
    const auto profiles = sketch("p", kXZ, {line("ax", {0, 0}, {0, -10})},
                                 {region({rect_loop(30, -2, 32, 0)}), region({rect_loop(40, -2, 42, 0)})});
    const auto bare = sketch("p", kXZ, {line("ax", {0, 0}, {0, -10})}, {});
    const auto path = sketch("path", kXY, {line("q", {0, 0}, {0, 20})}, {});
    const double rings = M_PI * 2 * ((32 * 32 - 30 * 30) + (42 * 42 - 40 * 40));
    struct Case {
        const char* type;
        std::string fields;  // without the regions
        std::size_t bodies;  // after the feature, beside the 20 mm box
        double volume;       // of the last body
        double tolerance;
    };
    const std::vector<Case> cases = {
        {"extrude", R"("sketch":"p","distance":5,"direction":"one","operation":"new")", 2, 2 * 4 * 5, 1e-6},
        {"revolve", R"("sketch":"p","axis":"ax","angle":360)", 2, rings, 1e-6},
        {"sweep", R"("sketch":"p","path":{"sketch":"path","geom":["q"]})", 2, 2 * 4 * 20, 1e-4},
        // One turn of a helix of pitch 5 sweeps about as much as the revolution.
        {"coil", R"("sketch":"p","axis":"ax","pitch":5,"turns":1)", 2, rings, 0.01 * rings},
        {"emboss", R"("sketch":"p","depth":3,"body":0)", 1, 8000 + 2 * 4 * 3, 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto with = [&](const std::string& sk, const std::string& regions) {
            return replay(doc({rect_sketch("b", 0, 0, 20, 20), extrude("box", "b", 20), sk, path,
                               feature("f", c.type, c.fields + R"(,"regions":)" + regions)}));
        };
        auto m = with(profiles, "[]");
        ASSERT_EQ(statuses(m).back(), "f:ok");
        ASSERT_EQ(m.report.bodies.size(), c.bodies);
        EXPECT_NEAR(m.report.bodies.back().volume, c.volume, c.tolerance);
        m = with(profiles, "[0,1]");
        EXPECT_NEAR(m.report.bodies.back().volume, c.volume, c.tolerance);
        EXPECT_EQ(statuses(with(profiles, "[1,5]")).back(), "f:profile no longer exists in sketch");
        EXPECT_EQ(statuses(with(bare, "[]")).back(), "f:sketch has no closed profiles");
    }
}

TEST(Checks, AbsurdValuesStopBeforeTheKernel) {
    const auto zero_axis = sketch("c", kXY, {line("ax", {3, 3}, {3, 3}), circle("o", {10, 0}, 1)},
                                  {region({{seg_circle({10, 0}, 1)}})});
    const auto m = replay(doc({
        zero_axis, feature("r", "revolve", R"("sketch":"c","axis":"ax","angle":360)"),
        feature("co", "coil", R"("sketch":"c","axis":"ax","pitch":1,"turns":2)"),
        feature("co2", "coil", R"("sketch":"c","axis":"o","pitch":1,"turns":2)"), rect_sketch("s", 0, 0, 10, 10),
        extrude("far", "s", 1e300), extrude("neg", "s", -2e6),
        sketch("huge", kXY, {circle("o", {1e12, 0}, 1)}, {region({{seg_circle({1e12, 0}, 1)}})}),
        rect_sketch("para", 0, 0, 1, 1, Plane{{0, 0, 0}, {0, 0, 2}, {0, 0, 1}}),
        feature("k3", "sketch3d", R"("points":[[0,0,0],[0,0,1e9]])"),
        sketch("axis2", kXZ, {line("ax", {0, 0}, {0, 10}), circle("o", {10, 0}, 1)},
               {region({{seg_circle({10, 0}, 1)}})}),
        feature("many", "coil", R"("sketch":"axis2","axis":"ax","pitch":0.1,"turns":1e6)"),
        feature("neg", "coil", R"("sketch":"axis2","axis":"ax","pitch":-1,"turns":2)"),
        feature("r2", "revolve", R"("sketch":"axis2","axis":"ax","angle":-720)"),
        extrude("e2", "s", 10, R"("distance2":1e300)"),  // distance2 is not used one-sided
    }));
    EXPECT_EQ(statuses(m), (std::vector<std::string>{
                               "c:ok",
                               "r:axis has zero length",
                               "co:axis has zero length",
                               "co2:axis must be a line",
                               "s:ok",
                               "far:distance is out of range (at most 1000000 mm)",
                               "neg:distance is out of range (at most 1000000 mm)",
                               "huge:sketch geometry is out of range (at most 1000000 mm)",
                               "para:sketch plane directions are parallel",
                               "k3:3D sketch point is out of range (at most 1000000 mm)",
                               "axis2:ok",
                               "many:turns is out of range (at most 1000)",
                               "neg:pitch and revolutions must be positive",
                               "r2:angle is out of range (at most 360°)",
                               "e2:ok",
                           }));
    EXPECT_EQ(m.report.bodies.size(), 1u);
}

// Every kind is built now; one that fails in the middle (a lofted flange spanned twice over the
// same closed rail, which has no surface to thicken) still leaves the replay going on.
TEST(Kinds, AFailingSheetKindInTheMiddleLeavesTheReplayGoingOn) {
    const auto m = replay(doc(
        {rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 10),
         feature("lf", "smLoft", R"("path":{"sketch":"s","geom":[]},"path2":{"sketch":"s","geom":[]},"thickness":2)"),
         extrude("e2", "s", 5, R"("operation":"cut","direction":"symmetric")")}));
    const auto st = statuses(m);
    ASSERT_EQ(st.size(), 4u);
    EXPECT_EQ(st[2].rfind("lf:", 0), 0u);
    EXPECT_NE(st[2], "lf:ok");
    EXPECT_EQ(st.back(), "e2:ok");
    EXPECT_NEAR(vol(m, 0), 1000 - 250, 1e-6);
    EXPECT_FALSE(m.report.flat);
}

}  // namespace
