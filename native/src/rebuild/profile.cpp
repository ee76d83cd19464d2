// Stored curves and regions to segments, chains, wires and faces (see profile.h).
#include "rebuild/profile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "rebuild/messages.h"
#include "rebuild/vec.h"

namespace rebuild {

namespace {

// Merges the given lambdas into one visitor so that std::visit picks the lambda by the segment's
// alternative; seg_start, seg_end and reversed each build one with a lambda for every alternative
// of occt::Seg.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};

occt::Vec2 v2(const model::Vec2& p) { return {p[0], p[1]}; }

// Converts each point in order, so the output has the same length and order as the input.
std::vector<occt::Vec2> v2_list(const std::vector<model::Vec2>& list) {
    std::vector<occt::Vec2> out;
    out.reserve(list.size());
    for (const auto& p : list) out.push_back(v2(p));
    return out;
}

// A point that meets nothing: the end of a spline without points.
constexpr occt::Vec2 kNowhere{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};

// The middle of the counter-clockwise arc from a to b about c.
occt::Vec2 arc_middle(const model::Vec2& a, const model::Vec2& b, const model::Vec2& c) {
    // The angles of a and b are taken about c, then b's angle is raised by whole turns until it is
    // strictly past a's, so the arc always runs counter-clockwise, and a equal to b gives a full
    // turn. Example: a=(1,0), b=(0,1), c=(0,0) gives ta=0, tb=π/2, mid=π/4, rho=1, so the middle
    // is about (0.707,0.707).
    const double ta = std::atan2(a[1] - c[1], a[0] - c[0]);
    double tb = std::atan2(b[1] - c[1], b[0] - c[0]);
    while (tb <= ta) tb += 2 * std::numbers::pi;
    const double mid = (ta + tb) / 2;
    // The radius comes from a alone; b's distance from c is not used.
    const double rho = std::hypot(a[0] - c[0], a[1] - c[1]);
    return {c[0] + rho * std::cos(mid), c[1] + rho * std::sin(mid)};
}

}  // namespace

// The kind text picks the branch, and each optional field is checked before it is read. A stored
// arc (ends a and b about centre c) becomes a three-point arc through arc_middle, which keeps its
// counter-clockwise sense.
Expected<occt::Seg> curve_seg(const model::Geom& g) {
    using occt::Seg;
    if (g.k == "line") {
        if (!g.a || !g.b) return failure(msg::kBadLine);
        return Seg{Seg::Line{v2(*g.a), v2(*g.b)}};
    }
    if (g.k == "arc") {
        if (!g.a || !g.b || !g.c) return failure(msg::kBadArc);
        return Seg{Seg::Arc{v2(*g.a), v2(*g.b), arc_middle(*g.a, *g.b, *g.c)}};
    }
    if (g.k == "circle") {
        if (!g.c || !g.r) return failure(msg::kBadCircle);
        return Seg{Seg::Circle{v2(*g.c), *g.r}};
    }
    if (g.k == "ellipse") {
        if (!g.c || !g.r || !g.r2) return failure(msg::kBadEllipse);
        return Seg{Seg::Ellipse{v2(*g.c), *g.r, *g.r2, g.rot.value_or(0.0)}};
    }
    if (g.k == "spline") {
        // Four or more poles make a Bezier; otherwise the passing points make a spline, so fewer
        // than four poles fall through to pts and fail only when pts is also missing.
        if (g.poles && g.poles->size() >= 4) return Seg{Seg::Bezier{v2_list(*g.poles)}};
        if (g.pts) return Seg{Seg::Spline{v2_list(*g.pts)}};
        return failure(msg::kBadSpline);
    }
    // The empty text is never shown, because sketch_segs drops every kind that is_curve_kind
    // rejects before it calls this.
    return failure(std::string());  // not a curve kind: callers skip those first
}

namespace {

bool is_curve_kind(const std::string& k) {
    return k == "line" || k == "arc" || k == "circle" || k == "ellipse" || k == "spline";
}

// Circles and ellipses have no ends (seg_start and seg_end give their centre), so chain_groups
// keeps them out of any joining.
bool closed_kind(const occt::Seg& s) {
    return std::holds_alternative<occt::Seg::Circle>(s.kind) || std::holds_alternative<occt::Seg::Ellipse>(s.kind);
}

}  // namespace

// Mirrors curve_seg for region loops, except that an arc carries its middle point m directly and a
// bad entry gives none instead of an error text.
std::optional<occt::Seg> to_seg(const model::SegDef& s) {
    using occt::Seg;
    if (s.k == "line") {
        if (!s.a || !s.b) return std::nullopt;
        return Seg{Seg::Line{v2(*s.a), v2(*s.b)}};
    }
    if (s.k == "arc") {
        if (!s.a || !s.b || !s.m) return std::nullopt;
        return Seg{Seg::Arc{v2(*s.a), v2(*s.b), v2(*s.m)}};
    }
    if (s.k == "circle") {
        if (!s.c || !s.r) return std::nullopt;
        return Seg{Seg::Circle{v2(*s.c), *s.r}};
    }
    if (s.k == "ellipse") {
        if (!s.c || !s.r || !s.r2) return std::nullopt;
        return Seg{Seg::Ellipse{v2(*s.c), *s.r, *s.r2, s.rot.value_or(0.0)}};
    }
    if (s.k == "spline") {
        if (s.poles && s.poles->size() >= 4) return Seg{Seg::Bezier{v2_list(*s.poles)}};
        if (s.pts) return Seg{Seg::Spline{v2_list(*s.pts)}};
        return std::nullopt;
    }
    return std::nullopt;
}

// Entries that to_seg rejects are dropped without notice, which leaves a gap in the loop that
// wire_from_segs or face_from_loops then meets.
std::vector<occt::Seg> loop_segs(const std::vector<model::SegDef>& loop) {
    std::vector<occt::Seg> out;
    out.reserve(loop.size());
    for (const auto& s : loop) {
        if (auto seg = to_seg(s)) out.push_back(std::move(*seg));
    }
    return out;
}

// With names, each name takes the first curve with that id, and a repeated name picks the same
// curve twice. The pointers point into geom, so they stay valid only while that storage lives.
std::vector<const model::Geom*> pick_curves(std::span<const model::Geom> geom, std::span<const std::string> names) {
    std::vector<const model::Geom*> out;
    if (!names.empty()) {
        for (const auto& name : names) {
            auto it = std::find_if(geom.begin(), geom.end(), [&](const model::Geom& g) { return g.id == name; });
            if (it != geom.end()) out.push_back(&*it);
        }
        return out;
    }
    for (const auto& g : geom) {
        if (!g.construction && g.k != "point") out.push_back(&g);
    }
    return out;
}

// Points and other non-curve kinds among the picked curves are skipped; the first curve that lacks
// a value stops the call with its text; and nothing left gives kNoCurvesPicked.
Expected<std::vector<occt::Seg>> sketch_segs(std::span<const model::Geom> geom, std::span<const std::string> names) {
    std::vector<occt::Seg> out;
    for (const model::Geom* g : pick_curves(geom, names)) {
        if (!is_curve_kind(g->k)) continue;
        auto seg = curve_seg(*g);
        if (!seg) return failure(std::move(seg.error()));
        out.push_back(std::move(*seg));
    }
    if (out.empty()) return failure(msg::kNoCurvesPicked);
    return out;
}

// An empty spline or Bezier answers kNowhere. Any comparison with NaN is false, so meet never
// joins that end to anything.
occt::Vec2 seg_start(const occt::Seg& s) {
    using occt::Seg;
    return std::visit(Overload{
                          [](const Seg::Line& l) { return l.a; },
                          [](const Seg::Arc& a) { return a.a; },
                          [](const Seg::Circle& c) { return c.c; },
                          [](const Seg::Ellipse& e) { return e.c; },
                          [](const Seg::Spline& p) { return p.points.empty() ? kNowhere : p.points.front(); },
                          [](const Seg::Bezier& b) { return b.poles.empty() ? kNowhere : b.poles.front(); },
                      },
                      s.kind);
}

occt::Vec2 seg_end(const occt::Seg& s) {
    using occt::Seg;
    return std::visit(Overload{
                          [](const Seg::Line& l) { return l.b; },
                          [](const Seg::Arc& a) { return a.b; },
                          [](const Seg::Circle& c) { return c.c; },
                          [](const Seg::Ellipse& e) { return e.c; },
                          [](const Seg::Spline& p) { return p.points.empty() ? kNowhere : p.points.back(); },
                          [](const Seg::Bezier& b) { return b.poles.empty() ? kNowhere : b.poles.back(); },
                      },
                      s.kind);
}

// Works on a copy. Circles and ellipses come back unchanged because they have no ends to swap.
occt::Seg reversed(const occt::Seg& s) {
    using occt::Seg;
    Seg out = s;
    std::visit(Overload{
                   [](Seg::Line& l) { std::swap(l.a, l.b); },
                   [](Seg::Arc& a) { std::swap(a.a, a.b); },
                   [](Seg::Circle&) {},
                   [](Seg::Ellipse&) {},
                   [](Seg::Spline& p) { std::reverse(p.points.begin(), p.points.end()); },
                   [](Seg::Bezier& b) { std::reverse(b.poles.begin(), b.poles.end()); },
               },
               out.kind);
    return out;
}

// Compares each axis on its own, a square test rather than a distance: (0,0) and (9e-7,9e-7) meet
// even though they lie about 1.27e-6 apart.
bool meet(const occt::Vec2& a, const occt::Vec2& b) {
    return std::abs(a.x - b.x) < kMeet && std::abs(a.y - b.y) < kMeet;
}

Expected<std::vector<occt::Seg>> order_chain(std::vector<occt::Seg> segs) {
    // With zero or one segment there is nothing to order, and an empty input comes back empty
    // without error.
    if (segs.size() <= 1) return segs;
    const std::size_t n = segs.size();
    // The chain starts at the first segment whose start touches no other segment.
    std::size_t first = 0;
    // Every pair is tested. When each start touches another segment, as in the closed loop A→B,
    // B→C, C→A, no free start exists and the chain begins at index 0.
    for (std::size_t i = 0; i < n; ++i) {
        bool touches = false;
        for (std::size_t j = 0; j < n && !touches; ++j) {
            if (j != i)
                touches = meet(seg_start(segs[i]), seg_start(segs[j])) || meet(seg_start(segs[i]), seg_end(segs[j]));
        }
        if (!touches) {
            first = i;
            break;
        }
    }
    std::vector<occt::Seg> chain;
    chain.reserve(n);
    chain.push_back(std::move(segs[first]));
    std::vector<occt::Seg> pool;
    pool.reserve(n - 1);
    for (std::size_t i = 0; i < n; ++i) {
        if (i != first) pool.push_back(std::move(segs[i]));
    }
    bool turned = false;
    // Greedy: each pass takes the first pool segment whose start or end meets the chain's current
    // end, turning it round when its end matched. At a branch the first match wins and the other
    // branch is left over.
    while (!pool.empty()) {
        const occt::Vec2 e = seg_end(chain.back());
        auto it = pool.begin();
        bool at_start = false;
        for (; it != pool.end(); ++it) {
            if (meet(seg_start(*it), e)) {
                at_start = true;
                break;
            }
            if (meet(seg_end(*it), e)) break;
        }
        // Example: P→Q and P→R. Their starts meet, so first stays 0 and Q meets nothing. Turning
        // the first segment to Q→P lets P→R follow. Once the chain has grown or has turned once, a
        // dead end means the segments do not form one path.
        if (it == pool.end()) {
            // The first segment may point away from the rest: turn it round once.
            if (chain.size() > 1 || turned) return failure(msg::kNotConnected);
            chain.front() = reversed(chain.front());
            turned = true;
            continue;
        }
        chain.push_back(at_start ? std::move(*it) : reversed(*it));
        pool.erase(it);
    }
    return chain;
}

// A union-find over segment indices: two open segments that meet at any pair of ends share a
// group. Each closed circle or ellipse stays alone in its own group, and checking all pairs makes
// this quadratic.
Expected<std::vector<std::vector<occt::Seg>>> chain_groups(const std::vector<occt::Seg>& segs) {
    const std::size_t n = segs.size();
    std::vector<std::size_t> parent(n);
    for (std::size_t i = 0; i < n; ++i) parent[i] = i;
    auto find = [&](std::size_t i) {
        while (parent[i] != i) {
            // Path halving: each step points a node at its grandparent, which keeps later finds
            // short.
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (closed_kind(segs[i])) continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (closed_kind(segs[j])) continue;
            const auto si = seg_start(segs[i]), ei = seg_end(segs[i]);
            const auto sj = seg_start(segs[j]), ej = seg_end(segs[j]);
            if (meet(si, sj) || meet(si, ej) || meet(ei, sj) || meet(ei, ej)) {
                const std::size_t ri = find(i), rj = find(j);
                // Joins the two groups by hanging i's root under j's root; a pair already in one
                // group changes nothing.
                if (ri != rj) parent[ri] = rj;
            }
        }
    }
    // n marks a root that has no group yet. Groups are numbered by the first segment of each in
    // input order, and within a group segments keep input order until order_chain reorders them.
    std::vector<std::size_t> group_of_root(n, n);
    std::vector<std::vector<occt::Seg>> groups;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t r = find(i);
        if (group_of_root[r] == n) {
            group_of_root[r] = groups.size();
            groups.emplace_back();
        }
        groups[group_of_root[r]].push_back(segs[i]);
    }
    // Each group is ordered on its own. A group that does not form one path, such as three lines
    // from one point, fails the whole call with order_chain's error.
    for (auto& g : groups) {
        auto ordered = order_chain(std::move(g));
        if (!ordered) return failure(std::move(ordered.error()));
        g = std::move(*ordered);
    }
    return groups;
}

