// The sheet-metal model: flat plates joined by bends, each plate knowing both where it lies in
// space and where it lies in the flat pattern, so that the 3D sheet body and the unfolded pattern
// are two renderings of one model. One Sheet lives in a replay's context, starts empty and only
// grows; the sheet body is built from all of it after every sheet-metal feature that succeeds.
//
// Frames: the point (u, v) of a plate's top face lies at origin + u·x_dir + v·y_dir; the bottom
// face lies one thickness further along −normal. In the flat pattern (u, v) lies at
// flat_origin + u·flat_x + v·flat_y. Both frames are right-handed; flat placement never mirrors.
#pragma once

#include <array>
#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bridge/profile.h"
#include "bridge/shape.h"
#include "model/report.h"

namespace sheet {

using occt::Vec2;
using occt::Vec3;

// Nothing, or the error text.
using Outcome = std::expected<void, std::string>;

struct Plate {
    std::vector<Vec2> outline;                  // closed polygon in plate coordinates, either orientation
    std::vector<std::vector<occt::Seg>> holes;  // hole loops in plate coordinates, exact curves
    Vec3 origin;                                // of plate coordinates, on the top face
    Vec3 x_dir{1, 0, 0}, y_dir{0, 1, 0};
    Vec3 normal{0, 0, 1};  // of the top face, pointing away from the material
    Vec2 flat_origin;
    Vec2 flat_x{1, 0}, flat_y{0, 1};
    unsigned piece = 0;
    // Not part of the model: how far the edge this flange plate was bent from lay from where it
    // was picked. The plate moved with its edge, so a pick on it is looked for that much further.
    Vec3 moved{};
};

struct Bend {
    // Flat-pattern corners of the bend zone: edge start, edge end, end + allowance, start + allowance.
    std::array<Vec2, 4> zone;
    // Flat-pattern centre line: the edge moved half the allowance outward.
    std::array<Vec2, 2> line;
    double angle = 0;   // degrees, signed as the feature gave it
    double radius = 0;  // inside radius
    unsigned piece = 0;
    bool up = true;  // toward the parent plate's normal side
};

struct PieceSolid {
    unsigned piece = 0;
    occt::Shape solid;
};

// A lofted flange: its solid and its outline, already in flat-pattern coordinates.
struct Loft {
    unsigned piece = 0;
    occt::Shape solid;
    std::vector<Vec2> outline;
};

// Thickness, bend radius and K-factor are the sheet's own, written by its first base plate or
// lofted flange and never changed after; a bend's allowance is |angle in radians| × (radius +
// k_factor × thickness).
struct Sheet {
    std::vector<Plate> plates;            // creation order: the last plate is the newest
    std::vector<Bend> bends;              // creation order
    std::vector<PieceSolid> bend_solids;  // every bend whose angle is not zero
    std::vector<Loft> lofts;
    double thickness = 0;
    double bend_radius = 0;
    double k_factor = 0;
    unsigned next_piece = 0;

