// The operations that grow the sheet-metal model and the building of its body (see sheet.h).
#include "sheet/sheet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "bridge/vec.h"
#include "sheet/messages.h"

namespace sheet {

namespace {

using occt::vec::cross;
using occt::vec::dot;
using occt::vec::normalized;
using occt::vec::operator+;
using occt::vec::operator-;
using occt::vec::operator*;

// Compared against the absolute dot product of unit normals, so a plane facing either way counts;
// 0.9999 allows roughly 0.8 degrees of tilt.
constexpr double kParallel = 0.9999;  // a cut plane this parallel to a plate can lie on it
constexpr double kOnFace = 1e-4;      // and this near its top or bottom face does
constexpr double kShortEdge = 1e-6;   // an edge shorter than this carries no flange
constexpr double kNoTurn = 1e-9;      // a bend this small (radians) is flat: no bend solid

// Wraps the text in std::unexpected, so it converts into any failing std::expected result here.
std::unexpected<std::string> failure(std::string_view text) { return std::unexpected(std::string(text)); }

Vec2 operator+(const Vec2& a, const Vec2& b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator*(const Vec2& a, double s) { return {a.x * s, a.y * s}; }

// The point in space of plate coordinates q, on the plate's top face.
Vec3 on_plate(const Plate& p, const Vec2& q) { return p.origin + p.x_dir * q.x + p.y_dir * q.y; }

// v turned by phi about the unit axis a (Rodrigues).
Vec3 rotated(const Vec3& v, const Vec3& a, double phi) {
    const double c = std::cos(phi), s = std::sin(phi);
    return v * c + cross(a, v) * s + a * (dot(a, v) * (1 - c));
}

// Even-odd rule over every edge of the polygon, the closing one included.
bool inside(std::span<const Vec2> poly, const Vec2& p) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[j];
        // The first test skips horizontal edges, so the division never has b.y equal to a.y; each
        // edge crossing the ray toward +x flips the result.
        if ((p.y < a.y) != (p.y < b.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) in = !in;
    }
    return in;
}

// One line per vertex, from it to the next, with the last line closing back to the first.
std::vector<occt::Seg> closed_lines(std::span<const Vec2> poly) {
    std::vector<occt::Seg> out;
    out.reserve(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i)
        out.push_back({occt::Seg::Line{poly[i], poly[(i + 1) % poly.size()]}});
    return out;
}

// `into` fused with `piece`; the first shape is taken as it is.
Outcome fuse_into(std::optional<occt::Shape>& into, occt::Shape piece) {
    // The first piece needs no fusing. On a failed fuse, `into` keeps the shape it had.
    if (!into) {
        into = std::move(piece);
        return {};
    }
    auto fused = into->fuse(piece);
    if (!fused) return failure(fused.error());
    into = std::move(*fused);
    return {};
}

}  // namespace

void Sheet::base(const occt::Plane& plane, std::span<const Vec2> polygon, bool reverse, double thickness_,
                 double bend_radius_, double k_factor_) {
    // Only the first base plate of an empty sheet sets thickness, radius and K-factor; later calls
    // ignore the passed values and use the sheet's.
    if (plates.empty() && lofts.empty()) {
        thickness = thickness_;
        bend_radius = bend_radius_;
        k_factor = k_factor_;
    }
    const double t = thickness;
    const Vec3 x = normalized(plane.x), n = normalized(plane.normal);
    Plate p;
    p.piece = next_piece++;
    p.outline.assign(polygon.begin(), polygon.end());
    // cross(-n, -x) equals cross(n, x), so one y_dir serves both branches and the reversed frame
    // stays right-handed.
    p.y_dir = cross(n, x);
    if (!reverse) {
        // The plate's top face lies one thickness above the plane, so its bottom face lies on the
        // plane.
        p.origin = plane.origin + n * t;
        p.x_dir = x;
        p.normal = n;
    } else {
        // With x_dir negated, negating every u keeps each outline point in the same place in
        // space.
        for (Vec2& q : p.outline) q.x = -q.x;
        p.origin = plane.origin - n * t;
        p.x_dir = -x;
        p.normal = -n;
    }
    plates.push_back(std::move(p));
}

Outcome Sheet::flange_at(std::size_t plate, std::size_t edge, bool up, double angle, double length, double radius) {
    // Copied: the appends below may move the plate list.
    const Plate parent = plates[plate];
    const std::vector<Vec2>& poly = parent.outline;
    // Edge `edge` runs from its vertex to the next one, wrapping to vertex 0 after the last.
    const Vec2 A = poly[edge], B = poly[(edge + 1) % poly.size()];
    const double L = std::hypot(B.x - A.x, B.y - A.y);
    if (L < kShortEdge) return failure(msg::kEdgeTooShort);
    const Vec2 e{(B.x - A.x) / L, (B.y - A.y) / L};
    // o is the in-plane outward normal of the edge. For the counter-clockwise square edge
    // (0,0)→(1,0), e=(1,0) and o=(0,-1), which points away from the interior.
    const Vec2 o = signed_area2(poly) > 0 ? Vec2{e.y, -e.x} : Vec2{-e.y, e.x};

    const double t = thickness, R = radius;
    const Vec3 N = parent.normal;
    const Vec3 sN = N * (up ? 1.0 : -1.0);
    // The bend pivots on the face that ends up inside it: the top face for an up bend, the bottom
    // face one thickness lower for a down bend.
    const double h = up ? 0 : t;
    const Vec3 P0 = on_plate(parent, A) - N * h;
    const Vec3 P1 = on_plate(parent, B) - N * h;
    const Vec3 O3 = normalized(parent.x_dir * o.x + parent.y_dir * o.y);
    const Vec3 E3 = normalized(P1 - P0);
    // The bend axis runs parallel to the edge. C sits R from the pivot face along the bend side
    // sN, so R is the inside radius.
    const Vec3 axis = normalized(cross(O3, sN));
    const Vec3 C = P0 + sN * R;

    const double phi = angle * std::numbers::pi / 180;
    if (std::abs(phi) > kNoTurn) {
        // The plate's side face along the edge, turned about the bend axis.
        const occt::Plane side{P0, E3, O3};
        const Vec3 side_y = cross(O3, E3);
        auto local = [&](const Vec3& q) { return Vec2{dot(q - P0, E3), dot(q - P0, side_y)}; };
        // The plate's cross-section at the edge: the pivot edge and the same edge moved one
        // thickness into the material, away from sN.
        const Vec2 quad[] = {local(P0), local(P1), local(P1 - sN * t), local(P0 - sN * t)};
        const std::vector<std::vector<occt::Seg>> loops{closed_lines(quad)};
        auto section = occt::face_from_loops(side, loops);
        if (!section) return failure(section.error());
        auto bend = section->revolve(C, axis, phi);
        if (!bend) return failure(bend.error());
        bend_solids.push_back({parent.piece, std::move(*bend)});
    }

    // Swinging P0, N and O3 by phi about the axis through C gives the flange plate's corner and
    // frame. With phi=0 they stay put, so the flange continues the plate flat.
    const Vec3 P0r = C + rotated(P0 - C, axis, phi);
    const Vec3 Nr = rotated(N, axis, phi);
    const Vec3 O3r = rotated(O3, axis, phi);
    // k flips the new x axis when E3 × O3r would point against Nr, keeping the plate frame
    // right-handed; the outline's k·L then still spans the edge.
    const double k = dot(cross(E3, O3r), Nr) < 0 ? -1.0 : 1.0;

    const Vec2 FA = parent.flat_origin + parent.flat_x * A.x + parent.flat_y * A.y;
    const Vec2 fe = parent.flat_x * e.x + parent.flat_y * e.y;
    const Vec2 fo = parent.flat_x * o.x + parent.flat_y * o.y;
    // For example, a 90° bend with R=1, k_factor=0.5 and t=2 gives π/2·(1+1) ≈ 3.14.
    const double allowance = std::abs(phi) * (R + k_factor * t);
    Bend b;
    b.zone = {FA, FA + fe * L, FA + fe * L + fo * allowance, FA + fo * allowance};
    b.line = {FA + fo * (allowance / 2), FA + fe * L + fo * (allowance / 2)};
    b.angle = angle;
    b.radius = R;
    b.piece = parent.piece;
    b.up = up;
    bends.push_back(b);

    Plate p;
    p.outline = {{0, 0}, {k * L, 0}, {k * L, length}, {0, length}};
    // Adding Nr·h undoes the earlier −N·h, so the new origin lies on the flange's top face.
    p.origin = P0r + Nr * h;
    p.x_dir = E3 * k;
    p.y_dir = O3r;
    p.normal = Nr;
    // The flange starts beyond the bend's allowance strip in the flat pattern, so the strip lies
    // between parent and flange.
    p.flat_origin = FA + fo * allowance;
    p.flat_x = fe * k;
    p.flat_y = fo;
    p.piece = parent.piece;
    plates.push_back(std::move(p));
    return {};
}

Outcome Sheet::flange(const Vec3& pick, double angle, double length, std::optional<double> radius,
                      std::optional<Vec3> along) {
    double R = radius.value_or(bend_radius);
    R = R > 0 ? R : 0;  // below zero and not a number alike
    // A sheet holding only lofts has no plate edges to flange from.
    if (plates.empty()) return failure(msg::kNoFaceForFlange);
    const auto at = find_edge(pick, along);
    // A pick that carries its edge's direction was taken on the sheet once: it is lost, not wrong.
    if (!at) return failure(along ? msg::kSheetEdgeLost : msg::kPickSheetEdge);
    if (auto ok = flange_at(at->plate, at->edge, at->top, angle, length, R); !ok) return ok;
    // flange_at appended the new plate last; its offset from the pick is recorded only after it
    // succeeded.
    plates.back().moved = at->moved;
    return {};
}

Outcome Sheet::cut(const occt::Plane& plane, std::span<const std::vector<occt::Seg>> loops) {
    const Vec3 Ns = normalized(plane.normal);
    bool added = false;
    for (Plate& plate : plates) {
        if (plate.outline.empty() || std::abs(dot(plate.normal, Ns)) < kParallel) continue;
        // delta is the plane's offset from the top face along the plate normal: 0 on the top face,
        // −thickness on the bottom. With thickness 2, delta=−2 passes the second test.
        const double delta = dot(plate.normal, plane.origin - plate.origin);
        if (!(std::abs(delta) <= kOnFace || std::abs(thickness + delta) <= kOnFace)) continue;
        const PlaneMap map(plane, plate.origin, plate.x_dir, plate.y_dir);
        for (const auto& loop : loops) {
            std::vector<occt::Seg> mapped = map.loop(loop);
            // A loop counts for a plate when any of its sample points falls inside the outline, so
            // one loop may become a hole in several plates.
            bool lands = false;
            for (const auto& s : mapped) {
                for (const Vec2& q : s.points())
                    if (inside(plate.outline, q)) {
                        lands = true;
                        break;
                    }
                if (lands) break;
            }
            if (!lands) continue;
            plate.holes.push_back(std::move(mapped));
            added = true;
        }
    }
    // The cut fails only when no loop landed on any plate.
    if (!added) return failure(msg::kCutOffSheet);
    return {};
}

occt::Result plate_face(const Plate& plate) {
    std::vector<std::vector<occt::Seg>> loops;
    loops.reserve(1 + plate.holes.size());
    loops.push_back(closed_lines(plate.outline));
    loops.insert(loops.end(), plate.holes.begin(), plate.holes.end());
    // The outline is the first loop and the holes follow, on the plane through the plate's origin
    // with its x_dir and normal.
    return occt::face_from_loops(occt::Plane{plate.origin, plate.x_dir, plate.normal}, loops);
}

void Sheet::add_loft(occt::Shape solid_, std::vector<Vec2> outline, double thickness_) {
    if (plates.empty() && lofts.empty()) thickness = thickness_;
    // Each loft becomes a piece of its own and takes the next piece number.
    lofts.push_back({next_piece++, std::move(solid_), std::move(outline)});
}

occt::Result Sheet::solid() const {
    if (next_piece == 0) return failure(msg::kEmptySheet);
    // One cache slot per piece; built is mutable so this const build can update it.
    built.resize(next_piece);
    std::vector<occt::Shape> pieces;
    for (unsigned piece = 0; piece < next_piece; ++piece) {
        std::vector<const Plate*> own_plates;
        std::vector<std::size_t> holes;
        for (const Plate& plate : plates)
            if (plate.piece == piece) own_plates.push_back(&plate), holes.push_back(plate.holes.size());
        std::vector<const occt::Shape*> own_bends, own_lofts;
        for (const auto& b : bend_solids)
            if (b.piece == piece) own_bends.push_back(&b.solid);
        for (const auto& l : lofts)
            if (l.piece == piece) own_lofts.push_back(&l.solid);

        // Plates, then bends, then lofts, each in list order; a piece that only grew since its last
        // build starts from that shape (a plate that gained holes since builds the piece anew).
        std::optional<occt::Shape> shape;
        std::size_t p0 = 0, b0 = 0, l0 = 0;
        // Reuse holds when the last hole counts are a prefix of the current ones and no bend or
        // loft count shrank. Last {0,1} and now {0,1,0} fuse only the third plate onto the cached
        // shape; now {0,2,0} fails the comparison and rebuilds the piece.
        if (const auto& last = built[piece]; last && last->holes.size() <= holes.size() &&
                                             std::equal(last->holes.begin(), last->holes.end(), holes.begin()) &&
                                             last->bends <= own_bends.size() && last->lofts <= own_lofts.size()) {
            shape = occt::Shape(last->shape);
            p0 = last->holes.size(), b0 = last->bends, l0 = last->lofts;
        }
        for (std::size_t i = p0; i < own_plates.size(); ++i) {
            const Plate& plate = *own_plates[i];
            auto face = plate_face(plate);
            if (!face) return failure(face.error());
            // Extruded from the top face one thickness along −normal, down to the bottom face.
            auto slab = face->prism(plate.normal * -thickness);
            if (!slab) return failure(slab.error());
            if (auto ok = fuse_into(shape, std::move(*slab)); !ok) return failure(ok.error());
        }
        for (std::size_t i = b0; i < own_bends.size(); ++i)
            if (auto ok = fuse_into(shape, occt::Shape(*own_bends[i])); !ok) return failure(ok.error());
        for (std::size_t i = l0; i < own_lofts.size(); ++i)
            if (auto ok = fuse_into(shape, occt::Shape(*own_lofts[i])); !ok) return failure(ok.error());
        // A piece that ends up with nothing gets no cache entry and is left out of the body.
        if (!shape) continue;
        built[piece] = PieceBuild{occt::Shape(*shape), std::move(holes), own_bends.size(), own_lofts.size()};
        pieces.push_back(std::move(*shape));
    }
    if (pieces.empty()) return failure(msg::kEmptySheet);
    // A lone piece is returned as its own shape; several are gathered into one compound.
    if (pieces.size() == 1) return std::move(pieces.front());
    return occt::compound(pieces);
}

}  // namespace sheet
