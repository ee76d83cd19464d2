// Body-list operations on real shapes, body keys as features change the list, tool records, and
// path building.
#include <cmath>

#include <gtest/gtest.h>

#include "bridge/profile.h"
#include "rebuild/body_ops.h"
#include "rebuild/keys.h"
#include "rebuild/messages.h"
#include "rebuild/paths.h"
#include "test_docs.h"

namespace {

// An axis-aligned box from its lowest corner and size.
occt::Shape box(double x, double y, double z, double sx, double sy, double sz) {
    using occt::Seg;
    const occt::Plane plane{{0, 0, z}, {1, 0, 0}, {0, 0, 1}};
    const std::vector<std::vector<Seg>> loops = {
        {Seg{Seg::Line{{x, y}, {x + sx, y}}}, Seg{Seg::Line{{x + sx, y}, {x + sx, y + sy}}},
         Seg{Seg::Line{{x + sx, y + sy}, {x, y + sy}}}, Seg{Seg::Line{{x, y + sy}, {x, y}}}}};
    auto face = occt::face_from_loops(plane, loops);
    EXPECT_TRUE(face) << face.error();
    auto solid = face->prism({0, 0, sz});
    EXPECT_TRUE(solid) << solid.error();
    return std::move(*solid);
}

double volume(const occt::Shape& s) {
    const auto m = s.mass_props();
    return m ? m->volume : -1;
}

std::vector<double> volumes(const rebuild::Bodies& b) {
    std::vector<double> out;
    for (const auto& s : b.shapes()) out.push_back(std::round(volume(s) * 1000) / 1000);
    return out;
}

// Four separate 1 mm cubes at x = 0, 10, 20, 30; the third one stands aside at y = 5.
rebuild::Bodies four() {
    rebuild::Bodies b;
    for (int i = 0; i < 4; ++i) b.append(box(10.0 * i, i == 2 ? 5 : 0, 0, 1, 1, 1));
    b.begin_feature();
    return b;
}

std::vector<std::string> keys_after(const rebuild::Bodies& b, const std::vector<std::string>& old,
                                    const std::string& id) {
    std::vector<std::optional<std::size_t>> origins;
    for (std::size_t i = 0; i < b.size(); ++i) origins.push_back(b.origin(i));
    return rebuild::carry_keys(old, origins, id);
}

const std::vector<std::string> kOld = {"a", "b", "c", "d"};

TEST(Combine, JoinWithoutTargetFusesTouchingBodiesIntoTheLowest) {
    auto b = four();
    rebuild::Measures measures;
    // A bar from body 1 to body 3 that passes body 2 by; it reaches 0.5 mm into each end cube.
    ASSERT_TRUE(rebuild::combine(b, measures, box(10.5, 0, 0.5, 20, 0.2, 0.2), model::Op::Join, std::nullopt));
    EXPECT_EQ(volumes(b), (std::vector<double>{1, 1 + 1 + 19 * 0.04, 1}));
    EXPECT_EQ(keys_after(b, kOld, "j"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Combine, JoinWithoutTargetNearOneBodyJoinsOnlyWhatTouches) {
    struct Case {
        const char* name;
        double x, y;               // the 1 mm tool cube's lowest corner, at z 0
        std::vector<double> want;  // volumes after
    };
    // An L of two 10 × 1 × 1 bars; every tool lies within or against the L's box.
    const std::vector<Case> cases = {
        {"in the L's corner, touching nothing, stays its own body", 5, 5, {19, 1}},
        {"touching only along an edge joins", 10, 1, {20}},
        {"against a face merges", 10, 0, {20}},
        {"half inside merges", 9.5, 0, {19.5}},
        {"wholly inside changes nothing", 3, 0, {19}},
    };
    for (const auto& c : cases) {
        rebuild::Bodies b;
        auto l = box(0, 0, 0, 10, 1, 1).fuse(box(0, 0, 0, 1, 10, 1));
        ASSERT_TRUE(l) << l.error();
        b.append(std::move(*l));
        rebuild::Measures measures;
        auto done = rebuild::combine(b, measures, box(c.x, c.y, 0, 1, 1, 1), model::Op::Join, std::nullopt);
        ASSERT_TRUE(done) << c.name << ": " << done.error();
        EXPECT_EQ(volumes(b), c.want) << c.name;
    }
}

TEST(Combine, TableOfOperations) {
    struct Case {
        const char* name;
        std::size_t bodies;
        model::Op op;
        std::optional<std::size_t> target;
        std::vector<double> want;  // volumes after; empty: fails with the nothing-to-cut text
    };
    // The tool overlaps every cube's upper half.
    const std::vector<Case> cases = {
        {"join touching nothing appends", 4, model::Op::Join, std::nullopt, {}},
        {"intersect with target 7 of 3 uses body 2", 3, model::Op::Intersect, 7, {1, 1, 0.5}},
        {"cut with target 0 cuts every body", 3, model::Op::Cut, 0, {0.5, 0.5, 0.5}},
        {"new appends", 2, model::Op::New, 0, {1, 1, 63}},
        {"cut with no body fails", 0, model::Op::Cut, std::nullopt, {}},
        {"join with no body adds", 0, model::Op::Join, std::nullopt, {63}},
    };
    for (const auto& c : cases) {
        rebuild::Bodies b;
        for (std::size_t i = 0; i < c.bodies; ++i) b.append(box(10.0 * i, 0, 0, 1, 1, 1));
        const bool far = std::string(c.name).find("nothing") != std::string::npos;
        auto tool = far ? box(0, 50, 0, 1, 1, 1) : box(-0.25, -0.5, 0.5, 31.5, 2, 1);
        rebuild::Measures measures;
        auto done = rebuild::combine(b, measures, std::move(tool), c.op, c.target);
        if (c.bodies == 0 && c.op == model::Op::Cut) {
            ASSERT_FALSE(done) << c.name;
            EXPECT_EQ(done.error(), rebuild::msg::kNothingToCut) << c.name;
            EXPECT_TRUE(b.empty());
            continue;
        }
        ASSERT_TRUE(done) << c.name << ": " << done.error();
        if (far) {
            EXPECT_EQ(volumes(b), (std::vector<double>{1, 1, 1, 1, 1})) << c.name;
        } else {
            EXPECT_EQ(volumes(b), c.want) << c.name;
        }
    }
}

TEST(Combine, ManyToolsActAsTheirUnion) {
    struct Case {
        const char* name;
        model::Op op;
        std::optional<std::size_t> target;
        std::vector<double> want;  // volumes after
    };
    // Two 13 mm bars across both 2 mm cubes' upper halves, overlapping one another by half their width
    // (their union is 19.5 mm³, 3 mm³ of it in each cube).
    const std::vector<Case> cases = {
        {"cut cuts every body by both", model::Op::Cut, std::nullopt, {8 - 3, 8 - 3}},
        {"join into target 5 of 2 grows body 1", model::Op::Join, 5, {8, 8 + 19.5 - 3}},
        {"intersect keeps the overlap with either", model::Op::Intersect, 0, {3, 8}},
    };
    for (const auto& c : cases) {
        rebuild::Bodies b;
        b.append(box(0, 0, 0, 2, 2, 2));
        b.append(box(10, 0, 0, 2, 2, 2));
        std::vector<occt::Shape> tools;
        tools.push_back(box(-0.5, 0, 1, 13, 1, 1));
        tools.push_back(box(-0.5, 0.5, 1, 13, 1, 1));
        rebuild::Measures measures;
        auto done = rebuild::combine_many(b, measures, std::move(tools), c.op, c.target);
        ASSERT_TRUE(done) << c.name << ": " << done.error();
        EXPECT_EQ(volumes(b), c.want) << c.name;
    }
    rebuild::Bodies none;
    rebuild::Measures measures;
    EXPECT_TRUE(rebuild::combine_many(none, measures, {}, model::Op::Cut, std::nullopt));
}

TEST(Keys, CarriedByDescent) {
    // Fillet: body 0 replaced in place keeps its key.
    auto b = four();
    b.replace(0, box(0, 0, 0, 1, 1, 2));
    EXPECT_EQ(keys_after(b, kOld, "fi"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Split keeping both sides: the first side keeps the key, the second is new.
    b = four();
    b.replace(1, box(10, 0, 0, 1, 1, 0.5));
    b.append(box(10, 0, 0.5, 1, 1, 0.5));
    EXPECT_EQ(keys_after(b, kOld, "sp"), (std::vector<std::string>{"a", "b", "c", "d", "sp"}));
    // Join into bodies 1 and 3: body 1's key stays with the result, body 3's key is gone.
    b = four();
    b.replace(1, box(10, 0, 0, 21, 1, 1));
    b.erase(3);
    EXPECT_EQ(keys_after(b, kOld, "j"), (std::vector<std::string>{"a", "b", "c"}));
    // Combining base 1 with tool body 0 (removed): the result keeps b, never the removed a.
    b = four();
    b.replace(1, box(0, 0, 0, 11, 1, 1));
    b.erase(0);
    EXPECT_EQ(keys_after(b, kOld, "cb"), (std::vector<std::string>{"b", "c", "d"}));
    // Base 2 with tool 0: the base keeps c although its index is now 1, which was b's.
    b = four();
    b.replace(2, box(0, 0, 0, 21, 1, 1));
    b.erase(0);
    EXPECT_EQ(keys_after(b, kOld, "cb"), (std::vector<std::string>{"b", "c", "d"}));
}

TEST(Keys, FreshKeysSkipTakenOnes) {
    const std::vector<std::optional<std::size_t>> three_new(3);
    EXPECT_EQ(rebuild::carry_keys({}, three_new, "d"), (std::vector<std::string>{"d", "d#2", "d#3"}));
    const std::vector<std::string> old = {"d", "d#3"};
    const std::vector<std::optional<std::size_t>> origins = {0, 1, std::nullopt, std::nullopt};
    EXPECT_EQ(rebuild::carry_keys(old, origins, "d"), (std::vector<std::string>{"d", "d#3", "d#2", "d#4"}));
    // An origin claimed twice stays with the first body.
    const std::vector<std::optional<std::size_t>> twice = {0, 0};
    const std::vector<std::string> one = {"a"};
    EXPECT_EQ(rebuild::carry_keys(one, twice, "x"), (std::vector<std::string>{"a", "x"}));
}

TEST(Keys, ThroughTheReplay) {
    using namespace rt;
    const auto m = replay(doc({
        rect_sketch("s1", 0, 0, 10, 10),
        extrude("a", "s1", 10),  // body a
        rect_sketch("s2", 20, 0, 30, 10),
        extrude("b", "s2", 10),  // body b
        rect_sketch("s3", 40, 0, 50, 10),
        extrude("c", "s3", 10),  // body c
        rect_sketch("s4", 5, 4, 45, 6),
        extrude("j", "s4", 2, R"("operation":"join")"),  // touches a, b, c
        rect_sketch("s5", 1, 1, 2, 2),
        extrude("k", "s5", 50, R"("operation":"cut","direction":"symmetric")"),
    }));
    ASSERT_EQ(m.report.bodies.size(), 1u);
    EXPECT_EQ(m.report.bodies[0].key, "a");
    EXPECT_NEAR(m.report.bodies[0].volume, 3000 + 2 * 2 * 20 - 10, 1e-6);
}

TEST(Tools, ACombineThatFailedRecordsNoTool) {
    rebuild::Ctx ctx;
    auto cut = rebuild::finish_tool(ctx, "c1", box(0, 0, 0, 1, 1, 1), model::Op::Cut, std::nullopt);
    ASSERT_FALSE(cut);
    EXPECT_TRUE(ctx.tools.empty());
    const std::vector<std::string> ids = {"c1"};
    const std::vector<rebuild::Matrix> shift = {rebuild::Matrix{1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0}};
    EXPECT_EQ(rebuild::replay(ctx.bodies, ctx.measures, ctx.tools, ids, shift).error(),
              rebuild::msg::kPatternedFeatureMissing);

    ASSERT_TRUE(rebuild::finish_tool(ctx, "n1", box(0, 0, 0, 1, 1, 1), model::Op::New, std::nullopt));
    ASSERT_EQ(ctx.tools.count("n1"), 1u);
    EXPECT_EQ(ctx.bodies.size(), 1u);
    EXPECT_EQ(rebuild::replay(ctx.bodies, ctx.measures, ctx.tools, ids, shift).error(),
              rebuild::msg::kPatternedFeatureMissing);
}

TEST(Tools, PatternsReplayRecordedTools) {
    rebuild::Ctx ctx;
    ASSERT_TRUE(rebuild::finish_tool(ctx, "n1", box(0, 0, 0, 1, 1, 1), model::Op::New, std::nullopt));
    // A copy that touches the body is fused into it; copies that touch nothing become one new body.
    const std::vector<rebuild::Matrix> shifts = {rebuild::Matrix{1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0}};
    const std::vector<std::string> ids = {"n1"};
    ASSERT_TRUE(rebuild::replay(ctx.bodies, ctx.measures, ctx.tools, ids, shifts));
    EXPECT_EQ(volumes(ctx.bodies), (std::vector<double>{2}));
    const std::vector<rebuild::Matrix> far = {rebuild::Matrix{1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0},
                                              rebuild::Matrix{1, 0, 0, 20, 0, 1, 0, 0, 0, 0, 1, 0}};
    ASSERT_TRUE(rebuild::replay(ctx.bodies, ctx.measures, ctx.tools, ids, far));
    EXPECT_EQ(volumes(ctx.bodies), (std::vector<double>{2, 2}));

    // A body pattern with 3 matrices fuses the body and its copies at the same index.
    rebuild::Bodies b;
    rebuild::Measures measures;
    b.append(box(50, 0, 0, 1, 1, 1));
    b.append(box(0, 0, 0, 1, 1, 1));
    std::vector<rebuild::Matrix> around;
    for (int k = 1; k <= 3; ++k) around.push_back(rebuild::rotation({0.5, 2, 0}, {0, 0, 1}, k * M_PI / 2));
    ASSERT_TRUE(rebuild::pattern(b, measures, {}, 1, {}, around));
    EXPECT_EQ(volumes(b), (std::vector<double>{1, 4}));
    EXPECT_EQ(rebuild::pattern(b, measures, {}, 2, {}, around).error(), rebuild::msg::kPatternBodyMissing);
}

TEST(Tools, RotationMatrix) {
    const auto m = rebuild::rotation({1, 1, 0}, {0, 0, 2}, M_PI / 2);
    // (2, 1, 0) turns a quarter about the vertical through (1, 1): to (1, 2, 0).
    const double p[3] = {2, 1, 0};
    double q[3];
    for (int i = 0; i < 3; ++i) q[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
    EXPECT_NEAR(q[0], 1, 1e-12);
    EXPECT_NEAR(q[1], 2, 1e-12);
    EXPECT_NEAR(q[2], 0, 1e-12);
}

TEST(Paths, SegmentsAndWires) {
    std::vector<model::Geom> g(2);
    g[0].id = "a1";
    g[0].k = "arc";
    g[0].c = model::Vec2{0, 0};
    g[0].a = model::Vec2{1, 0};
    g[0].b = model::Vec2{0, 1};
    g[1] = g[0];
    g[1].id = "a2";
    std::swap(g[1].a, g[1].b);
    for (const auto& [id, mx] : std::vector<std::pair<std::string, double>>{{"a1", M_SQRT1_2}, {"a2", -M_SQRT1_2}}) {
        const std::vector<std::string> ids = {id};
        auto segs = rebuild::path_segs(g, ids);
        ASSERT_TRUE(segs);
        const auto& arc = std::get<occt::Seg::Arc>((*segs)[0].kind);
        EXPECT_NEAR(arc.m.x, mx, 1e-12) << id;
        EXPECT_NEAR(arc.m.y, mx, 1e-12) << id;
    }
    std::vector<model::Geom> only_points(1);
    only_points[0].id = "p";
    only_points[0].k = "point";
    only_points[0].a = model::Vec2{0, 0};
    EXPECT_EQ(rebuild::path_segs(only_points, {}).error(), rebuild::msg::kPathNoCurves);

    rebuild::Ctx ctx;
    ctx.sketches3d["k"] = {{0, 0, 0}};
    EXPECT_EQ(rebuild::path_wire(ctx, model::PathRef{"k", {}}).error(), rebuild::msg::kSketch3dTooFew);
    EXPECT_EQ(rebuild::path_wire(ctx, model::PathRef{"zz", {}}).error(), rebuild::msg::kPathSketchNotFound);
    ctx.sketches3d["k"].push_back({0, 0, 5});
    EXPECT_TRUE(rebuild::path_wire(ctx, model::PathRef{"k", {"ignored"}}));
}

}  // namespace
