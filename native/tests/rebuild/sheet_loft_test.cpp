// Lofted flanges: the development of rows of points (flat strips, a cylindrical band, a property
// run over random rows), the reference point, and the whole feature on rails of lines, arcs and
// circles replayed where they were drawn and again translated, rotated and mirrored, with every
// error text and the sheet's one thickness.
#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "corpus_motion.h"
#include "lib/parse.h"
#include "rebuild/feature_sm.h"
#include "sheet/sheet.h"
#include "test_docs.h"

namespace {

using namespace rt;
using occt::Vec2;
using occt::Vec3;
constexpr double pi = std::numbers::pi;

// The bounds start inverted at ±1e300, so the first point sets all four. With no points, w() and
// h() come out near −2e300.
struct Extent {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    double w() const { return x1 - x0; }
    double h() const { return y1 - y0; }
};

Extent extent(std::span<const Vec2> pts) {
    Extent e;
    for (const Vec2& p : pts) e = {std::min(e.x0, p.x), std::min(e.y0, p.y), std::max(e.x1, p.x), std::max(e.y1, p.y)};
    return e;
}

// Spans every polyline of the flat outline, widening each coordinate to double.
Extent extent(const model::FlatPattern& f) {
    Extent e;
    for (const auto& line : f.outline)
        for (const auto& p : line)
            e = {std::min<double>(e.x0, p[0]), std::min<double>(e.y0, p[1]), std::max<double>(e.x1, p[0]),
                 std::max<double>(e.y1, p[1])};
    return e;
}

// n points from a to b, both included.
std::vector<Vec3> row(const Vec3& a, const Vec3& b, std::size_t n) {
    std::vector<Vec3> out;
    for (std::size_t i = 0; i < n; ++i) {
        // t runs from 0 to 1 in n − 1 equal steps; for n = 72 each step is 1/71 of the span. The
        // tests call it with n of at least 5.
        const double t = static_cast<double>(i) / (n - 1);
        out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t});
    }
    return out;
}

