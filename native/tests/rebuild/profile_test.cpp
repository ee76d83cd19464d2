// Stored curves and regions to segments, chains, wires and faces; the sketch axis; sampling.
#include <cmath>

#include <gtest/gtest.h>

#include "model/records.h"
#include "rebuild/messages.h"
#include "rebuild/profile.h"
#include "rebuild/sampling.h"

namespace {

using occt::Seg;
using occt::Vec2;

// Wraps the two points as the Line alternative of a Seg, kept in the given order, so the tests can
// store a line backwards and check that it comes out turned.
Seg L(Vec2 a, Vec2 b) { return Seg{Seg::Line{a, b}}; }

// "a-b" for a line, to compare chains by their ends.
std::string ends(const std::vector<Seg>& chain) {
    // Each segment prints as "(x,y)-(x,y) " with a trailing space, which is why every expected
    // string below ends in a space; int() truncates, so the chains compared this way use whole
    // coordinates.
    std::string out;
    for (const auto& s : chain) {
        const auto a = rebuild::seg_start(s), b = rebuild::seg_end(s);
        out += "(" + std::to_string(int(a.x)) + "," + std::to_string(int(a.y)) + ")-(" + std::to_string(int(b.x)) +
               "," + std::to_string(int(b.y)) + ") ";
    }
    return out;
}

// Only the id and the kind are set and every other field keeps its default, which is what the
// bad-curve cases below rely on to reach each kind's own error.
model::Geom geom(std::string id, std::string k) {
    model::Geom g;
    g.id = std::move(id);
    g.k = std::move(k);
    return g;
}

TEST(OrderChain, OrdersAndTurnsSegments) {
    struct Case {
        const char* name;
        std::vector<Seg> segs;
        std::string want;  // empty: fails with "path curves are not connected"
    };
    const std::vector<Case> cases = {
        // middle (stored backwards), last, first
        {"shuffled path",
         {L({2, 0}, {1, 0}), L({2, 0}, {3, 0}), L({0, 0}, {1, 0})},
         "(0,0)-(1,0) (1,0)-(2,0) (2,0)-(3,0) "},
        {"closed rectangle starts at line 0",
         {L({0, 0}, {4, 0}), L({4, 0}, {4, 3}), L({4, 3}, {0, 3}), L({0, 3}, {0, 0})},
         "(0,0)-(4,0) (4,0)-(4,3) (4,3)-(0,3) (0,3)-(0,0) "},
        // line 0's end touches nothing but its start does: turned once
        {"first line turned", {L({5, 5}, {9, 9}), L({5, 5}, {5, 0})}, "(9,9)-(5,5) (5,5)-(5,0) "},
        {"stray line picked last", {L({0, 0}, {1, 0}), L({1, 0}, {2, 0}), L({7, 7}, {8, 8})}, ""},
        {"stray line picked first", {L({7, 7}, {8, 8}), L({0, 0}, {1, 0}), L({1, 0}, {2, 0})}, ""},
        {"T-junction", {L({0, 0}, {1, 0}), L({1, 0}, {2, 0}), L({1, 0}, {1, 1})}, ""},
    };
    for (const auto& c : cases) {
        // On success the result holds the segments in path order, each turned to run from its
        // predecessor's end.
        auto chain = rebuild::order_chain(c.segs);
        if (c.want.empty()) {
            ASSERT_FALSE(chain) << c.name;
            EXPECT_EQ(chain.error(), rebuild::msg::kNotConnected) << c.name;
        } else {
            ASSERT_TRUE(chain) << c.name << ": " << chain.error();
            EXPECT_EQ(ends(*chain), c.want) << c.name;
        }
    }
}

TEST(ChainGroups, SplitsByTouchAndKeepsPickOrder) {
    // Two open chains and a circle, picked mixed: groups in order of their first segment.
    const std::vector<Seg> segs = {L({10, 0}, {11, 0}), Seg{Seg::Circle{{0, 0}, 2}}, L({0, 5}, {1, 5}),
                                   L({11, 0}, {12, 0}), L({1, 5}, {2, 5})};
    // Segments 0 and 3 share (11,0), the circle at index 1 touches nothing, and 2 and 4 share
    // (1,5), so three groups come out, ordered by their first segments at indices 0, 1 and 2.
    auto groups = rebuild::chain_groups(segs);
    ASSERT_TRUE(groups) << groups.error();
    ASSERT_EQ(groups->size(), 3u);
    EXPECT_EQ(ends((*groups)[0]), "(10,0)-(11,0) (11,0)-(12,0) ");
    // The circle forms a group of its own and is checked only by its kind.
    EXPECT_TRUE(std::holds_alternative<Seg::Circle>((*groups)[1][0].kind));
    EXPECT_EQ(ends((*groups)[2]), "(0,5)-(1,5) (1,5)-(2,5) ");
}

TEST(SketchSegs, CurvesToSegments) {
    std::vector<model::Geom> g;
    auto arc = geom("a", "arc");
    arc.c = model::Vec2{0, 0};
    arc.a = model::Vec2{1, 0};
    arc.b = model::Vec2{1, 0};  // ends coincide: a full turn, m opposite a
    g.push_back(arc);
    auto ell = geom("e", "ellipse");
    ell.c = model::Vec2{0, 0};
    ell.r = 3;
    ell.r2 = 1;
    g.push_back(ell);
    auto sp = geom("s", "spline");
    sp.poles = std::vector<model::Vec2>{{0, 0}, {1, 1}, {2, 1}};
    sp.pts = std::vector<model::Vec2>{{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
    g.push_back(sp);
    g.push_back(geom("p", "point"));
    auto construction = geom("k", "line");
    construction.a = model::Vec2{0, 0};
    construction.b = model::Vec2{1, 0};
    construction.construction = true;
    g.push_back(construction);

    // With no names given, every curve is taken except points and construction curves.
    auto all = rebuild::sketch_segs(g, {});
    ASSERT_TRUE(all) << all.error();
    ASSERT_EQ(all->size(), 3u);  // no point, no construction line
    const auto& m = std::get<Seg::Arc>((*all)[0].kind).m;
    // The point opposite (1,0) across the centre (0,0) is (-1,0).
    EXPECT_NEAR(m.x, -1, 1e-12);
    EXPECT_NEAR(m.y, 0, 1e-12);
    // No rotation was set on the ellipse, and it comes out as 0.
    EXPECT_EQ(std::get<Seg::Ellipse>((*all)[1].kind).rot, 0);
    EXPECT_EQ(std::get<Seg::Spline>((*all)[2].kind).points.size(), 5u);  // 3 poles: fit points win

    // A name that matches no curve is passed over without an error, so of the two names only k
    // yields a segment.
    const std::vector<std::string> named = {"k", "missing"};
    auto picked = rebuild::sketch_segs(g, named);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->size(), 1u);  // construction curves are taken when named

    struct Bad {
        model::Geom g;
        std::string_view want;
    };
    // Lacking their ends, centre or radius, the first five kinds each fail with their own message.
    // Text yields no segment, so a list holding only text fails as if nothing had been picked.
    const std::vector<Bad> bad = {
        {geom("x", "line"), rebuild::msg::kBadLine},     {geom("x", "arc"), rebuild::msg::kBadArc},
        {geom("x", "circle"), rebuild::msg::kBadCircle}, {geom("x", "ellipse"), rebuild::msg::kBadEllipse},
        {geom("x", "spline"), rebuild::msg::kBadSpline}, {geom("x", "text"), rebuild::msg::kNoCurvesPicked}};
    for (const auto& b : bad) {
        // The span hands over one Geom as a one-element sequence without building a vector.
        auto r = rebuild::sketch_segs(std::span(&b.g, 1), {});
        ASSERT_FALSE(r) << b.g.k;
        EXPECT_EQ(r.error(), b.want) << b.g.k;
    }
}

// Pairs the curves and regions with a default-constructed plane; the tests that use it check
// counts, errors and areas.
rebuild::SketchData data(const std::vector<model::Geom>& g, const std::vector<model::Region>& r) {
    return rebuild::SketchData{g, r, occt::Plane{}};
}

// Sets only the kind and the two ends; the circle hole below sets c and r instead.
model::SegDef seg(std::string k, model::Vec2 a, model::Vec2 b) {
    model::SegDef s;
    s.k = std::move(k);
    s.a = a;
    s.b = b;
    return s;
}

// One loop of four lines with corners at (x0,y0) and (x0+s,y0+s); square(20, 0, 4) spans (20,0) to
// (24,4), an area of 16.
model::Region square(double x0, double y0, double s) {
    model::Region r;
    r.loops.push_back({seg("line", {x0, y0}, {x0 + s, y0}), seg("line", {x0 + s, y0}, {x0 + s, y0 + s}),
                       seg("line", {x0 + s, y0 + s}, {x0, y0 + s}), seg("line", {x0, y0 + s}, {x0, y0})});
    return r;
}

// Gives -1 when the mass properties fail, after recording the failure, so a failed shape can never
// match an expected area.
double area(const occt::Shape& s) {
    const auto m = s.mass_props();
    EXPECT_TRUE(m) << m.error();
    return m ? m->area : -1;
}

TEST(ProfileFaces, OneFacePerRegionWithHoles) {
    model::Region holed = square(0, 0, 10);
    model::SegDef hole;
    hole.k = "circle";
    hole.c = model::Vec2{5, 5};
    hole.r = 2;
    holed.loops.push_back({hole});
    model::SegDef junk;  // an unknown kind is dropped from its loop
    junk.k = "text";
    holed.loops[0].push_back(junk);
    // The holed square comes first, so faces[0] is its face: 10·10 less the hole's π·2², about
    // 87.43.
    const std::vector<model::Region> regions = {holed, square(20, 0, 4)};
    const std::vector<model::Geom> none;
    auto faces = rebuild::profile_faces(data(none, regions), {});
    ASSERT_TRUE(faces) << faces.error();
    ASSERT_EQ(faces->size(), 2u);
    EXPECT_NEAR(area((*faces)[0]), 100 - M_PI * 4, 1e-6);
    EXPECT_NEAR(area((*faces)[1]), 16, 1e-9);

    // Index 2 names a third region that isn't there. With no regions at all the same index fails
    // with kNoClosedProfiles, so an empty region list is reported ahead of a bad index.
    const std::vector<model::Index> third = {2};
    EXPECT_EQ(rebuild::profile_faces(data(none, regions), third).error(), rebuild::msg::kRegionGone);
    EXPECT_EQ(rebuild::profile_faces(data(none, {}), third).error(), rebuild::msg::kNoClosedProfiles);
}

TEST(ProfileWires, ModesByWhatIsGiven) {
    std::vector<model::Geom> g;
    auto c = geom("c", "circle");
    c.c = model::Vec2{0, 0};
    c.r = 1;
    g.push_back(c);
    auto k = geom("k", "line");
    k.a = model::Vec2{0, 0};
    k.b = model::Vec2{5, 0};
    k.construction = true;
    g.push_back(k);
    const std::vector<model::Region> regions = {square(0, 0, 1)};
    const std::vector<model::Region> no_regions;
    const std::vector<model::Index> first = {0};

    // construction lines and one circle: chain mode over the circle alone
    auto w = rebuild::profile_wires(data(g, regions), {}, {});
    ASSERT_TRUE(w) << w.error();
    EXPECT_EQ(w->size(), 1u);
    // region indices given: loop mode
    w = rebuild::profile_wires(data(g, regions), first, {});
    ASSERT_TRUE(w) << w.error();
    EXPECT_EQ(w->size(), 1u);
    // Region indices with no regions to take them from ask for a pick of curves.
    EXPECT_EQ(rebuild::profile_wires(data(g, no_regions), first, {}).error(), rebuild::msg::kPickCurves);
    // only text: it counts as a curve for the mode, but gives no segment
    const std::vector<model::Geom> text = {geom("t", "text")};
    EXPECT_EQ(rebuild::profile_wires(data(text, no_regions), {}, {}).error(), rebuild::msg::kNoCurvesPicked);
    const std::vector<model::Geom> nothing;
    // An empty curve list fails the same way, unlike the text-only list above.
    EXPECT_EQ(rebuild::profile_wires(data(nothing, no_regions), {}, {}).error(), rebuild::msg::kPickCurves);

    // Bezier poles: 1 + 3k of them make one curve of k spans; any other count the kernel refuses.
    for (const auto& [count, ok] : std::vector<std::pair<int, bool>>{{7, true}, {6, false}}) {
        auto sp = geom("s", "spline");
        sp.poles = std::vector<model::Vec2>();
        // The poles zigzag in y between 0 and 1. Seven poles make 1 + 3·2, two spans; six fit no
        // such count.
        for (int i = 0; i < count; ++i) sp.poles->push_back({double(i), double(i % 2)});
        const std::vector<model::Geom> one = {sp};
        auto r = rebuild::profile_wires(data(one, no_regions), {}, {});
        EXPECT_EQ(r.has_value(), ok) << count;
        if (!ok) {
            // The message is compared as literal text, not through a rebuild::msg constant.
            EXPECT_EQ(r.error(), "bad spline poles");
        }
    }
}

TEST(SketchAxis, FromALine) {
    std::vector<model::Geom> g;
    auto l = geom("ax", "line");
    l.a = model::Vec2{1, 2};
    l.b = model::Vec2{1, 7};
    g.push_back(l);
    auto z = geom("zero", "line");
    z.a = model::Vec2{3, 3};
    z.b = model::Vec2{3, 3};
    g.push_back(z);
    auto c = geom("c", "circle");
    c.c = model::Vec2{0, 0};
    c.r = 1;
    g.push_back(c);
    // plane XZ: sketch y is the plane's normal × x = (0,1,0) × (1,0,0) = (0,0,-1)
    rebuild::SketchData sk{g, {}, occt::Plane{{0, 0, 10}, {1, 0, 0}, {0, 1, 0}}};
    auto axis = rebuild::sketch_axis(sk, "ax");
    ASSERT_TRUE(axis);
    // Sketch point (1,2) maps to (0,0,10) + 1·(1,0,0) + 2·(0,0,-1) = (1,0,8). The line runs +5 in
    // sketch y, which maps to -5 along z, so the direction is (0,0,-1).
    EXPECT_NEAR(axis->first.x, 1, 1e-12);
    EXPECT_NEAR(axis->first.z, 8, 1e-12);
    EXPECT_NEAR(axis->second.z, -1, 1e-12);
    // A zero-length line still gives an axis, with an all-zero direction rather than an error.
    auto zero = rebuild::sketch_axis(sk, "zero");
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->second.x, 0);
    EXPECT_EQ(zero->second.z, 0);
    EXPECT_EQ(rebuild::sketch_axis(sk, "nope").error(), rebuild::msg::kAxisNotFound);
    EXPECT_EQ(rebuild::sketch_axis(sk, "c").error(), rebuild::msg::kAxisNotLine);
}

TEST(Sampling, BezierSplineResampleAndContour) {
    std::vector<Vec2> poles(10);
    for (int i = 0; i < 10; ++i) poles[i] = {double(i), double(i % 2)};
    // Ten poles are 1 + 3·3, three cubic spans of 16 samples each, plus the closing point: 49,
    // ending at the last pole's x of 9.
    const auto pts = rebuild::bezier_points(poles, 16);
    EXPECT_EQ(pts.size(), 49u);
    EXPECT_EQ(pts.back().x, 9);
    // Three poles make no whole span, and only one point comes back.
    EXPECT_EQ(rebuild::bezier_points(std::span(poles).first(3), 16).size(), 1u);

    const std::vector<Vec2> fit = {{0, 0}, {1, 2}, {3, 1}, {4, 4}};
    const auto spline = rebuild::natural_spline(fit);
    // Four fit points bound three intervals of 16 samples each, plus the last point, so every
    // sixteenth sample is a fit point.
    ASSERT_EQ(spline.size(), 3u * 16 + 1);
    for (std::size_t i = 0; i < fit.size(); ++i) {
        EXPECT_NEAR(spline[i * 16].x, fit[i].x, 1e-12);
        EXPECT_NEAR(spline[i * 16].y, fit[i].y, 1e-12);
    }

    const std::vector<occt::Vec3> two = {{0, 0, 0}, {4, 0, 0}};
    // Five points spread evenly along a length of 4 fall at x = 0, 1, 2, 3, 4.
    const auto quarters = rebuild::resample(two, 5);
    ASSERT_EQ(quarters.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(quarters[k].x, k, 1e-12);
    const std::vector<occt::Vec3> stall = {{0, 0, 0}, {0, 0, 0}, {0, 0, 2}};
    // The repeated first point adds no length, so even spacing by length puts the middle sample at
    // z = 1, halfway along the only real stretch.
    const auto even = rebuild::resample(stall, 3);
    EXPECT_NEAR(even[1].z, 1, 1e-12);
    EXPECT_EQ(even[2].z, 2);

    const std::vector<Seg> lines = {L({0, 0}, {1, 0}), L({1, 0}, {1, 1})};
    // The corner shared by the two lines appears once: three points.
    EXPECT_EQ(rebuild::chain_points(lines)->size(), 3u);
    const std::vector<Seg> curved = {L({0, 0}, {1, 0}), Seg{Seg::Arc{{1, 0}, {0, 1}, {0.7, 0.7}}}};
    // An arc in the chain is refused, since the contour must be made only of straight pieces.
    EXPECT_EQ(rebuild::chain_points(curved).error(), rebuild::msg::kContourNotStraight);
}

}  // namespace
