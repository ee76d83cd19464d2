// The corpus of kernel documents under data/rebuild/corpus, one or more per profile kind and per
// family of body features, written as the workbench writes them: each replays to the statuses,
// bodies, keys, volumes, areas and boxes of its table row, and again after the whole document is
// translated, rotated or mirrored.
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "corpus_motion.h"
#include "lib/parse.h"
#include "lib/rebuild_reply.h"
#include "rebuild/prefix_cache.h"
#include "rebuild/replay.h"

namespace {

using model::Vec3;
using rt::Motion;

using Box = std::array<double, 6>;  // min x, y, z, max x, y, z

struct Body {
    std::string key;
    double volume;
    double area;  // negative: not checked
    bool surface = false;
    std::optional<Box> box = std::nullopt;  // as stored; checked wherever the motion keeps boxes axis-aligned
};

struct Entry {
    std::string file;
    std::vector<std::string> statuses;  // "id:ok" or "id:error text"
    std::vector<Body> bodies;
    double tolerance = 1e-6;  // relative, on volumes and areas
};

constexpr double pi = std::numbers::pi;

std::vector<std::string> oks(std::initializer_list<const char*> ids) {
    std::vector<std::string> out;
    for (const char* id : ids) out.push_back(std::string(id) + ":ok");
    return out;
}

std::vector<std::string> with(std::vector<std::string> first, std::initializer_list<const char*> more) {
    for (const char* s : more) first.emplace_back(s);
    return first;
}

// A 10 mm cube with one edge rounded at r 2.
const double kFilletedCube = 1000 - (4 - pi) * 10;
// A Ø6.6 hole per mm of depth.
const double kHole66 = pi * 3.3 * 3.3;
// The drilled plate: 60 × 40 × 20 less a 10 deep hole, the same with its 118° drill point, a
// through hole (no point), two plain holes whose counterbore and countersink are too narrow, a
// Ø11 × 4 counterbore and a 13 mm × 90° countersink (a frustum from r 6.5 to 3.3 over 3.2).
const double kDrillPoint = 3.3 / 1.6642794823505183;
const double kDrilledPlate = 48000 - kHole66 * (10 + 10 + 20 + 10 + 10 + 10 + 10) - kHole66 * kDrillPoint / 3 -
                             (pi * 5.5 * 5.5 - kHole66) * 4 -
                             (pi * 3.2 / 3 * (6.5 * 6.5 + 6.5 * 3.3 + 3.3 * 3.3) - kHole66 * 3.2);
// The farthest y of a cube at x 10..12, y -1..1 turned by 60°.
const double kSixtyReach = 12 * std::sin(pi / 3) + 0.5;

const std::vector<Entry> kCorpus = {
    {"extrude_plate_with_hole.json", oks({"s1", "e1"}), {{"e1", 8000 - 250 * pi, 1600 - 50 * pi + 1200 + 100 * pi}}},
    {"extrude_directions_taper.json",
     oks({"s1", "sym", "s2", "two", "s3", "tap"}),
     {{"sym", 4000, 1600},
      {"two", 800, 200 + 320},
      // a frustum whose sides lean in by 5°
      {"tap", 5.0 / 3 * (100 + std::pow(10 - 10 * std::tan(5 * pi / 180), 2) + 10 * (10 - 10 * std::tan(5 * pi / 180))),
       -1}}},
    {"extrude_cuts.json",
     oks({"s1", "box", "s2", "thru", "s3", "pocket", "s4", "far"}),
     {{"box", 6000 - 500 - 200 - 100, -1}}},
    {"extrude_surfaces.json", oks({"s1", "sf", "s2", "sf2"}), {{"sf", 0, 60, true}, {"sf2", 0, 80, true}}},
    {"sketch_on_moved_face.json", oks({"s1", "box", "top", "boss"}), {{"box", 1004, 600 + 8}}},
    {"revolve_ring_and_surface.json", oks({"s1", "rv", "s2", "rs"}), {{"rv", 120 * pi, -1}, {"rs", 0, 30 * pi, true}}},
    {"loft_frustum.json", oks({"a", "b", "lf", "c", "d", "ls"}), {{"lf", 312, -1}, {"ls", 0, 200, true}}},
    {"sweep_arc_and_surface.json",
     oks({"prof", "path", "sw", "p2", "path2", "ss"}),
     {{"sw", 10 * pi* pi, 20 * pi* pi + 2 * pi}, {"ss", 0, 105, true}},
     1e-4},
    {"patch_stitch_cube.json",
     oks({"q0", "p0", "q1", "p1", "q2", "p2", "q3", "p3", "q4", "p4", "q5", "p5", "st"}),
     {{"p0", 1000, 600}}},
    // The rod turns its corner with a round joint: close to its two straight runs.
    {"pipe_tube_and_rod.json",
     oks({"path", "tube", "k1", "rod"}),
     {{"tube", 250 * pi, -1}, {"rod", 4 * pi * 60, -1}},
     0.01},
    // Pappus for a screw motion: area × 2π × radius per turn.
    {"coil_spring.json", oks({"c", "sp"}), {{"sp", 3 * 2 * pi * 10 * pi, -1}}, 1e-3},
    {"rib_l_bracket.json", oks({"l", "br", "r", "rib"}), {{"br", 7500 + 625, -1}}},
    {"emboss_engrave.json", oks({"s1", "box", "t", "en", "u", "em"}), {{"box", 4000 - 100 + 18 * pi, -1}}},
    {"failure_in_the_middle.json",
     {"s1:ok", "e1:ok", "bad:sketch plane normal has zero length", "dep:sketch not found",
      "rv:axis line not found in sketch", "s2:ok", "e2:ok", "e3:ok"},
     {{"e1", 1000, 600}, {"e2", 100 * pi, 50 * pi + 40 * pi}}},
    {"keys_join_cut.json",
     oks({"a", "A", "b", "B", "c", "C", "j", "J", "h", "H"}),
     {{"A", 1000 - 40 * pi, -1}, {"B", 2040, -1}}},

    // Dress-ups, body operations, holes, patterns and mirrors.
    {"fillet_by_body.json",
     with(oks({"a", "A", "b", "B", "c", "C", "f1", "f2"}),
          {"f3:referenced body missing", "f4:fillet failed (radius too large?)", "f5:radius must be positive",
           "f6:nothing selected"}),
     {{"A", kFilletedCube, -1, false, Box{0, 0, 0, 10, 10, 10}},
      {"B", kFilletedCube, -1, false, Box{20, 0, 0, 30, 10, 10}},
      {"C", kFilletedCube, -1, false, Box{40, 0, 0, 50, 10, 10}}}},
    {"chamfer_shell_draft.json",
     {"a:ok", "ch:ok", "c1:ok", "c2:distance must be positive", "b:ok", "sh:ok", "s1:ok",
      "s2:thickness must be positive", "c:ok", "dr:ok", "d1:ok", "d2:pull has zero length"},
     {{"ch", 2000 - 40, -1, false, Box{0, 0, 0, 20, 10, 10}},
      {"sh", 20 * 20 * 10 - 18 * 18 * 9, -1, false, Box{30, 0, 0, 50, 20, 10}},
      // the side leans in by 10·tan 5° at the top: a wedge of 20 × 10 × 10·tan 5° / 2
      {"dr", 4000 - 1000 * std::tan(5 * pi / 180), -1, false, Box{60, 0, 0, 80, 20, 10}}}},
    {"delete_pocket_faces.json",
     with(oks({"a", "pl", "p", "pk", "del"}), {"none:nothing selected"}),
     {{"pl", 6000, 2200, false, Box{0, 0, 0, 30, 20, 10}}}},
    {"holes_simple_cb_cs.json",
     with(oks({"s", "pl", "h1", "h2", "h3", "h4", "h5", "h6", "h7"}),
          {"h8:diameter must be positive", "h9:hole target body missing", "h10:click on a face to place holes",
           "h11:hole sketch not found", "h12:normal has zero length"}),
     {{"pl", kDrilledPlate, -1, false, Box{0, 0, 0, 60, 40, 20}}}},
    {"hole_from_sketch_below.json",
     with(oks({"s", "pl", "below", "h1", "marked", "h2", "empty"}),
          {"h3:hole sketch has no points - add (center) points for hole centers"}),
     {{"pl", 8000 - 2 * kHole66 * 5 - pi * 3, -1, false, Box{0, 0, 0, 40, 20, 10}}}},
    {"pattern_circular.json",
     with(oks({"k", "cube", "full", "k2", "half", "arc", "one"}),
          {"noaxis:axis has zero length", "huge:a pattern may have at most 10000 instances"}),
     {{"cube", 48, -1, false, Box{-12, -kSixtyReach, 0, 12, kSixtyReach, 2}},
      {"half", 24, -1, false, Box{-12, -1, 10, 12, 12, 12}}}},
    {"pattern_rectangular.json",
     with(
         oks({"k", "bar", "r1", "r0", "r11"}),
         {"big:a pattern may have at most 10000 instances", "wrap:a pattern may have at most 10000 instances",
          "nodir:dir1 has zero length", "nobody:pattern body missing", "nofeat:patterned feature not found or failed"}),
     {{"bar", 375, -1, false, Box{0, 0, 0, 45, 5, 5}}}},
    {"pattern_sketch_holes.json",
     with(oks({"a", "A", "b", "B", "h", "pts", "ps", "one"}),
          {"few:sketch needs a base point plus at least one more point", "gone:pattern sketch not found"}),
     {{"A", 3000 - 80 * pi, -1, false, Box{0, 0, 0, 30, 10, 10}},
      {"B", 3000 - 80 * pi, -1, false, Box{30, 0, 0, 60, 10, 10}}}},
    {"mirror_bodies.json",
     with(oks({"a", "A", "m1", "m2"}),
          {"m3:mirror body missing", "m4:normal has zero length", "p:ok", "pk:ok", "m5:ok"}),
     {{"A", 2000 - 24, -1, false, Box{-10, 0, 0, 10, 10, 10}}, {"m2", 2000, -1, false, Box{-10, 50, 0, 10, 60, 10}}}},
    {"split_bodies.json",
     {"a:ok", "A:ok", "sp:ok", "wp:ok", "miss:the split plane does not cut the body",
      "edge:the split plane does not cut the body", "neg:nothing of the body is on that side of the split plane",
      "pos:ok", "nobody:split body missing", "nonormal:normal has zero length"},
     {{"A", 1500, -1, false, Box{5, 0, 0, 20, 10, 10}}, {"sp", 300, -1, false, Box{0, 0, 4, 5, 10, 10}}}},
    {"combine_base_key.json",
     with(oks({"a", "A", "b", "B", "c", "C", "cm"}),
          {"bad:tool body missing", "nobase:base body missing", "d:ok", "D:ok", "cut:ok"}),
     {{"C", 2000, -1, false, Box{0, 0, 0, 20, 10, 10}}, {"D", 1000, -1, false, Box{0, 20, 0, 10, 30, 10}}}},
    // Two closed pieces of one mesh become two bodies; a mesh wound inwards (and every mirrored
    // mesh) still gives a solid of positive volume; an open mesh and a missing one fail alone.
    {"mesh_solids.json",
     with(oks({"ms", "inv"}), {"tri:mesh is not closed - repair holes first", "gone:mesh body not found"}),
     {{"ms", 1000, 600, false, Box{0, 0, 0, 10, 10, 10}},
      {"ms#2", 1000, 600, false, Box{20, 0, 0, 30, 10, 10}},
      {"inv", 1000, 600, false, Box{40, 0, 0, 50, 10, 10}}},
     1e-5},
    {"move_bodies.json",
     with(oks({"a", "A", "still", "turn", "cp"}), {"noaxis:rotateAxis has zero length", "gone:body missing"}),
     {{"A", 1000, -1, false, Box{90, 0, 0, 100, 10, 10}}, {"cp", 1000, -1, false, Box{90, 0, 50, 100, 10, 60}}}},
    {"thicken_faces_and_bodies.json",
     with(oks({"q", "sf", "a", "A", "t1", "mv", "t2", "t3"}), {"t4:body missing", "t5:select faces to thicken"}),
     {{"sf", 0, 100, true, Box{0, 0, 0, 10, 10, 0}},
      // a 10 mm cube offset by 1: its faces, edges as quarter cylinders, corners as sphere eighths
      {"A", 1000 + 600 + 30 * pi + 4 * pi / 3, -1, false, Box{19, -1, 1, 31, 11, 13}},
      {"t1", 200, -1, false, Box{0, 0, 0, 10, 10, 2}},
      {"t2", 100, -1, false, Box{20, 0, 12, 30, 10, 13}},
      {"t2#2", 100, -1, false, Box{19, 0, 2, 20, 10, 12}}}},
    {"thread_modelled_and_cosmetic.json",
     {"c:ok", "rod:ok", "cos:ok", "zero:radius must be positive", "noaxis:axis has zero length",
      "gone:thread body missing", "after:ok"},
     {{"rod", 625 * pi, -1, false, Box{-5, -5, -5, 5, 5, 20}}}},
};

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The box after the motion when its rotation only swaps and flips axes; none otherwise.
std::optional<Box> moved_box(const Motion& m, const Box& b) {
    for (double v : m.r)
        if (v != 0 && std::abs(v) != 1) return std::nullopt;
    Box out{1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p = rt::moved_point(m, {b[corner & 1 ? 3 : 0], b[corner & 2 ? 4 : 1], b[corner & 4 ? 5 : 2]});
        for (int a = 0; a < 3; ++a) out[a] = std::min(out[a], p[a]), out[a + 3] = std::max(out[a + 3], p[a]);
    }
    return out;
}

bool near(double got, double want, double rel) { return std::abs(got - want) <= rel * std::max(1.0, std::abs(want)); }

TEST(Corpus, EveryDocumentReplaysAsExpectedWhereverItLies) {
    for (const Entry& e : kCorpus) {
        const std::string text = read_file(std::string(PLOVEX_TEST_DATA) + "/rebuild/corpus/" + e.file);
        ASSERT_FALSE(text.empty()) << e.file;
        auto parsed = lib::parse(text);
        ASSERT_TRUE(parsed) << e.file << ": " << parsed.error();
        for (const Motion& m : rt::motions()) {
            model::Document doc = *parsed;
            rt::move(doc, m);
            const auto model = rebuild::rebuild_depth(doc, 0);
            const std::string where = e.file + " " + m.name;
            std::vector<std::string> statuses;
            for (const auto& s : model.report.features)
                statuses.push_back(s.id + ":" + (s.ok ? "ok" : s.error.value_or("?")));
            EXPECT_EQ(statuses, e.statuses) << where;
            ASSERT_EQ(model.report.bodies.size(), e.bodies.size()) << where;
            for (std::size_t i = 0; i < e.bodies.size(); ++i) {
                const auto& got = model.report.bodies[i];
                const auto& want = e.bodies[i];
                EXPECT_EQ(got.key, want.key) << where;
                EXPECT_EQ(got.surface, want.surface) << where << " body " << i;
                EXPECT_TRUE(near(got.volume, want.volume, e.tolerance))
                    << where << " body " << i << ": volume " << got.volume << ", expected " << want.volume;
                if (want.area >= 0) {
                    EXPECT_TRUE(near(got.area, want.area, e.tolerance))
                        << where << " body " << i << ": area " << got.area << ", expected " << want.area;
                }
                if (const auto box = want.box ? moved_box(m, *want.box) : std::nullopt) {
                    for (std::size_t c = 0; c < 6; ++c)
                        EXPECT_NEAR(got.bbox[c], (*box)[c], 1e-6) << where << " body " << i << " box " << c;
                }
            }
        }
    }
}

// Every document rebuilt as the service rebuilds it (the reply packed and meshed, checkpoints kept
// in a cache of its own): the first time from nothing, then resumed from its checkpoints. Under
// AddressSanitizer the leak checker runs once the cache is gone, so a leak of the rebuild, the
// reply or the checkpoints is reported here by its document instead of only at the end.
TEST(Corpus, EveryDocumentRebuiltAsTheServiceDoesLeavesNoLeak) {
    for (const Entry& e : kCorpus) {
        SCOPED_TRACE(e.file);
        const std::string text = read_file(std::string(PLOVEX_TEST_DATA) + "/rebuild/corpus/" + e.file);
        ASSERT_FALSE(text.empty());
        {
            rebuild::PrefixCache cache(4, std::size_t(16) << 20);
            for (int round = 0; round < 3; ++round) {
                const auto reply = lib::rebuild_blob(text, nullptr, std::nullopt, {}, &cache);
                ASSERT_TRUE(reply) << reply.error();
                EXPECT_GT(reply->size(), 8u);
            }
        }
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks after rebuilding " << e.file;
#endif
    }
}

}  // namespace
