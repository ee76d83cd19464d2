// Bridge operations that make a body from whole bodies or faces: thicken, offset, half-space,
// transform and translate, sewing and compounds.
#include <vector>

#include "bridge/shape.h"
#include "plovex_occt.h"

namespace occt {

namespace {

// Only ids are collected; the shapes stay owned by the caller, whose handles must outlive the
// kernel call.
std::vector<int> ids_of(std::span<const Shape> shapes) {
    std::vector<int> ids;
    ids.reserve(shapes.size());
    for (const Shape& s : shapes) ids.push_back(s.id());
    return ids;
}

}  // namespace

Result Shape::thicken(double thickness) const { return wrap(px_thicken(id_, thickness)); }

// Same kernel call as thicken_face_raw, differing only in the third argument: 1 here, 0 there.
Result Shape::thicken_face(const Vec3& point, double thickness) const {
    const double p[3] = {point.x, point.y, point.z};
    return wrap(px_thicken_face(id_, p, 1, thickness));
}

Result Shape::thicken_face_raw(const Vec3& point, double thickness) const {
    const double p[3] = {point.x, point.y, point.z};
    return wrap(px_thicken_face(id_, p, 0, thickness));
}

Result Shape::offset_body(double distance) const { return wrap(px_offset_body(id_, distance)); }

Result Shape::halfspace(const Vec3& point, const Vec3& normal) const {
    const double p[3] = {point.x, point.y, point.z};
    const double n[3] = {normal.x, normal.y, normal.z};
    return wrap(px_halfspace(id_, p, n));
}

// transform and placed pass the same 3x4 matrix to different kernel calls, px_transform and
// px_place.
Result Shape::transform(std::span<const double, 12> matrix) const { return wrap(px_transform(id_, matrix.data())); }

Result Shape::placed(std::span<const double, 12> matrix) const { return wrap(px_place(id_, matrix.data())); }

Result Shape::translate(const Vec3& v) const {
    // Row-major 3x4 with an identity rotation and v in the last column. Example: v = (5, 0, 0)
    // moves every point 5 along x.
    const double matrix[12] = {1, 0, 0, v.x, 0, 1, 0, v.y, 0, 0, 1, v.z};
    return wrap(px_transform(id_, matrix));
}

// The ids keep the order of the span; an empty span passes count 0.
Result sew(std::span<const Shape> shapes, double tolerance) {
    const std::vector<int> ids = ids_of(shapes);
    return wrap(px_sew(static_cast<int>(ids.size()), ids.data(), tolerance));
}

Result compound(std::span<const Shape> shapes) {
    const std::vector<int> ids = ids_of(shapes);
    return wrap(px_compound(static_cast<int>(ids.size()), ids.data()));
}

}  // namespace occt
