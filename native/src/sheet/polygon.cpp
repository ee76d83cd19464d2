// Loops of profile segments as polygons, and profile segments carried from a sketch plane into a
// plate's own coordinates (see sheet.h).
#include <cmath>
#include <numbers>
#include <variant>

#include "bridge/curve_points.h"
#include "bridge/vec.h"
#include "sheet/sheet.h"

namespace sheet {

namespace {

constexpr double two_pi = 2 * std::numbers::pi;
constexpr int kArcPoints = 12;             // per arc, its end left to the next segment
constexpr int kRoundPoints = 48;           // per circle or ellipse
constexpr std::size_t kBezierPoints = 12;  // per cubic span

// Merges the call operators of every lambda passed in, so one std::visit can take one lambda per
// segment kind.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};

// Finds the circle through the start a, the middle point m and the end b, then samples kArcPoints
// angles from a toward b, going the way that passes m; b itself is not emitted.
void arc_points(const occt::Seg::Arc& arc, std::vector<Vec2>& out) {
    const Vec2 a = arc.a, b = arc.b, m = arc.m;
    // d is zero exactly when a, m and b are collinear; no circle passes through them then, so only
    // the start is kept and the arc reads as a chord to the next segment's start.
    const double d = 2 * (a.x * (m.y - b.y) + m.x * (b.y - a.y) + b.x * (a.y - m.y));
    if (std::abs(d) < 1e-12) {
        out.push_back(a);
        return;
    }
    // c is the point equally far from a, m and b. For example, a=(1,0), m=(0,1), b=(-1,0) give
    // d=4, aa=mm=bb=1, c=(0,0) and r=1.
    const double aa = a.x * a.x + a.y * a.y, mm = m.x * m.x + m.y * m.y, bb = b.x * b.x + b.y * b.y;
    const Vec2 c{(aa * (m.y - b.y) + mm * (b.y - a.y) + bb * (a.y - m.y)) / d,
                 (aa * (b.x - m.x) + mm * (a.x - b.x) + bb * (m.x - a.x)) / d};
    const double r = std::hypot(a.x - c.x, a.y - c.y);
    const double ta = std::atan2(a.y - c.y, a.x - c.x);
    const double tm = std::atan2(m.y - c.y, m.x - c.x);
    double tb = std::atan2(b.y - c.y, b.x - c.x);
    // Maps any angle into [0, 2π), so offsets from ta can be compared whatever branch atan2
    // returned.
    auto reduced = [](double v) {
        v = std::fmod(v, two_pi);
        return v < 0 ? v + two_pi : v;
    };
    // If m's counter-clockwise offset from a is smaller than b's, the arc runs counter-clockwise
    // and tb is raised above ta; otherwise tb is lowered below it. With ta=0, tm=π/2, tb=π, tb
    // stays π. With m at (0,-1) instead, tm reduces to 3π/2, so tb becomes -π.
    if (reduced(tm - ta) < reduced(tb - ta)) {
        while (tb <= ta) tb += two_pi;
    } else {
        while (tb >= ta) tb -= two_pi;
    }
    // k stops one short of kArcPoints, so the sample at tb is left to the following segment.
    for (int k = 0; k < kArcPoints; ++k) {
        const double t = ta + k * (tb - ta) / kArcPoints;
        out.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
}

}  // namespace

// Appends each segment's samples in loop order. Lines give only their start, trusting the next
// segment to begin where they end. Circles and ellipses are closed on their own and emit a full
// ring.
std::vector<Vec2> region_polygon(std::span<const occt::Seg> loop) {
    std::vector<Vec2> out;
    for (const occt::Seg& seg : loop) {
        std::visit(Overload{
                       [&](const occt::Seg::Line& s) { out.push_back(s.a); },
                       [&](const occt::Seg::Arc& s) { arc_points(s, out); },
                       [&](const occt::Seg::Circle& s) {
                           for (int i = 0; i < kRoundPoints; ++i) {
                               const double t = two_pi * i / kRoundPoints;
                               out.push_back({s.c.x + s.r * std::cos(t), s.c.y + s.r * std::sin(t)});
                           }
                       },
                       // Sampled along the curve: its centre alone would be no outline at all.
                       [&](const occt::Seg::Ellipse& s) {
                           const double cr = std::cos(s.rot), sr = std::sin(s.rot);
                           for (int i = 0; i < kRoundPoints; ++i) {
                               const double t = two_pi * i / kRoundPoints;
                               const double u = s.r * std::cos(t), v = s.r2 * std::sin(t);
                               out.push_back({s.c.x + u * cr - v * sr, s.c.y + u * sr + v * cr});
                           }
                       },
                       [&](const occt::Seg::Bezier& s) {
                           const auto pts = occt::bezier_points(s.poles, kBezierPoints);
                           // The last Bezier sample is dropped, because it is the next segment's
                           // start; a lone sample is kept.
                           out.insert(out.end(), pts.begin(), pts.end() - (pts.size() > 1 ? 1 : 0));
                       },
                       // Through its fit points along a smooth curve, not the bare fit points.
                       [&](const occt::Seg::Spline& s) {
                           // A spline with no fit points adds nothing to the polygon.
                           if (s.points.empty()) return;
                           const auto pts = occt::natural_spline(s.points);
                           out.insert(out.end(), pts.begin(), pts.end() - (pts.size() > 1 ? 1 : 0));
                       },
                   },
                   seg.kind);
    }
    return out;
}

// Expresses the sketch plane's origin and axes in the plate frame by projecting them onto x_dir
// and y_dir, so a sketch point p lands at m + p.x·ux + p.y·uy.
PlaneMap::PlaneMap(const occt::Plane& plane, const Vec3& origin, const Vec3& x_dir, const Vec3& y_dir) {
    using occt::vec::dot;
    using occt::vec::operator-;
    const Vec3 xs = occt::vec::normalized(plane.x), ns = occt::vec::normalized(plane.normal);
    // The sketch y axis is built from the normalised normal and x, so the sketch frame is
    // right-handed even when plane.x or plane.normal are not unit length.
    const Vec3 ys = occt::vec::cross(ns, xs);
    const Vec3 d = plane.origin - origin;
    m = {dot(d, x_dir), dot(d, y_dir)};
    ux = {dot(xs, x_dir), dot(xs, y_dir)};
    uy = {dot(ys, x_dir), dot(ys, y_dir)};
}

occt::Seg PlaneMap::operator()(const occt::Seg& seg) const {
    const auto& map = *this;
    // theta is the direction the sketch x axis takes in the target frame; an ellipse's rotation is
    // offset by it.
    const double theta = std::atan2(ux.y, ux.x);
    // Seen through a mirror an ellipse's axis turns the other way round.
    const bool mirrored = ux.x * uy.y - ux.y * uy.x < 0;
    return std::visit(Overload{
                          [&](const occt::Seg::Line& s) {
                              return occt::Seg{occt::Seg::Line{map(s.a), map(s.b)}};
                          },
                          [&](const occt::Seg::Arc& s) {
                              return occt::Seg{occt::Seg::Arc{map(s.a), map(s.b), map(s.m)}};
                          },
                          [&](const occt::Seg::Circle& s) {
                              // The motion keeps lengths, so a circle's radius passes through
                              // unchanged, and likewise an ellipse's two radii.
                              return occt::Seg{occt::Seg::Circle{map(s.c), s.r}};
                          },
                          [&](const occt::Seg::Ellipse& s) {
                              // For example, theta=π/2 and s.rot=0.3 give 1.87, but 1.27 when the
                              // map is mirrored.
                              const double rot = mirrored ? theta - s.rot : theta + s.rot;
                              return occt::Seg{occt::Seg::Ellipse{map(s.c), s.r, s.r2, rot}};
                          },
                          [&](const occt::Seg::Spline& s) {
                              occt::Seg::Spline out;
                              for (const Vec2& p : s.points) out.points.push_back(map(p));
                              return occt::Seg{std::move(out)};
                          },
                          [&](const occt::Seg::Bezier& s) {
                              occt::Seg::Bezier out;
                              for (const Vec2& p : s.poles) out.poles.push_back(map(p));
                              return occt::Seg{std::move(out)};
                          },
                      },
                      seg.kind);
}

std::vector<occt::Seg> PlaneMap::loop(std::span<const occt::Seg> loop) const {
    std::vector<occt::Seg> out;
    out.reserve(loop.size());
    for (const auto& s : loop) out.push_back((*this)(s));
    return out;
}

// Shoelace sum over every edge, the closing one included. The square (0,0),(1,0),(1,1),(0,1) gives
// terms 0, 1, 1, 0, so the result is 2. An empty polygon gives 0.
double signed_area2(std::span<const Vec2> poly) {
    double a = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2& p = poly[i];
        const Vec2& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

}  // namespace sheet
