// Finding a flange's picked edge on the sheet as it is now. A flange stores the point where its
// edge was picked and, when the workbench knew it, the edge's direction. An edit upstream (a base
// sketch dimension, a flange length, a bend radius) moves plate edges within their plate's plane;
// the point then no longer lies on its edge, but the line through it across the sheet, at right
// angles to the stored direction, still meets the edge where it went. A flange plate moves with the
// edge it was bent from, and a pick on it is looked for that much further. Only plate outline
// edges are candidates (top and bottom face of every plate), and with a direction only those along
// it: an edge of another direction is never taken for the picked one.
#include <algorithm>
#include <cmath>
#include <limits>

#include "bridge/vec.h"
#include "sheet/sheet.h"

namespace sheet {

namespace {

using occt::vec::cross;
using occt::vec::dot;
using occt::vec::operator+;
using occt::vec::operator-;
using occt::vec::operator*;

constexpr double kPickReach = 1.0;   // a point this near an edge still lies on it
constexpr double kAlong = 0.9999;    // an edge this parallel to the stored direction runs along it
constexpr double kSameMove = 1e-9;   // edges moved this alike are ranked by their distance off-plane
constexpr double kUnitLength = 0.5;  // a stored direction shorter than this names no direction
constexpr double kRounding = 1e-9;   // what a plate turned by its bends is off by

// One plate outline edge on the top or the bottom face, in space.
struct Candidate {
    std::size_t plate, edge;
    bool top;
    Vec3 a, b, normal;
};

// Every outline edge of every plate, in the order ties are settled: plates in list order, the top
// face before the bottom one, edges in outline order.
template <class Visit>
void each_edge(const Sheet& sheet, Visit&& visit) {
    for (std::size_t p = 0; p < sheet.plates.size(); ++p) {
        const Plate& plate = sheet.plates[p];
        const std::size_t n = plate.outline.size();
        for (const bool top : {true, false}) {
            const Vec3 down = top ? Vec3{} : plate.normal * -sheet.thickness;
            auto at = [&](const Vec2& q) { return plate.origin + plate.x_dir * q.x + plate.y_dir * q.y + down; };
            for (std::size_t i = 0; i < n; ++i)
                visit(Candidate{p, i, top, at(plate.outline[i]), at(plate.outline[(i + 1) % n]), plate.normal});
        }
    }
}

double distance_to_segment(const Vec3& q, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const double l2 = dot(ab, ab);
    const double t = l2 > 0 ? std::clamp(dot(q - a, ab) / l2, 0.0, 1.0) : 0.0;
    return occt::vec::length(q - (a + ab * t));
}

bool runs_along(const Candidate& c, const Vec3& along) {
    const double l = occt::vec::length(c.b - c.a);
    return l > 0 && std::abs(dot(c.b - c.a, along)) >= kAlong * l;
}

}  // namespace

std::optional<Sheet::EdgeAt> Sheet::find_edge(const Vec3& pick, const std::optional<Vec3>& stored) const {
    std::optional<Vec3> along;
    if (stored && occt::vec::length(*stored) >= kUnitLength) along = occt::vec::normalized(*stored);

    // The point as it lies for the edges of a plate: moved with the plate, when there is a direction.
    auto point_for = [&](const Candidate& c) { return along ? pick + plates[c.plate].moved : pick; };
    // The edge found, with how far it lies from the stored point.
    auto edge_at = [&](const Candidate& c) {
        if (!along) return EdgeAt{c.plate, c.edge, c.top};
        const Vec3 e = occt::vec::normalized(c.b - c.a), q = point_for(c);
        const Vec3 foot = c.a + e * dot(q - c.a, e);
        return EdgeAt{c.plate, c.edge, c.top, foot - pick};
    };

    // The edge the point still lies on: the nearest within reach; ties keep the earlier edge.
    double best = std::numeric_limits<double>::infinity();
    std::optional<EdgeAt> found;
    each_edge(*this, [&](const Candidate& c) {
        if (along && !runs_along(c, *along)) return;
        const double d = distance_to_segment(point_for(c), c.a, c.b);
        if (d < best) best = d, found = edge_at(c);
    });
    if (found && best <= kPickReach) return found;
    if (!along) return std::nullopt;

    // The edge moved in its plate's plane: the point lies in that plane still, beside the edge
    // (not beyond its ends), and the nearest such edge across the sheet is the picked one.
    double best_across = std::numeric_limits<double>::infinity(), best_off = best_across;
    found.reset();
    each_edge(*this, [&](const Candidate& c) {
        if (!runs_along(c, *along)) return;
        const Vec3 ab = c.b - c.a;
        const double l = occt::vec::length(ab);
        const Vec3 e = ab * (1 / l);
        const Vec3 r = point_for(c) - c.a;
        const double off = std::abs(dot(r, c.normal));
        const double at = dot(r, e);
        const double reach = kPickReach + kRounding;
        if (off > reach || at < -reach || at > l + reach) return;
        const double across = std::abs(dot(r, cross(c.normal, e)));
        const bool nearer = across < best_across - kSameMove;
        const bool alike = !nearer && across <= best_across + kSameMove;
        if (nearer || (alike && off < best_off)) {
            best_across = across, best_off = off;
            found = edge_at(c);
        }
    });
    return found;
}

}  // namespace sheet