    // A new plate as a new piece on the plane; with `reverse` the material lies on the −normal
    // side of the plane and the plate's frame is turned so that every point keeps its place.
    void base(const occt::Plane& plane, std::span<const Vec2> polygon, bool reverse, double thickness,
              double bend_radius, double k_factor);
    // A flange on the plate edge the stored pick names now (find_edge), bent toward the side of
    // the face that edge lies on; a radius that is absent is the sheet's, one below zero or not a
    // number is 0.
    Outcome flange(const Vec3& pick, double angle, double length, std::optional<double> radius,
                   std::optional<Vec3> along = std::nullopt);
    // Where a picked edge lies on the sheet now. Without a direction: the plate edge nearest the
    // point, within 1.0. With the edge's direction as it was picked: only edges along it count,
    // each plate's looked for at the point moved as far as the plate moved with the edge it was
    // bent from; the one the point still lies on (within 1.0), else the one that the line through
    // the point across the sheet meets (an edge moved in its plate's plane: the plate grew or
    // shrank). None when no edge qualifies.
    struct EdgeAt {
        std::size_t plate = 0, edge = 0;
        bool top = true;
        Vec3 moved{};  // from the point to the edge, at right angles to it (zero without a direction)
    };
    std::optional<EdgeAt> find_edge(const Vec3& pick, const std::optional<Vec3>& along) const;
    // A flange on edge `edge` of plate `plate` (both valid): a bend solid (unless the angle is 0),
    // a bend record and a new plate of the edge's width and `length` long.
    Outcome flange_at(std::size_t plate, std::size_t edge, bool up, double angle, double length, double radius);
    // Holes in the plates lying in the plane (on their top or bottom face); loops in plane
    // coordinates. Loops that land on no plate are dropped.
    Outcome cut(const occt::Plane& plane, std::span<const std::vector<occt::Seg>> loops);
    // A lofted flange as a piece of its own: its solid and its outline, already developed. The
    // first piece of an empty sheet sets the sheet's thickness; a later one keeps the sheet's.
    void add_loft(occt::Shape solid, std::vector<Vec2> outline, double thickness);
    // The sheet body: one solid per piece, a compound when there are several.
    occt::Result solid() const;

    // What each piece's body was last built into and from: the plates' hole counts (in list order),
    // the bend solids and lofts it holds. Not part of the model: solid() keeps it so that a sheet
    // grown by appends is built by fusing only what was appended into the piece's last shape.
    struct PieceBuild {
        occt::Shape shape;
        std::vector<std::size_t> holes;
        std::size_t bends = 0, lofts = 0;
    };
    mutable std::vector<std::optional<PieceBuild>> built;

    // The offset of every piece in the flat pattern: one piece stays where its flat frames put it;
    // several are packed in rows 40 apart, tallest first, growing right and downwards from (0, 0).
    std::vector<Vec2> piece_offsets() const;
    // The unfolded part: the cut contour of the united flat faces, read back through the
    // hidden-line projection, and one centre line per bend.
    std::expected<model::FlatPattern, std::string> flat() const;
};

// The top face of a plate with its holes.
occt::Result plate_face(const Plate& plate);

// A loop of segments as a polygon: lines by their start, arcs 12 points, circles and ellipses 48,
// Bezier chains 12 per span and fit-point splines 16 per span, each without its end point (the
// next segment starts there).
std::vector<Vec2> region_polygon(std::span<const occt::Seg> loop);

// The development of rows of corresponding 3D points (one row per rail, all the same length) as
// a closed outline: the triangle strips between neighbouring rows laid flat, the middle strip
// first, the middle row's chord along +x. Fewer than two rows or two points per row give nothing.
std::vector<Vec2> unfold_rows(std::span<const std::vector<Vec3>> rows);

// Twice the signed area of a closed polygon (positive counter-clockwise).
double signed_area2(std::span<const Vec2> poly);

// A rigid motion of the plane, p -> m + p.x·ux + p.y·uy: sketch coordinates of a plane into the
// coordinates of a plate frame (origin, x, y), or plate coordinates into the flat pattern. Curves
// keep their kind; an ellipse turns with the motion (and is reflected with it).
struct PlaneMap {
    Vec2 m, ux, uy;

    PlaneMap(const occt::Plane& plane, const Vec3& origin, const Vec3& x_dir, const Vec3& y_dir);
    PlaneMap(const Vec2& m_, const Vec2& ux_, const Vec2& uy_) : m(m_), ux(ux_), uy(uy_) {}
    Vec2 operator()(const Vec2& p) const { return {m.x + p.x * ux.x + p.y * uy.x, m.y + p.x * ux.y + p.y * uy.y}; }
    occt::Seg operator()(const occt::Seg& s) const;
    std::vector<occt::Seg> loop(std::span<const occt::Seg> loop) const;
};

}  // namespace sheet
