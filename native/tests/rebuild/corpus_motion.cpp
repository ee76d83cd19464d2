// Moving kernel documents by rigid motions (see corpus_motion.h).
#include "corpus_motion.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <variant>

namespace rt {

namespace {

using model::Vec2;
using model::Vec3;
namespace k = model::kinds;

constexpr double pi = std::numbers::pi;

// Builds the row-major matrix of a turn by degrees about axis, which is scaled to unit length
// first so any nonzero length gives the same turn; for axis {0,0,1} and 90°, c = 0, s = 1 and q =
// 1 give rows {0,-1,0}, {1,0,0}, {0,0,1}, taking x onto y, and mirror stays false since a turn
// keeps det R = 1.
Motion rotation_about(const char* name, Vec3 axis, double degrees, Vec3 t) {
    const double l = std::hypot(axis[0], axis[1], axis[2]);
    const double x = axis[0] / l, y = axis[1] / l, z = axis[2] / l;
    const double c = std::cos(degrees * pi / 180), s = std::sin(degrees * pi / 180), q = 1 - c;
    return {name,
            {c + q * x * x, q * x * y - s * z, q * x * z + s * y, q * x * y + s * z, c + q * y * y, q * y * z - s * x,
             q * x * z - s * y, q * y * z + s * x, c + q * z * z},
            t,
            false};
}

// Sketch contents mirrored in their own x axis: with the plane's vectors mirrored too, every
// sketch point lands on the mirror image of where it was.
void flip(std::optional<Vec2>& p) {
    // Only a present point is flipped; an absent one stays absent.
    if (p) (*p)[1] = -(*p)[1];
}
void flip(std::optional<std::vector<Vec2>>& list) {
    if (list)
        for (auto& p : *list) p[1] = -p[1];
}
// Serves both sketch geometry and region segments, so Curve must carry the optional fields a, b,
// c, pts, poles and rot; rot is negated because a mirror reverses the sense of a turn.
template <class Curve>
void flip_curve(Curve& c) {
    flip(c.a), flip(c.b), flip(c.c), flip(c.pts), flip(c.poles);
    if (c.rot) c.rot = -*c.rot;
}

// The origin moves as a point and xDir and normal as directions; under a mirror the in-plane y
// axis implied by normal and xDir comes out reversed, which the y flips below undo.
void move_sketch(k::Sketch& s, const Motion& m) {
    s.plane = {moved_point(m, s.plane.origin), moved_dir(m, s.plane.xDir), moved_dir(m, s.plane.normal)};
    if (s.attach) s.attach->point = moved_point(m, s.attach->point), s.attach->normal = moved_dir(m, s.attach->normal);
    // Translations and turns keep the plane's handedness, so sketch coordinates stay as stored.
    if (!m.mirror) return;
    for (auto& g : s.geom) {
        flip_curve(g);
        // An arc runs counter-clockwise from a to b; mirrored, from b to a.
        if (g.k == "arc") std::swap(g.a, g.b);
    }
    // Region loops hold their own copies of the segments, so they are flipped as well, together
    // with each segment's m point.
    for (auto& r : s.regions)
        for (auto& loop : r.loops)
            for (auto& seg : loop) flip_curve(seg), flip(seg.m);
}

// A picked reference keeps its point p and, when given, its direction d.
void move_refs(std::vector<model::SubRef>& refs, const Motion& m) {
    for (auto& r : refs) {
        r.p = moved_point(m, r.p);
        if (r.d) r.d = moved_dir(m, *r.d);
    }
}

// A missing source, or a missing point or direction in it, is left as it is.
void move_src(std::optional<model::GeoSrc>& src, const Motion& m) {
    if (!src) return;
    if (src->p) src->p = moved_point(m, *src->p);
    if (src->d) src->d = moved_dir(m, *src->d);
}

// A rotation axis turns the other way round in a mirror image: the axis of the mirrored turn is
// the mirror image of the axis, reversed.
Vec3 moved_axis(const Motion& m, const Vec3& a) {
    // Example: mirrored in the xy plane (R = diag 1, 1, -1), axis {0,0,1} maps to {0,0,-1} and is
    // reversed back to {0,0,1}, since points still turn from x towards y.
    const Vec3 v = moved_dir(m, a);
    return m.mirror ? Vec3{-v[0], -v[1], -v[2]} : v;
}

// Merges the lambdas into one callable so std::visit picks the one matching the feature's kind.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};

}  // namespace

// Applies R alone, with no translation, so directions and normals keep their length under a rigid
// R.
Vec3 moved_dir(const Motion& m, const Vec3& v) {
    return {m.r[0] * v[0] + m.r[1] * v[1] + m.r[2] * v[2], m.r[3] * v[0] + m.r[4] * v[1] + m.r[5] * v[2],
            m.r[6] * v[0] + m.r[7] * v[1] + m.r[8] * v[2]};
}

// Example: the "translated" motion takes {1,2,3} to {14,-5,24}.
Vec3 moved_point(const Motion& m, const Vec3& p) {
    const Vec3 q = moved_dir(m, p);
    return {q[0] + m.t[0], q[1] + m.t[1], q[2] + m.t[2]};
}

// Kinds with no handler fall to the final catch-all and stay as stored.
void move(model::Document& doc, const Motion& m) {
    auto point = [&](Vec3& p) { p = moved_point(m, p); };
    auto dir = [&](Vec3& v) { v = moved_dir(m, v); };
    for (auto& f : doc.features) {
        std::visit(Overload{
                       [&](k::Sketch& s) { move_sketch(s, m); },
                       [&](k::Sketch3d& s) {
                           for (auto& p : s.points) point(p);
                       },
                       [&](k::Fillet& x) { move_refs(x.edges, m); },
                       [&](k::Chamfer& x) { move_refs(x.edges, m); },
                       [&](k::Shell& x) { move_refs(x.faces, m); },
                       [&](k::DeleteFace& x) { move_refs(x.faces, m); },
                       [&](k::Thicken& x) { move_refs(x.faces, m); },
                       [&](k::Draft& x) {
                           move_refs(x.faces, m);
                           dir(x.pull), point(x.fixedOrigin), dir(x.fixedNormal);
                       },
                       [&](k::Thread& x) { point(x.origin), dir(x.axis); },
                       [&](k::Split& x) { point(x.origin), dir(x.normal); },
                       [&](k::MoveBody& x) {
                           // The translation is a direction, so t is not added to it; the rotation
                           // origin is a point.
                           dir(x.translate), point(x.rotateOrigin);
                           x.rotateAxis = moved_axis(m, x.rotateAxis);
                       },
                       [&](k::Hole& x) {
                           for (auto& p : x.positions) point(p);
                           dir(x.normal);
                       },
                       [&](k::Mirror& x) { point(x.origin), dir(x.normal); },
                       [&](k::PatternRect& x) {
                           // Pattern directions have no origin, so only R applies.
                           dir(x.dir1);
                           if (x.dir2) dir(*x.dir2);
                       },
                       [&](k::PatternCirc& x) {
                           point(x.origin);
                           // Reversed under a mirror so the copies run the mirrored way round.
                           x.axis = moved_axis(m, x.axis);
                       },
                       [&](k::SmFlange& x) { point(x.edge.p); },
                       // A contour's material lies on the side of sketch normal × line direction,
                       // which a mirror turns round: its mirror image is the flipped contour.
                       [&](k::SmContour& x) { x.flip = x.flip != m.mirror; },
                       [&](k::WorkPlane& x) { move_src(x.baseSrc, m), move_src(x.axisSrc, m); },
                       [&](k::WorkAxis& x) {
                           for (auto& r : x.refs) move_src(r.src, m);
                       },
                       [](auto&) {},
                   },
                   static_cast<model::KindVariant&>(f.kind));
    }
    // Mesh corners move as floats, as the workbench would send a moved mesh.
    for (auto& mesh : doc.meshes)
        for (std::size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
            // Works in double and stores back as float; a trailing partial triple of positions is
            // skipped by the i + 2 bound.
            const Vec3 p = moved_point(m, {mesh.positions[i], mesh.positions[i + 1], mesh.positions[i + 2]});
            for (int c = 0; c < 3; ++c) mesh.positions[i + c] = static_cast<float>(p[c]);
        }
}

// Built once on first call; both mirrors have det R = -1 and are flagged so.
const std::vector<Motion>& motions() {
    static const std::vector<Motion> all = {
        {"as stored", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, false},
        {"translated", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {13, -7, 21}, false},
        rotation_about("rotated", {1, 2, 3}, 37, {5, 0, -2}),
        {"mirrored", {1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 0, 4}, true},
        {"mirrored diagonally", {0, 1, 0, 1, 0, 0, 0, 0, 1}, {-3, 0, 0}, true},
    };
    return all;
}

}  // namespace rt
