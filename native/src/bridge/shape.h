// The service's side of the kernel: occt::Shape owns one kernel shape id, and every bridge
// operation calls one px_ function and answers a new Shape or the kernel's error text (a Result);
// a query answers its value or that text. The shape an operation is called on is never changed.
// Operations are declared here by area and defined in that area's source file. Nothing outside the
// bridge includes the kernel's C header: the service reaches the kernel only through here.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace occt {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

class Shape;
struct Plane;         // profile.h
struct ViewPolyline;  // hlr.h

// A value, or the error text of occt::last_error read right after the failing call.
template <class T>
using Expected = std::expected<T, std::string>;
// A new shape, or that error text.
using Result = Expected<Shape>;

// Volume (mm³), area (mm²) and centre of mass.
struct MassProps {
    double volume = 0, area = 0;
    Vec3 centre;
};

// An axis-aligned box, tight around the shape's geometry.
struct Box {
    Vec3 min, max;
};

// Two hashes of a shape's geometry; equal geometry gives equal values.
using Fingerprint = std::array<std::uint64_t, 2>;

// What a reference names: an edge, a face or a vertex of the shape.
enum class RefKind : std::uint8_t { edge = 0, face = 1, vertex = 2 };

// What a pick's stored direction is: the element's own (a line's direction, a circle's or a
// cylinder's axis, a plane's outward normal), or the outward normal of a face at the point.
enum class PickDirection : std::uint8_t { own = 0, face_normal = 1 };

// The reference geometry record of the nearest element: its type (0 other, 1 line, 2 circle,
// 3 plane, 4 axis, 5 vertex), a point, a direction, a radius, and an edge's start and end.
using RefRecord = std::array<double, 14>;

// Boolean operation codes of Shape::boolean.
enum : std::uint8_t { kUnion = 0, kCut = 1, kIntersect = 2 };

class Shape {
public:
    // Holds no shape (id 0): every operation on it fails with "invalid shape handle".
    Shape() = default;
    // Takes ownership of a registered id (it is freed when the handle goes).
    static Shape adopt(int id) { return Shape(id); }

    // A copy owns a second id for the same shape (px_copy, taken without a test: the copy of a
    // handle whose id is not registered holds 0).
    Shape(const Shape& other);
    Shape& operator=(const Shape& other);
    Shape(Shape&& other) noexcept;
    Shape& operator=(Shape&& other) noexcept;
    ~Shape();

    int id() const { return id_; }

    // ---- Measuring (measure.cpp) ----
    Expected<MassProps> mass_props() const;
    Expected<Box> bbox() const;
    Expected<int> solid_count() const;
    Expected<int> face_count() const;
    // The solid at that place among this shape's solids (exploration order).
    Result solid_at(int index) const;
    // Two hashes of the geometry (not of any triangulation): what caches of derived results key on.
    Expected<Fingerprint> fingerprint() const;
    // The minimum distance between the two shapes.
    Expected<double> distance(const Shape& other) const;

    // ---- Reference queries (refs.cpp) ----
    // Where a reference stored at `point` lies on this shape now, looked for among the faces
    // (RefKind::face) or the edges (edge and vertex references): the point itself while one passes
    // within 0.5 mm of it, else the nearest point within the radius on one that keeps the direction
    // (a zero direction keeps any); none when nothing is that near.
    Expected<std::optional<Vec3>> snap_ref(RefKind kind, const Vec3& point, const Vec3& direction, double radius) const;
    // The record of the element of that kind nearest the point; none when the shape has none.
    Expected<std::optional<RefRecord>> ref_geom(RefKind kind, const Vec3& point) const;
    // The point nearest `point` on the planar faces whose outward normal is `normal`; none when no
    // face faces that way.
    Expected<std::optional<Vec3>> find_plane_face(const Vec3& point, const Vec3& normal) const;
    // A point inside the element a pick stored as `point` and `direction` names on this shape now
    // (refind.cpp in the kernel); none when no element can soundly be that one.
    Expected<std::optional<Vec3>> find_pick(RefKind kind, const Vec3& point, const Vec3& direction, PickDirection sense,
                                            double radius) const;
    // The same for many picks on this shape at once (one direction per point), the search made
    // ready once for all of them: per pick in order what find_pick answers, up to and including the
    // first whose search failed (its error text); the picks after it are left out.
    std::vector<Expected<std::optional<Vec3>>> find_picks(RefKind kind, std::span<const Vec3> points,
                                                          std::span<const Vec3> directions, PickDirection sense,
                                                          double radius) const;

    // ---- Solids (solids.cpp) ----
    Result prism(const Vec3& vector) const;
    // A drafted prism of a planar face; the angle in degrees, strictly within (-90, 90). A profile
    // the draft does not fit fails with the text "kernel error".
    Result prism_taper(const Vec3& vector, double degrees) const;
    // Angle in radians.
    Result revolve(const Vec3& axis_origin, const Vec3& axis_direction, double angle) const;
    // kUnion, kCut (this minus other) or kIntersect; the kernel takes any other code as intersect.
    Result boolean(const Shape& other, std::uint8_t op) const;
    Result fuse(const Shape& other) const;
    // This shape fused with (kUnion) or cut by (kCut) all the tools in one Boolean, as with their
    // union, which is never made; the tools may overlap one another. An empty list fails.
    Result boolean_all(std::span<const Shape> tools, std::uint8_t op) const;

