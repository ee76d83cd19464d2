// Sheet metal: the model's picks, ties, flat placement, polygons and error texts on the sheet
// itself, and a corpus of sheet-metal parts under data/rebuild/corpus/sheet_*.json replayed where
// they were drawn and again translated, rotated and mirrored.
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include <gtest/gtest.h>

#include "corpus_motion.h"
#include "lib/parse.h"
#include "rebuild/replay.h"
#include "sheet/sheet.h"

namespace {

constexpr double pi = std::numbers::pi;
using Box = std::array<double, 6>;

// A 100 × 50 plate on the XY plane, 2 thick, bend radius 2, K-factor 0.44.
sheet::Sheet plate_sheet() {
    sheet::Sheet s;
    const occt::Vec2 rect[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    s.base(occt::Plane{}, rect, false, 2, 2, 0.44);
    return s;
}

std::string error_of(const sheet::Outcome& o) { return o ? "ok" : o.error(); }

TEST(Sheet, APickExactlyOneAwayIsTakenAndOneBeyondIsRefused) {
    auto s = plate_sheet();
    EXPECT_EQ(error_of(s.flange({50, 51.0001, 2}, 90, 20, std::nullopt)), "pick a straight edge of the sheet");
    EXPECT_EQ(s.plates.size(), 1u);
    EXPECT_EQ(error_of(s.flange({50, 51, 2}, 90, 20, std::nullopt)), "ok");
    EXPECT_EQ(s.plates.size(), 2u);
}

TEST(Sheet, TiesGoToTheTopFaceThenToTheEarlierPlate) {
    auto s = plate_sheet();
    ASSERT_TRUE(s.flange({50, 50, 1}, 90, 20, std::nullopt));  // as near the top edge as the bottom one
    EXPECT_TRUE(s.bends.back().up);

    auto two = plate_sheet();
    const occt::Vec2 beside[] = {{0, 50}, {100, 50}, {100, 100}, {0, 100}};
    two.base(occt::Plane{}, beside, false, 5, 9, 0.1);
    EXPECT_EQ(two.thickness, 2);
    EXPECT_EQ(two.bend_radius, 2);
    ASSERT_TRUE(two.flange({50, 50, 2}, 90, 20, std::nullopt));  // on the edge both plates share
    EXPECT_EQ(two.bends.back().piece, 0u);
    EXPECT_NEAR(two.plates.back().origin.y, 52, 1e-9);  // beyond the first plate, not back over it
}

TEST(Sheet, AFlangeLiesOnItsBendInSpaceAndBeyondItsAllowanceInTheFlat) {
    const double allowance = pi / 2 * (2 + 0.44 * 2);
    struct Case {
        occt::Vec3 pick;
        bool up;
        double normal_z;  // of the flange's top face: it stands up or hangs down
        double v_z;       // the flange's length direction
    };
    for (const Case& c : {Case{{50, 50, 2}, true, 0, 1}, Case{{50, 50, 0}, false, 0, -1}}) {
        auto s = plate_sheet();
        ASSERT_TRUE(s.flange(c.pick, 90, 20, std::nullopt));
        const sheet::Plate& f = s.plates.back();
        const sheet::Bend& b = s.bends.back();
        EXPECT_EQ(b.up, c.up);
        EXPECT_NEAR(f.y_dir.z, c.v_z, 1e-12);
        EXPECT_NEAR(f.normal.z, c.normal_z, 1e-12);
        // the flange is the edge's width and 20 long, and in the flat pattern it starts 4.524
        // beyond the edge with the bend line half way
        double width = 0;
        for (const auto& p : f.outline) width = std::max(width, std::abs(p.x));
        EXPECT_NEAR(width, 100, 1e-12);
        EXPECT_NEAR(allowance, 4.524, 1e-3);
        EXPECT_NEAR(f.flat_origin.y, 50 + allowance, 1e-12);
        EXPECT_NEAR(b.line[0].y, 50 + allowance / 2, 1e-12);
        EXPECT_NEAR(b.line[1].y, 50 + allowance / 2, 1e-12);
        EXPECT_NEAR(std::abs(b.line[1].x - b.line[0].x), 100, 1e-12);
        EXPECT_NEAR(f.flat_x.x * f.flat_y.y - f.flat_x.y * f.flat_y.x, 1, 1e-12);  // never mirrored
        EXPECT_EQ(s.bend_solids.size(), 1u);
    }
}

TEST(Sheet, AFlatFlangeContinuesItsPlateWithoutABendSolid) {
    auto s = plate_sheet();
    ASSERT_TRUE(s.flange({0, 25, 2}, 0, 15, std::nullopt));
    EXPECT_TRUE(s.bend_solids.empty());
    const auto& b = s.bends.back();
    EXPECT_NEAR(b.zone[2].x, b.zone[1].x, 1e-12);  // a zone of no width
    EXPECT_NEAR(s.plates.back().normal.z, 1, 1e-12);
    EXPECT_NEAR(s.plates.back().origin.z, 2, 1e-12);
}

TEST(Sheet, ErrorTexts) {
    sheet::Sheet empty;
    EXPECT_EQ(error_of(empty.flange({0, 0, 0}, 90, 10, std::nullopt)), "no sheet metal face to add a flange to");
    EXPECT_EQ(empty.solid().error(), "empty sheet");

    sheet::Sheet thin;
    const occt::Vec2 sliver[] = {{0, 0}, {0, 0}, {10, 0}, {10, 10}};
    thin.base(occt::Plane{}, sliver, false, 2, 2, 0.44);
    EXPECT_EQ(error_of(thin.flange_at(0, 0, true, 90, 10, 2)), "edge too short");

    auto s = plate_sheet();
    const std::vector<std::vector<occt::Seg>> loops{{occt::Seg{occt::Seg::Circle{{50, 25}, 5}}}};
    EXPECT_EQ(error_of(s.cut(occt::Plane{{0, 0, 2.5}}, loops)), "cut sketch must lie on a face of the sheet");
    EXPECT_EQ(error_of(s.cut(occt::Plane{{0, 0, 0}}, loops)), "ok");
}

TEST(Sheet, PolygonsFollowArcsCirclesAndEllipses) {
    const occt::Seg::Ellipse e{{10, 5}, 8, 3, 0.4};
    const auto ring = sheet::region_polygon(std::vector<occt::Seg>{{e}});
    ASSERT_GE(ring.size(), 48u);
    for (const auto& p : ring) {
        const double dx = p.x - 10, dy = p.y - 5;
        const double u = dx * std::cos(0.4) + dy * std::sin(0.4), v = -dx * std::sin(0.4) + dy * std::cos(0.4);
        EXPECT_NEAR(u * u / 64 + v * v / 9, 1, 1e-9);
    }
    // a half circle from (1, 0) over (0, 1) to (-1, 0), closed by a line
    const std::vector<occt::Seg> half{{occt::Seg::Arc{{1, 0}, {-1, 0}, {0, 1}}}, {occt::Seg::Line{{-1, 0}, {1, 0}}}};
    const auto d = sheet::region_polygon(half);
    ASSERT_EQ(d.size(), 13u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_NEAR(std::hypot(d[i].x, d[i].y), 1, 1e-12);
        EXPECT_GE(d[i].y, -1e-12);
    }
    EXPECT_EQ(sheet::region_polygon(std::vector<occt::Seg>{{occt::Seg::Circle{{0, 0}, 2}}}).size(), 48u);
}

TEST(Sheet, AnEllipseSeenThroughAMirrorKeepsItsPlace) {
    // a sketch facing away from the plate: its v axis is the plate's −v
    const occt::Plane away{{0, 0, 0}, {1, 0, 0}, {0, 0, -1}};
    const sheet::PlaneMap map(away, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const occt::Seg::Ellipse e{{10, 5}, 8, 3, 0.3};
    const auto mapped = std::get<occt::Seg::Ellipse>(map(occt::Seg{e}).kind);
    const occt::Vec2 tip = map(occt::Vec2{10 + 8 * std::cos(0.3), 5 + 8 * std::sin(0.3)});
    EXPECT_NEAR(mapped.c.x + 8 * std::cos(mapped.rot), tip.x, 1e-12);
    EXPECT_NEAR(mapped.c.y + 8 * std::sin(mapped.rot), tip.y, 1e-12);
}

// ---- The flat pattern ----

struct Bounds {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
};

Bounds bounds(const model::FlatPattern& f) {
    Bounds b;
    for (const auto& line : f.outline)
        for (const auto& p : line) {
            b.x0 = std::min<double>(b.x0, p[0]), b.y0 = std::min<double>(b.y0, p[1]);
            b.x1 = std::max<double>(b.x1, p[0]), b.y1 = std::max<double>(b.y1, p[1]);
        }
    return b;
}

// Every outline point lies on the rectangle's border: no seam of a plate or bend strip is left.
void expect_only_border(const model::FlatPattern& f, const Bounds& b) {
    for (const auto& line : f.outline)
        for (const auto& p : line) {
            const bool on = std::abs(p[0] - b.x0) < 1e-3 || std::abs(p[0] - b.x1) < 1e-3 ||
                            std::abs(p[1] - b.y0) < 1e-3 || std::abs(p[1] - b.y1) < 1e-3;
            EXPECT_TRUE(on) << p[0] << ", " << p[1];
        }
}

TEST(SheetFlat, AFlangeUnfoldsBeyondItsAllowanceWithItsBendLineHalfWay) {
    auto s = plate_sheet();
    ASSERT_TRUE(s.flange({50, 50, 2}, 90, 20, std::nullopt));
    const auto f = s.flat();
    ASSERT_TRUE(f) << f.error();
    const Bounds b = bounds(*f);
    EXPECT_NEAR(b.x0, 0, 1e-4);
    EXPECT_NEAR(b.x1, 100, 1e-4);
    EXPECT_NEAR(b.y0, 0, 1e-4);
    EXPECT_NEAR(b.y1, 74.524, 1e-3);
    expect_only_border(*f, b);
    ASSERT_EQ(f->bends.size(), 1u);
    EXPECT_NEAR(f->bends[0].a[1], 52.262, 1e-3);
    EXPECT_NEAR(f->bends[0].b[1], 52.262, 1e-3);
    EXPECT_TRUE(f->bends[0].up);
    EXPECT_EQ(f->bends[0].angle, 90);
    EXPECT_EQ(f->bends[0].radius, 2);
    EXPECT_EQ(f->thickness, 2);
}

TEST(SheetFlat, AFlatFlangeLeavesABendLineButNoStrip) {
    auto s = plate_sheet();
    ASSERT_TRUE(s.flange({50, 0, 2}, 0, 15, std::nullopt));
    const auto f = s.flat();
    ASSERT_TRUE(f) << f.error();
    const Bounds b = bounds(*f);
    EXPECT_NEAR(b.y0, -15, 1e-4);
    EXPECT_NEAR(b.y1, 50, 1e-4);
    expect_only_border(*f, b);
    ASSERT_EQ(f->bends.size(), 1u);
    EXPECT_NEAR(f->bends[0].a[1], 0, 1e-12);
}

TEST(SheetFlat, AReversedFaceUnfoldsMirrored) {
    sheet::Sheet s;
    const occt::Vec2 rect[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    s.base(occt::Plane{}, rect, true, 2, 2, 0.44);
    const auto f = s.flat();
    ASSERT_TRUE(f) << f.error();
    const Bounds b = bounds(*f);
    EXPECT_NEAR(b.x0, -100, 1e-4);
    EXPECT_NEAR(b.x1, 0, 1e-4);
}

TEST(SheetFlat, PiecesArePackedInRowsTallestFirst) {
    sheet::Sheet s;
    const occt::Vec2 wide[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    const occt::Vec2 square[] = {{200, 10}, {280, 10}, {280, 90}, {200, 90}};
    s.base(occt::Plane{}, wide, false, 2, 2, 0.44);
    s.base(occt::Plane{}, square, false, 2, 2, 0.44);
    auto offsets = s.piece_offsets();
    ASSERT_EQ(offsets.size(), 2u);
    // the row is max(100, 1.6·√(140·90 + 120·120)) ≈ 262.9 wide: both fit, the square first
    EXPECT_NEAR(offsets[1].x, -200, 1e-12);
    EXPECT_NEAR(offsets[1].y, -90, 1e-12);
    EXPECT_NEAR(offsets[0].x, 120, 1e-12);
    EXPECT_NEAR(offsets[0].y, -50, 1e-12);

    // a strip 200 long no longer fits the row (now ≈ 334.9 wide): a new row 40 below the square
    const occt::Vec2 strip[] = {{0, 0}, {200, 0}, {200, 30}, {0, 30}};
    s.base(occt::Plane{}, strip, false, 2, 2, 0.44);
    offsets = s.piece_offsets();
    EXPECT_NEAR(offsets[2].x, 0, 1e-12);
    EXPECT_NEAR(offsets[2].y, -80 - 40 - 30, 1e-12);

    const auto f = s.flat();
    ASSERT_TRUE(f) << f.error();
    const Bounds b = bounds(*f);
    EXPECT_NEAR(b.x0, 0, 1e-4);
    EXPECT_NEAR(b.y1, 0, 1e-4);
    EXPECT_NEAR(b.x1, 220, 1e-4);
    EXPECT_NEAR(b.y0, -150, 1e-4);
}

TEST(SheetFlat, NothingToUnfoldIsAnEmptySheet) { EXPECT_EQ(sheet::Sheet{}.flat().error(), "empty sheet"); }

// ---- The corpus ----

struct Body {
    std::string key;
    double volume;
    Box box;
};

// The flat pattern's outline extent and bend count, which no motion of the part changes.
struct Flat {
    double w, h;
    std::size_t bends;
};

struct Entry {
    std::string file;
    std::vector<std::string> statuses;  // "id:ok" or "id:error text"
    std::vector<Body> bodies;
    std::optional<Flat> flat = std::nullopt;
};

// A 90° bend of R 2 in a 2 thick sheet, per mm of edge; the plate 100 × 50 × 2.
const double kQuarterBend = pi / 4 * (16 - 4);
const double kPlate = 10000;

const std::vector<Entry> kSheetCorpus = {
    {"sheet_flange_up.json",
     {"s1:ok", "f:ok", "fl:ok"},
     {{"f", kPlate + 4000 + 100 * kQuarterBend, {0, 0, 0, 100, 54, 24}}},
     Flat{100, 70 + pi / 2 * 2.88, 1}},
    // picked on the bottom edge: the flange hangs down
    {"sheet_flange_down.json",
     {"s1:ok", "f:ok", "fl:ok"},
     {{"f", kPlate + 4000 + 100 * kQuarterBend, {0, 0, -22, 100, 54, 2}}},
     Flat{100, 70 + pi / 2 * 2.88, 1}},
    // the hem folds back over the plate 1.0 above it; the flat flange continues the plate
    {"sheet_hem_and_flat_flange.json",
     {"s1:ok", "f:ok", "hem:ok", "flat:ok"},
     {{"f", kPlate + 2000 + pi / 2 * (2.5 * 2.5 - 0.5 * 0.5) * 100 + 1500, {-15, 0, 0, 100, 52.5, 5}}},
     Flat{115, 60 + pi * 1.38, 2}},
    // reversed below the sketch plane; the second Face is 2 thick, not 5, and its flange bends at R 2, not 9
    {"sheet_reversed_then_thicker_face.json",
     {"s1:ok", "f1:ok", "s2:ok", "f2:ok", "fl:ok"},
     {{"f1", kPlate + 4000 + 800 + 40 * kQuarterBend, {0, 0, -2, 254, 50, 14}}},
     // two pieces in one row, the taller first: 100 wide, the gap, then 50 + 4.524 + 10
     Flat{140 + 60 + pi / 2 * 2.88, 50, 1}},
    // an L turning left bends toward +y
    {"sheet_contour_l.json",
     {"c:ok", "cl:ok", "bent:contour flange profile must be straight lines (bends are added automatically)",
      "gone:sketch not found"},
     {{"cl", 2000 + 1200 + 20 * kQuarterBend, {0, -2, 0, 54, 32, 20}}},
     Flat{80 + pi / 2 * 2.88, 20, 1}},
    {"sheet_cuts.json",
     {"s1:ok", "top:ok", "early:create a sheet metal Face first", "f:ok", "above:ok",
      "high:cut sketch must lie on a face of the sheet", "c1:ok", "below:ok", "c2:ok", "missing:profile missing",
      "nosk:sketch not found"},
     {{"f", kPlate - 2 * 50 * pi, {0, 0, 0, 100, 50, 2}}},
     Flat{100, 50, 0}},
    {"sheet_errors.json",
     {"s1:ok", "early:create a sheet metal Face first", "bare:ok", "gone:sketch not found", "empty:no profile",
      "missing:profile missing", "f:ok", "far:pick a straight edge of the sheet", "fl:ok"},
     {{"f", kPlate + 4000 + 100 * kQuarterBend, {0, 0, 0, 100, 54, 24}}},
     Flat{100, 70 + pi / 2 * 2.88, 1}},
    // the sheet body moves down when a body before it is combined away, and once it is itself
    // combined into another body the next flange brings a new sheet body
    {"sheet_follows_body_list.json",
     {"a:ok", "A:ok", "s1:ok", "f:ok", "c:ok", "C:ok", "cm:ok", "fl:ok", "eat:ok", "fl2:ok"},
     {{"C", 2000 + kPlate + 4000 + 100 * kQuarterBend, {-50, -50, 0, 100, 110, 24}},
      {"fl2", kPlate + 8000 + 200 * kQuarterBend, {0, -4, 0, 100, 54, 24}}},
     Flat{100, 90 + pi * 2.88, 2}},
};

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The box after the motion when its rotation only swaps and flips axes; none otherwise.
std::optional<Box> moved_box(const rt::Motion& m, const Box& b) {
    for (double v : m.r)
        if (v != 0 && std::abs(v) != 1) return std::nullopt;
    Box out{1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    for (int corner = 0; corner < 8; ++corner) {
        const auto p = rt::moved_point(m, {b[corner & 1 ? 3 : 0], b[corner & 2 ? 4 : 1], b[corner & 4 ? 5 : 2]});
        for (int a = 0; a < 3; ++a) out[a] = std::min(out[a], p[a]), out[a + 3] = std::max(out[a + 3], p[a]);
    }
    return out;
}

TEST(SheetCorpus, EveryPartReplaysAsExpectedWhereverItLies) {
    for (const Entry& e : kSheetCorpus) {
        const std::string text = read_file(std::string(PLOVEX_TEST_DATA) + "/rebuild/corpus/" + e.file);
        ASSERT_FALSE(text.empty()) << e.file;
        auto parsed = lib::parse(text);
        ASSERT_TRUE(parsed) << e.file << ": " << parsed.error();
        for (const rt::Motion& m : rt::motions()) {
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
                EXPECT_NEAR(got.volume, want.volume, 1e-6 * want.volume) << where << " body " << i;
                if (const auto box = moved_box(m, want.box)) {
                    for (std::size_t c = 0; c < 6; ++c)
                        EXPECT_NEAR(got.bbox[c], (*box)[c], 1e-6) << where << " body " << i << " box " << c;
                }
            }
            ASSERT_EQ(model.report.flat.has_value(), e.flat.has_value()) << where;
            if (e.flat) {
                const Bounds b = bounds(*model.report.flat);
                EXPECT_NEAR(b.x1 - b.x0, e.flat->w, 1e-3) << where;
                EXPECT_NEAR(b.y1 - b.y0, e.flat->h, 1e-3) << where;
                EXPECT_EQ(model.report.flat->bends.size(), e.flat->bends) << where;
            }
        }
    }
}

}  // namespace