namespace {

// The same test pick_curves uses when no names are given, so profile_wires only tries chaining
// when that pick would find something.
bool has_usable_curve(std::span<const model::Geom> geom) {
    return std::any_of(geom.begin(), geom.end(),
                       [](const model::Geom& g) { return !g.construction && g.k != "point"; });
}

// One wire per connected group, each built on the sketch plane; the first error from picking,
// grouping or the kernel stops the call.
Expected<std::vector<occt::Shape>> chain_wires(const SketchData& sketch, std::span<const std::string> curves) {
    auto segs = sketch_segs(sketch.geom, curves);
    if (!segs) return failure(std::move(segs.error()));
    auto groups = chain_groups(*segs);
    if (!groups) return failure(std::move(groups.error()));
    std::vector<occt::Shape> wires;
    for (const auto& g : *groups) {
        auto wire = occt::wire_from_segs(sketch.plane, g);
        if (!wire) return failure(std::move(wire.error()));
        wires.push_back(std::move(*wire));
    }
    return wires;
}

// Each loop of each picked region becomes its own wire, inner loops included. An index past the
// end gives kRegionGone.
Expected<std::vector<occt::Shape>> loop_wires(const SketchData& sketch, std::span<const model::Index> regions) {
    std::vector<occt::Shape> wires;
    for (model::Index r : regions) {
        if (r >= sketch.regions.size()) return failure(msg::kRegionGone);
        for (const auto& loop : sketch.regions[r].loops) {
            auto wire = occt::wire_from_segs(sketch.plane, loop_segs(loop));
            if (!wire) return failure(std::move(wire.error()));
            wires.push_back(std::move(*wire));
        }
    }
    return wires;
}

// The indices 0 to size−1, standing for every region.
std::vector<model::Index> all_regions(const SketchData& sketch) {
    std::vector<model::Index> all(sketch.regions.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
}

}  // namespace

// Named curves come first, then named regions, then every usable curve, and only then every
// region. Named regions on a sketch that has none give kPickCurves rather than kRegionGone.
Expected<std::vector<occt::Shape>> profile_wires(const SketchData& sketch, std::span<const model::Index> regions,
                                                 std::span<const std::string> curves) {
    if (!curves.empty()) return chain_wires(sketch, curves);
    if (!regions.empty()) {
        if (sketch.regions.empty()) return failure(msg::kPickCurves);
        return loop_wires(sketch, regions);
    }
    if (has_usable_curve(sketch.geom)) return chain_wires(sketch, {});
    if (!sketch.regions.empty()) return loop_wires(sketch, all_regions(sketch));
    return failure(msg::kPickCurves);
}

Expected<std::vector<occt::Shape>> profile_faces(const SketchData& sketch, std::span<const model::Index> regions) {
    if (sketch.regions.empty()) return failure(msg::kNoClosedProfiles);
    // every is filled only when no regions are named, and it lives to the end of the function, so
    // the span picked that may point into it stays valid through the loop.
    const std::vector<model::Index> every = regions.empty() ? all_regions(sketch) : std::vector<model::Index>();
    const std::span<const model::Index> picked = regions.empty() ? std::span<const model::Index>(every) : regions;
    std::vector<occt::Shape> faces;
    faces.reserve(picked.size());
    for (model::Index r : picked) {
        if (r >= sketch.regions.size()) return failure(msg::kRegionGone);
        std::vector<std::vector<occt::Seg>> loops;
        loops.reserve(sketch.regions[r].loops.size());
        for (const auto& loop : sketch.regions[r].loops) loops.push_back(loop_segs(loop));
        // All loops of one region go to the kernel together, giving one face per region with its
        // inner loops.
        auto face = occt::face_from_loops(sketch.plane, loops);
        if (!face) return failure(std::move(face.error()));
        faces.push_back(std::move(*face));
    }
    return faces;
}

// Takes the first curve with that id and checks only that a and b are present, so any stored curve
// with both ends is accepted as the axis. Both ends go through the sketch plane into 3D before the
// direction is normalized.
Expected<std::pair<occt::Vec3, occt::Vec3>> sketch_axis(const SketchData& sketch, std::string_view id) {
    auto it = std::find_if(sketch.geom.begin(), sketch.geom.end(), [&](const model::Geom& g) { return g.id == id; });
    if (it == sketch.geom.end()) return failure(msg::kAxisNotFound);
    if (!it->a || !it->b) return failure(msg::kAxisNotLine);
    const occt::Vec3 p = sketch.plane.to3d((*it->a)[0], (*it->a)[1]);
    const occt::Vec3 q = sketch.plane.to3d((*it->b)[0], (*it->b)[1]);
    return std::pair{p, normalized(q - p)};
}

}  // namespace rebuild
