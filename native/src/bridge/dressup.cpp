// Bridge operations that dress or hollow a body on edges and faces named by reference points.
#include <vector>

#include "bridge/shape.h"
#include "plovex_occt.h"

namespace occt {

namespace {

// The reference points as the kernel reads them: x, y, z of each in turn.
std::vector<double> flatten(std::span<const Vec3> points) {
    std::vector<double> flat;
    flat.reserve(points.size() * 3);
    for (const Vec3& p : points) flat.insert(flat.end(), {p.x, p.y, p.z});
    return flat;
}

int count(std::span<const Vec3> points) { return static_cast<int>(points.size()); }

}  // namespace

Result Shape::fillet(std::span<const Vec3> points, double radius) const {
    const std::vector<double> flat = flatten(points);
    return wrap(px_fillet(id_, count(points), flat.data(), radius));
}

Result Shape::chamfer(std::span<const Vec3> points, double distance) const {
    const std::vector<double> flat = flatten(points);
    return wrap(px_chamfer(id_, count(points), flat.data(), distance));
}

Result Shape::draft(std::span<const Vec3> points, const Vec3& pull, const Vec3& plane_point, const Vec3& plane_normal,
                    double angle) const {
    const std::vector<double> flat = flatten(points);
    const double p[3] = {pull.x, pull.y, pull.z};
    const double o[3] = {plane_point.x, plane_point.y, plane_point.z};
    const double n[3] = {plane_normal.x, plane_normal.y, plane_normal.z};
    return wrap(px_draft(id_, count(points), flat.data(), p, o, n, angle));
}

Result Shape::delete_faces(std::span<const Vec3> points) const {
    const std::vector<double> flat = flatten(points);
    return wrap(px_delete_faces(id_, count(points), flat.data()));
}

Result Shape::shell(std::span<const Vec3> points, double thickness) const {
    const std::vector<double> flat = flatten(points);
    return wrap(px_shell(id_, count(points), flat.data(), thickness));
}

}  // namespace occt