double dist(const Vec2& a, const Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }
double dist(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// Two rails 50 apart, each with 72 collinear samples. All 144 points must come back, spanning
// exactly 100 × 50.
TEST(UnfoldRows, ParallelRailsGiveTheRectangleWithEverySampleOnItsSides) {
    const std::vector<std::vector<Vec3>> rows = {row({0, 0, 0}, {100, 0, 0}, 72), row({0, 50, 0}, {100, 50, 0}, 72)};
    const auto out = sheet::unfold_rows(rows);
    ASSERT_EQ(out.size(), 144u);  // collinear samples stay
    const Extent e = extent(out);
    EXPECT_NEAR(e.x0, 0, 1e-9);
    EXPECT_NEAR(e.y0, 0, 1e-9);
    EXPECT_NEAR(e.x1, 100, 1e-9);
    EXPECT_NEAR(e.y1, 50, 1e-9);
}

TEST(UnfoldRows, ThreeAndFourRowsLayOutwardFromTheMiddleStrip) {
    for (std::size_t r : {3u, 4u}) {
        std::vector<std::vector<Vec3>> rows;
        // a folded sheet: each row one step further along y and z alternately, so the strips are
        // each 25 wide across
        for (std::size_t k = 0; k < r; ++k) {
            // Each row sits 25·cos 45° further along y and alternates between z = 0 and 25·sin
            // 45°. Adjacent rows are therefore 25 apart, so the flat is 50 high for 3 rows and 75
            // for 4.
            const double y = 25.0 * static_cast<double>(k) * std::cos(pi / 4), z = (k % 2) ? 25 * std::sin(pi / 4) : 0;
            rows.push_back(row({0, y, z}, {100, y, z}, 72));
        }
        const Extent e = extent(sheet::unfold_rows(rows));
        EXPECT_NEAR(e.w(), 100, 1e-9) << r;
        EXPECT_NEAR(e.h(), 25.0 * static_cast<double>(r - 1), 1e-9) << r;
    }
}

// No rows, a single row, or a row with a single point give nothing. Rows collapsed to one point
// give at most one point.
TEST(UnfoldRows, TooFewRowsOrPointsGiveNothing) {
    EXPECT_TRUE(sheet::unfold_rows({}).empty());
    const std::vector<std::vector<Vec3>> one = {row({0, 0, 0}, {1, 0, 0}, 5)};
    EXPECT_TRUE(sheet::unfold_rows(one).empty());
    const std::vector<std::vector<Vec3>> single = {{{0, 0, 0}}, row({0, 1, 0}, {1, 1, 0}, 5)};
    EXPECT_TRUE(sheet::unfold_rows(single).empty());
    const std::vector<std::vector<Vec3>> same = {row({0, 0, 0}, {0, 0, 0}, 5), row({0, 0, 0}, {0, 0, 0}, 5)};
    EXPECT_LE(sheet::unfold_rows(same).size(), 1u);
}

// Random rows of two rails: every triangle of the strip keeps its three sides in the flat, and
// nothing comes out as NaN or infinite.
TEST(UnfoldRows, PropertyRandomStripsKeepTheirLengths) {
    // A fixed seed repeats the same 200 strips on every run.
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> coord(-50, 50), step(0.5, 3);
    for (int run = 0; run < 200; ++run) {
        // Between 2 and 81 samples per rail.
        const std::size_t n = 2 + rng() % 80;
        std::vector<Vec3> a, b;
        // The second rail starts about 20 along x from the first. Both rails then step 0.5 to 3 in
        // y, with jitter of at most ±1 in x and z.
        Vec3 p{coord(rng), coord(rng), coord(rng)}, q{p.x + 20 + coord(rng) / 5, p.y + coord(rng) / 5, p.z};
        for (std::size_t i = 0; i < n; ++i) {
            a.push_back(p);
            b.push_back(q);
            p = {p.x + coord(rng) / 50, p.y + step(rng), p.z + coord(rng) / 50};
            q = {q.x + coord(rng) / 50, q.y + step(rng), q.z + coord(rng) / 50};
        }
        const std::vector<std::vector<Vec3>> rows = {a, b};
        const auto out = sheet::unfold_rows(rows);
        for (const Vec2& v : out) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << run;
        // One flat point per sample of each rail.
        ASSERT_EQ(out.size(), 2 * n) << run;
        // the outline is row 0 from first to last, then row 1 back from last to first
        auto f0 = [&](std::size_t i) { return out[i]; };
        auto f1 = [&](std::size_t i) { return out[2 * n - 1 - i]; };
        // Rails, rungs and the diagonals a[i+1]–b[i] are the sides of the strip's triangles.
        // Keeping all of them means every triangle unfolds without stretching.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            EXPECT_NEAR(dist(f0(i + 1), f0(i)), dist(a[i + 1], a[i]), 1e-6) << run << " " << i;
            EXPECT_NEAR(dist(f1(i + 1), f1(i)), dist(b[i + 1], b[i]), 1e-6) << run << " " << i;
            EXPECT_NEAR(dist(f0(i + 1), f1(i)), dist(a[i + 1], b[i]), 1e-6) << run << " " << i;
        }
        for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(dist(f0(i), f1(i)), dist(a[i], b[i]), 1e-6) << run;
    }
}

// Rows lie at y = 0, 10, 20 and 30, with samples at x = 0 to 71. Two rows give y = 5, midway;
// three give row 1 at y = 10; four give row 2 at y = 20. x = 36 is sample 36 of the 72.
TEST(LoftReference, OnTheMiddleRowOfThreeOrMoreRailsAndBetweenTwo) {
    std::vector<std::vector<Vec3>> rows;
    for (int k = 0; k < 4; ++k) rows.push_back(row({0, 10.0 * k, 0}, {71, 10.0 * k, 0}, 72));
    const auto at = [&](std::size_t count) { return rebuild::loft_reference(std::span(rows.data(), count)); };
    EXPECT_NEAR(at(2).y, 5, 1e-12);
    EXPECT_NEAR(at(3).y, 10, 1e-12);  // row 1
    EXPECT_NEAR(at(4).y, 20, 1e-12);  // row 2
    EXPECT_NEAR(at(4).x, 36, 1e-12);
}

// ---- The feature ----

std::string rail_sketch(const std::string& id, const Plane& pl, const std::string& curve) {
    return sketch(id, pl, {curve}, {});
}

