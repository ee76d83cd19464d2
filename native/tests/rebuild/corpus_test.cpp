// The corpus of kernel documents under data/rebuild/corpus, one or more per profile kind, written
// as the workbench writes them: each replays to the statuses, bodies, keys, volumes and areas of
// its table row, and again after the whole document is translated, rotated or mirrored.
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include <gtest/gtest.h>

#include "lib/parse.h"
#include "rebuild/replay.h"

namespace {

using model::Vec2;
using model::Vec3;

struct Body {
    std::string key;
    double volume;
    double area;  // negative: not checked
    bool surface = false;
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
};

// A rigid motion p -> R·p + t; a mirror when det R = -1.
struct Motion {
    const char* name;
    std::array<double, 9> r;
    Vec3 t;
    bool mirror;
};

Vec3 dir(const Motion& m, const Vec3& v) {
    return {m.r[0] * v[0] + m.r[1] * v[1] + m.r[2] * v[2], m.r[3] * v[0] + m.r[4] * v[1] + m.r[5] * v[2],
            m.r[6] * v[0] + m.r[7] * v[1] + m.r[8] * v[2]};
}
Vec3 point(const Motion& m, const Vec3& p) {
    const Vec3 q = dir(m, p);
    return {q[0] + m.t[0], q[1] + m.t[1], q[2] + m.t[2]};
}

Motion rotation_about(const char* name, Vec3 axis, double degrees, Vec3 t) {
    const double l = std::hypot(axis[0], axis[1], axis[2]);
    const double x = axis[0] / l, y = axis[1] / l, z = axis[2] / l;
    const double c = std::cos(degrees * pi / 180), s = std::sin(degrees * pi / 180), k = 1 - c;
    return {name,
            {c + k * x * x, k * x * y - s * z, k * x * z + s * y, k * x * y + s * z, c + k * y * y, k * y * z - s * x,
             k * x * z - s * y, k * y * z + s * x, c + k * z * z},
            t,
            false};
}

// Sketch contents mirrored in their own x axis: with the plane's vectors mirrored too, every
// sketch point lands on the mirror image of where it was.
void flip(std::optional<Vec2>& p) {
    if (p) (*p)[1] = -(*p)[1];
}
void flip(std::optional<std::vector<Vec2>>& list) {
    if (list)
        for (auto& p : *list) p[1] = -p[1];
}
template <class Curve>
void flip_curve(Curve& c) {
    flip(c.a), flip(c.b), flip(c.c), flip(c.pts), flip(c.poles);
    if (c.rot) c.rot = -*c.rot;
}

void move(model::Document& doc, const Motion& m) {
    for (auto& f : doc.features) {
        if (auto* s = std::get_if<model::kinds::Sketch>(&f.kind)) {
            s->plane = {point(m, s->plane.origin), dir(m, s->plane.xDir), dir(m, s->plane.normal)};
            if (s->attach) s->attach->point = point(m, s->attach->point), s->attach->normal = dir(m, s->attach->normal);
            if (!m.mirror) continue;
            for (auto& g : s->geom) {
                flip_curve(g);
                // An arc runs counter-clockwise from a to b; mirrored, from b to a.
                if (g.k == "arc") std::swap(g.a, g.b);
            }
            for (auto& r : s->regions)
                for (auto& loop : r.loops)
                    for (auto& seg : loop) flip_curve(seg), flip(seg.m);
        } else if (auto* k = std::get_if<model::kinds::Sketch3d>(&f.kind)) {
            for (auto& p : k->points) p = point(m, p);
        }
    }
}

const std::vector<Motion> kMotions = {
    {"as stored", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, false},
    {"translated", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {13, -7, 21}, false},
    rotation_about("rotated", {1, 2, 3}, 37, {5, 0, -2}),
    {"mirrored", {1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 0, 4}, true},
    {"mirrored diagonally", {0, 1, 0, 1, 0, 0, 0, 0, 1}, {-3, 0, 0}, true},
};

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool near(double got, double want, double rel) { return std::abs(got - want) <= rel * std::max(1.0, std::abs(want)); }

TEST(Corpus, EveryDocumentReplaysAsExpectedWhereverItLies) {
    for (const Entry& e : kCorpus) {
        const std::string text = read_file(std::string(PLOVEX_TEST_DATA) + "/rebuild/corpus/" + e.file);
        ASSERT_FALSE(text.empty()) << e.file;
        auto parsed = lib::parse(text);
        ASSERT_TRUE(parsed) << e.file << ": " << parsed.error();
        for (const Motion& m : kMotions) {
            model::Document doc = *parsed;
            move(doc, m);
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
            }
        }
    }
}

}  // namespace
