// The service's side of the kernel: occt::Shape owns one kernel shape id, and every bridge
// operation calls one px_ function and answers a new Shape or the kernel's error text (a Result).
// The shape an operation is called on is never changed. Operations are declared here by area and
// defined in that area's source file; queries that make no shape are called as px_ functions.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace occt {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

class Shape;

// A new shape, or the error text of occt::last_error read right after the failing call.
using Result = std::expected<Shape, std::string>;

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

    // ---- Solids (solids.cpp) ----
    Result prism(const Vec3& vector) const;
    // Angle in radians.
    Result revolve(const Vec3& axis_origin, const Vec3& axis_direction, double angle) const;
    // kUnion, kCut (this minus other) or kIntersect; the kernel takes any other code as intersect.
    Result boolean(const Shape& other, std::uint8_t op) const;
    Result fuse(const Shape& other) const;

private:
    explicit Shape(int id) : id_(id) {}
    void release() noexcept;

    int id_ = 0;
};

// The bridge call pattern's last step: a non-zero id becomes an owned Shape, 0 the error text.
Result wrap(int id);

// ---- Solids (solids.cpp) ----
Result loft(std::span<const Shape> sections, bool solid, bool ruled);

// ---- Primitives (primitives.cpp) ----
Result cylinder(const Vec3& base, const Vec3& axis, double radius, double height);

}  // namespace occt