// Each rail reference names the curve "g", which rail_sketch's callers give every curve. The mids
// list the sketches of further rails.
std::string loft(const std::string& id, const std::string& a, const std::string& b, double thickness, bool flip = false,
                 const std::vector<std::string>& mids = {}) {
    const auto ref = [](const std::string& sk) { return R"({"sketch":")" + sk + R"(","geom":["g"]})"; };
    std::vector<std::string> m;
    for (const auto& s : mids) m.push_back(ref(s));
    return feature(id, "smLoft",
                   R"("path":)" + ref(a) + R"(,"path2":)" + ref(b) + R"(,"mids":)" + list(m) + R"(,"thickness":)" +
                       num(thickness) + R"(,"flip":)" + (flip ? "true" : "false"));
}

// A plane through z = 50. Arcs and circles drawn there sit 50 above their copies on kXY, which
// gives the band and the tube their height of 50.
const Plane kAt50{{0, 0, 50}, {1, 0, 0}, {0, 0, 1}};

struct Case {
    const char* name;
    std::string document;
    std::vector<std::string> statuses;  // "id:ok" or "id:error text"
    double volume;                      // of the last body; 0 for none
    double flat_w, flat_h;              // 0 for no flat pattern
};

std::vector<Case> cases() {
    const std::string l1 = rail_sketch("a", kXY, line("g", {0, 0}, {100, 0}));
    const std::string l2 = rail_sketch("b", kXY, line("g", {0, 50}, {100, 50}));
    const std::string l2r = rail_sketch("b", kXY, line("g", {100, 50}, {0, 50}));
    const std::string mid = rail_sketch("m", kXY, line("g", {0, 25}, {100, 25}));
    const std::string arc1 = rail_sketch("a", kXY, arc("g", {0, 0}, {100, 0}, {0, 100}));
    const std::string arc2 = rail_sketch("b", kAt50, arc("g", {0, 0}, {100, 0}, {0, 100}));
    const std::string c1 = rail_sketch("a", kXY, circle("g", {0, 0}, 50));
    const std::string c2 = rail_sketch("b", kAt50, circle("g", {0, 0}, 50));
    // A line from (3, 3) to itself, used to provoke the open-curve error.
    const std::string dot = rail_sketch("d", kXY, line("g", {3, 3}, {3, 3}));
    // both thicken toward their axis
    const double band = pi / 4 * (100 * 100 - 98 * 98) * 50;
    const double tube = pi * (50 * 50 - 48 * 48) * 50;
    // The straight rails give 100 × 50 × 2 = 10000. In the later-loft case, the 100 × 50 plate at
    // 2 thick plus the loft at the sheet's 2, not its own 5, make 20000 in one body. flat_w 0 with
    // flat_h 50 checks only the tube's height.
    return {
        {"two straight rails", doc({l1, l2, loft("L", "a", "b", 2)}), {"a:ok", "b:ok", "L:ok"}, 10000, 100, 50},
        {"the second rail drawn backwards",
         doc({l1, l2r, loft("L", "a", "b", 2)}),
         {"a:ok", "b:ok", "L:ok"},
         10000,
         100,
         50},
        {"flipped", doc({l1, l2, loft("L", "a", "b", 2, true)}), {"a:ok", "b:ok", "L:ok"}, 10000, 100, 50},
        {"three rails",
         doc({l1, mid, l2, loft("L", "a", "b", 2, false, {"m"})}),
         {"a:ok", "m:ok", "b:ok", "L:ok"},
         10000,
         100,
         50},
        // the band develops to the length of the 72 samples of the arc's 12-step polygon
        {"a quarter band", doc({arc1, arc2, loft("L", "a", "b", 2)}), {"a:ok", "b:ok", "L:ok"}, band, 156.93, 50},
        // a circle rail closes on itself: a whole tube, no slit
        {"a tube between circles", doc({c1, c2, loft("L", "a", "b", 2)}), {"a:ok", "b:ok", "L:ok"}, tube, 0, 50},
        {"a later lofted flange keeps the sheet's thickness",
         doc({rect_sketch("s", 0, -200, 100, -150),
              feature("f", "smFace",
                      R"("sketch":"s","regions":[],"thickness":2,"bendRadius":2,"kFactor":0.44,"reverse":false)"),
              l1, l2, loft("L", "a", "b", 5)}),
         {"s:ok", "f:ok", "a:ok", "b:ok", "L:ok"},
         20000,
         0,
         0},
        {"errors",
         doc({l1, dot, loft("gone", "a", "nope", 2), loft("point", "a", "d", 2)}),
         {"a:ok", "d:ok", "gone:profile sketch not found", "point:pick open curves for the rails"},
         0,
         0,
         0},
    };
}

