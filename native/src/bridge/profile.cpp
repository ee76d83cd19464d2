// The sketch plane's helpers, the segment encoding (its only writer) and the profile operations.
#include "bridge/profile.h"

#include "plovex_occt.h"

namespace occt {

// The order origin, x, normal is what the kernel reads back.
std::array<double, 9> Plane::values() const {
    return {origin.x, origin.y, origin.z, x.x, x.y, x.z, normal.x, normal.y, normal.z};
}

// The y axis is normal × x. With the defaults, y = (0, 1, 0) and to3d(2, 3) = (2, 3, 0). A longer
// x or normal scales the result.
Vec3 Plane::to3d(double u, double v) const {
    const Vec3 y{normal.y * x.z - normal.z * x.y, normal.z * x.x - normal.x * x.z, normal.x * x.y - normal.y * x.x};
    return {origin.x + u * x.x + v * y.x, origin.y + u * x.y + v * y.y, origin.z + u * x.z + v * y.z};
}

namespace {

// Merges the lambdas into one visitor for std::visit.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};

void put_points(std::vector<double>& out, std::span<const Vec2> points) {
    for (const Vec2& p : points) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
}

}  // namespace

// Example: a Line from (0,0) to (1,2) appends 0, 4, 0, 0, 1, 2. A Circle appends 2, 3, cx, cy, r.
void Seg::encode(std::vector<double>& out) const {
    // The variant index is the kind code, so reordering the alternatives changes the encoding.
    out.push_back(static_cast<double>(kind.index()));
    std::visit(Overload{
                   [&](const Line& s) {
                       out.insert(out.end(), {4, s.a.x, s.a.y, s.b.x, s.b.y});
                   },
                   [&](const Arc& s) {
                       // The encoding stores a, b, m, while points() returns a, m, b.
                       out.insert(out.end(), {6, s.a.x, s.a.y, s.b.x, s.b.y, s.m.x, s.m.y});
                   },
                   [&](const Circle& s) {
                       out.insert(out.end(), {3, s.c.x, s.c.y, s.r});
                   },
                   [&](const Ellipse& s) {
                       out.insert(out.end(), {5, s.c.x, s.c.y, s.r, s.r2, s.rot});
                   },
                   [&](const Spline& s) {
                       // The count is of doubles, two per point: 3 fit points give 6.
                       out.push_back(2.0 * static_cast<double>(s.points.size()));
                       put_points(out, s.points);
                   },
                   [&](const Bezier& s) {
                       out.push_back(2.0 * static_cast<double>(s.poles.size()));
                       put_points(out, s.poles);
                   },
               },
               kind);
}

std::vector<Vec2> Seg::points() const {
    return std::visit(Overload{
                          [](const Line& s) {
                              return std::vector<Vec2>{s.a, s.b};
                          },
                          [](const Arc& s) {
                              return std::vector<Vec2>{s.a, s.m, s.b};
                          },
                          [](const Circle& s) { return std::vector<Vec2>{s.c}; },
                          [](const Ellipse& s) { return std::vector<Vec2>{s.c}; },
                          [](const Spline& s) { return s.points; },
                          [](const Bezier& s) { return s.poles; },
                      },
                      kind);
}

// The kernel gets the segment count separately and walks `encoded` by each segment's value count.
Result wire_from_segs(const Plane& plane, std::span<const Seg> segs) {
    std::vector<double> encoded;
    for (const Seg& s : segs) s.encode(encoded);
    const auto p = plane.values();
    return wrap(px_wire_from_segs(p.data(), static_cast<int>(segs.size()), encoded.data()));
}

// `encoded` is all loops back to back; `counts` tells the kernel how many segments belong to each
// loop.
Result face_from_loops(const Plane& plane, std::span<const std::vector<Seg>> loops) {
    std::vector<double> encoded;
    std::vector<int> counts;
    counts.reserve(loops.size());
    for (const auto& loop : loops) {
        counts.push_back(static_cast<int>(loop.size()));
        for (const Seg& s : loop) s.encode(encoded);
    }
    const auto p = plane.values();
    return wrap(px_face_from_loops(p.data(), static_cast<int>(counts.size()), counts.data(), encoded.data()));
}

// Three doubles per point, count passed as int.
Result polyline3d(std::span<const Vec3> points) {
    std::vector<double> flat;
    flat.reserve(points.size() * 3);
    for (const Vec3& p : points) flat.insert(flat.end(), {p.x, p.y, p.z});
    return wrap(px_polyline3d(static_cast<int>(points.size()), flat.data()));
}

}  // namespace occt
