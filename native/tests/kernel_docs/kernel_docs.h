// Builders of kernel documents (the JSON the workbench hands the service) for tests, benchmarks
// and fuzz targets: numbers, points and planes; region-loop entries and solved curves; regions,
// sketches, features and meshes; the document. Each builder answers compact JSON text in the form
// the workbench writes it (no blanks, shortest round-trip numbers), so that pieces nest by
// concatenation. `fields` arguments are object members without braces.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kdoc {

using P2 = std::array<double, 2>;
using P3 = std::array<double, 3>;

// ---- Values ----
std::string num(double v);  // the shortest text that reads back as v
std::string p2(const P2& p);
std::string p3(const P3& p);
std::string quoted(std::string_view text);  // text without quotes or backslashes
// "a,b,c" and "[a,b,c]" of values already written.
std::string join(const std::vector<std::string>& items);
std::string list(const std::vector<std::string>& items);

// A sketch plane: origin, x direction, normal (taken as given: degenerate planes are allowed).
struct Plane {
    P3 origin{0, 0, 0};
    P3 x{1, 0, 0};
    P3 normal{0, 0, 1};
};
inline const Plane kXY{};
inline const Plane kXZ{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};  // sketch y runs along -z
inline const Plane kYZ{{0, 0, 0}, {0, 0, -1}, {1, 0, 0}};
std::string plane(const Plane& p);

// ---- Region-loop entries (what a region's loops hold) ----
std::string seg_line(const P2& a, const P2& b);
std::string seg_arc(const P2& a, const P2& b, const P2& m);  // from a to b through m
std::string seg_circle(const P2& c, double r);
std::string seg_ellipse(const P2& c, double r, double r2, double rot);
// The four lines of an axis-aligned rectangle, counter-clockwise from (x0, y0).
std::vector<std::string> rect_loop(double x0, double y0, double x1, double y1);

// ---- Solved curves (a sketch's geom) ----
std::string line(const std::string& id, const P2& a, const P2& b, bool construction = false);
// Counter-clockwise about c from a to b; the radius is written when given (r > 0).
std::string arc(const std::string& id, const P2& c, const P2& a, const P2& b, double r = 0);
std::string circle(const std::string& id, const P2& c, double r);
std::string ellipse(const std::string& id, const P2& c, double r, double r2);
// Fit points, and the poles when given.
std::string spline(const std::string& id, const std::vector<P2>& points, const std::vector<P2>& poles = {});
std::string point(const std::string& id, const P2& a);

// ---- Regions, sketches, features, meshes, documents ----
// A region: its outline loop, then its holes; with the fields the workbench adds, which the
// service reads past.
std::string region(const std::vector<std::vector<std::string>>& loops, double area = 0, bool island = false);
// A sketch feature: its plane, curves and regions; `extra` adds fields (e.g. an attach). The
// fields alone, for a sketch whose feature is written by the caller.
std::string sketch_fields(const Plane& pl, const std::vector<std::string>& geom,
                          const std::vector<std::string>& regions, const std::string& extra = "");
std::string sketch(const std::string& id, const Plane& pl, const std::vector<std::string>& geom,
                   const std::vector<std::string>& regions, const std::string& extra = "");
// A sketch holding one rectangle (curves r1..r4 and one region).
std::string rect_sketch(const std::string& id, double x0, double y0, double x1, double y1, const Plane& pl = kXY,
                        const std::string& extra = "");
// A sketch holding one circle (curve c1 and one region).
std::string circle_sketch(const std::string& id, const P2& c, double r, const Plane& pl = kXY);
// Any feature: {"id", "name" ("<type> <id>"), "type", "suppressed", fields...}.
std::string feature(const std::string& id, const std::string& type, const std::string& fields, bool suppressed = false);
// An extrusion of every region of the sketch, one-sided and new unless `more` says otherwise;
// fields given in `more` stand instead of those defaults.
std::string extrude(const std::string& id, const std::string& sk, double distance, const std::string& more = "");
// A mesh body's data: float32 positions (x, y, z per vertex) and triangle indices.
std::string mesh(const std::string& id, std::span<const float> positions, std::span<const std::uint32_t> indices);
std::string doc(const std::vector<std::string>& features, const std::vector<std::string>& meshes = {});

// Mesh arrays as a mesh body holds them.
struct MeshArrays {
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
};
// The axis-aligned cube with its low corner at `low` and that edge length: 8 vertices and 12
// triangles wound outward (counter-clockwise seen from outside).
MeshArrays cube_mesh(const P3& low, double size);

}  // namespace kdoc