// Each case is replayed under every motion. Its statuses, volume and flat extent must not depend
// on where the part lies.
TEST(SheetLoft, EveryCaseWhereverItLies) {
    for (const Case& c : cases()) {
        auto parsed = lib::parse(c.document);
        ASSERT_TRUE(parsed) << c.name << ": " << parsed.error();
        for (const Motion& m : motions()) {
            model::Document d = *parsed;
            move(d, m);
            const auto model = rebuild::rebuild_depth(d, 0);
            const std::string where = std::string(c.name) + " " + m.name;
            std::vector<std::string> statuses;
            for (const auto& s : model.report.features)
                statuses.push_back(s.id + ":" + (s.ok ? "ok" : s.error.value_or("?")));
            EXPECT_EQ(statuses, c.statuses) << where;
            if (c.volume == 0) {
                EXPECT_TRUE(model.report.bodies.empty()) << where;
                EXPECT_FALSE(model.report.flat) << where;
                continue;
            }
            ASSERT_FALSE(model.report.bodies.empty()) << where;
            // Volumes agree to within 0.2%, which is ±31 on the band's 15551.
            EXPECT_NEAR(model.report.bodies.back().volume, c.volume, 2e-3 * c.volume) << where;
            ASSERT_TRUE(model.report.flat) << where;
            // The later-loft case has flat_h 0, so its extent goes unchecked.
            if (c.flat_h == 0) continue;
            const Extent e = extent(*model.report.flat);
            if (c.flat_w > 0) {
                EXPECT_NEAR(e.w(), c.flat_w, 0.01) << where;
            }
            EXPECT_NEAR(e.h(), c.flat_h, 0.01) << where;
        }
    }
}

// The 100 × 50 loft is 2 thick in z. Unflipped and flipped solids must have midpoints at ±1 with
// opposite signs, so they lie on opposite sides of the rails' plane.
TEST(SheetLoft, FlipPutsTheSolidOnTheOtherSide) {
    const std::string l1 = rail_sketch("a", kXY, line("g", {0, 0}, {100, 0}));
    const std::string l2 = rail_sketch("b", kXY, line("g", {0, 50}, {100, 50}));
    std::array<double, 2> z_mid{};
    for (bool flip : {false, true}) {
        const auto model = replay(doc({l1, l2, loft("L", "a", "b", 2, flip)}));
        ASSERT_EQ(model.report.bodies.size(), 1u);
        const auto& box = model.report.bodies[0].bbox;
        EXPECT_NEAR(box[5] - box[2], 2, 1e-6);
        // Indexing by the bool puts the unflipped midpoint in slot 0 and the flipped one in slot
        // 1.
        z_mid[flip] = (box[2] + box[5]) / 2;
    }
    EXPECT_NEAR(z_mid[0], -z_mid[1], 1e-6);
    EXPECT_NEAR(std::abs(z_mid[0]), 1, 1e-6);
}

TEST(SheetLoft, AFirstLoftedFlangeSetsOnlyTheThickness) {
    sheet::Sheet s;
    // A loft added before any base sets the thickness to 3.
    s.add_loft(occt::Shape(), {{0, 0}, {1, 0}, {1, 1}}, 3);
    const Vec2 rect[] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
    // The base's 7, 2 and 0.44 don't replace that thickness, and bend radius and k-factor stay 0.
    s.base(occt::Plane{}, rect, false, 7, 2, 0.44);
    EXPECT_EQ(s.thickness, 3);
    EXPECT_EQ(s.bend_radius, 0);
    EXPECT_EQ(s.k_factor, 0);
    // Pieces are numbered in the order they are added: the loft 0, the plate 1, the second loft 2,
    // so next_piece ends at 3.
    EXPECT_EQ(s.lofts[0].piece, 0u);
    EXPECT_EQ(s.plates[0].piece, 1u);
    // A later loft's thickness of 9 is ignored; the sheet keeps 3.
    s.add_loft(occt::Shape(), {}, 9);
    EXPECT_EQ(s.thickness, 3);
    EXPECT_EQ(s.next_piece, 3u);
}

}  // namespace