    // ---- Dressing, shell, thicken and offset, split, transform, sweeps, coils, ribs
    // (dressup.cpp, modify.cpp, sweep.cpp) ----
    // Reference points name edges (fillet, chamfer) or faces (the others) of this shape: each the
    // nearest within 0.5 mm, or the call fails with "referenced edge (face) no longer exists".
    Result fillet(std::span<const Vec3> points, double radius) const;
    Result chamfer(std::span<const Vec3> points, double distance) const;
    // Angle in radians, measured against the pull direction about the neutral plane.
    Result draft(std::span<const Vec3> points, const Vec3& pull, const Vec3& plane_point, const Vec3& plane_normal,
                 double angle) const;
    Result delete_faces(std::span<const Vec3> points) const;
    // Hollowed to the wall thickness, the faces the points name opened.
    Result shell(std::span<const Vec3> points, double thickness) const;
    Result thicken(double thickness) const;
    // The named face made a slab; thicken_face turns a result of negative volume inside out,
    // thicken_face_raw keeps the builder's orientation.
    Result thicken_face(const Vec3& point, double thickness) const;
    Result thicken_face_raw(const Vec3& point, double thickness) const;
    Result offset_body(double distance) const;
    // The part on the side of the plane the normal points into.
    Result halfspace(const Vec3& point, const Vec3& normal) const;
    // The placement matrix: 3x4 row-major, its linear part a rotation (possibly with a mirror).
    Result transform(std::span<const double, 12> matrix) const;
    // The same placement sharing this shape's topology (no copy) where the matrix is an exact
    // rigid motion; a moved copy, as transform, otherwise. For placing many occurrences of a part.
    Result placed(std::span<const double, 12> matrix) const;
    Result translate(const Vec3& vector) const;
    // This shape is the path wire; bore_radius 0 makes a rod.
    Result pipe(bool round, double outer_radius, double bore_radius) const;
    // This shape is the profile: a face or closed wire (sweep), an open wire (sweep_shell).
    Result sweep(const Shape& path) const;
    Result sweep_shell(const Shape& path) const;
    // This shape is the profile, swept along a helix about the axis.
    Result coil(const Vec3& axis_origin, const Vec3& axis_direction, bool right_handed, double pitch,
                double turns) const;
    // This shape is the body; external: a shaft of that radius, otherwise a hole.
    Result thread(const Vec3& axis_origin, const Vec3& axis_direction, bool external, double radius, double pitch,
                  double length) const;
    // This shape is the body; the line is an open wire in the plane.
    Result rib(const Shape& line, const Plane& plane, double thickness) const;

    // ---- Drawing views (hlr.cpp) ----
    // The shape seen along `dir` (pointing at the viewer) with hidden lines removed, as polylines in
    // the view plane (x along `x` made perpendicular to `dir`), curves sampled to the chord
    // deflection (mm).
    Expected<std::vector<ViewPolyline>> hlr(const Vec3& dir, const Vec3& x, double deflection) const;
    // The part of the shape lying in the plane through `origin` with that normal.
    Result section_face(const Vec3& origin, const Vec3& normal) const;

    // ---- Data exchange (exchange.cpp) ----
    // The shape meshed at the linear deflection (mm) and written as binary STL; nothing or the
    // kernel's error text.
    std::expected<void, std::string> export_stl(const std::string& path, double deflection) const;

private:
    explicit Shape(int id) : id_(id) {}
    void release() noexcept;

    int id_ = 0;
};

// The bridge call pattern's last step: a non-zero id becomes an owned Shape, 0 the error text.
Result wrap(int id);

// ---- Solids (solids.cpp) ----
// Every Boolean drops the sliver solids of its result (specks far below the size of the body it
// worked on) and counts them on its thread. take_dropped_slivers answers the count since it was
// last taken and starts again from zero; add_dropped_slivers gives a count back (the trial of a
// result that was kept after all).
int take_dropped_slivers();
void add_dropped_slivers(int n);
Result loft(std::span<const Shape> sections, bool solid, bool ruled);

// ---- Primitives (primitives.cpp) ----
Result cylinder(const Vec3& base, const Vec3& axis, double radius, double height);
// A cone (or frustum) from the base circle of radius r1 to the top circle of radius r2.
Result cone(const Vec3& base, const Vec3& axis, double r1, double r2, double height);

// ---- Sewing and compounds (modify.cpp) ----
// Sews the shapes; closed shells become solids. One piece is answered as itself, several as a
// compound.
Result sew(std::span<const Shape> shapes, double tolerance);
Result compound(std::span<const Shape> shapes);

// ---- Mesh to solid (mesh_solid.cpp) ----
// A closed triangle mesh (x, y, z per vertex, three vertex indices per triangle) sewn into solids:
// one closed piece answers a solid, several a compound of solids. Lists that are not whole
// triples, indices past the vertices and coordinates that are not finite are refused.
Result mesh_to_solid(std::span<const float> positions, std::span<const std::uint32_t> indices);

// ---- Form bodies (form.cpp) ----
// One B-spline net of nu x nv bicubic Bezier cells: (3nu+1)·(3nv+1) poles u-major, and 2·(nu+nv)
// border flags (1 where the span lies on a sharp cage edge).
struct BsplineGrid {
    int nu = 0, nv = 0;
    std::vector<Vec3> poles;
    std::vector<std::uint8_t> flags;
};
// The nets made B-spline faces, recorded as form surfaces and sewn at the tolerance (mm): a solid
// for a closed cage, a shell or a single face for an open one.
Result bspline_grids(std::span<const BsplineGrid> grids, double tolerance);

}  // namespace occt
