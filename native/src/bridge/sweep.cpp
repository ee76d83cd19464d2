// Bridge operations that sweep: pipes along a path, profile sweeps, coils, threads and ribs.
#include "bridge/profile.h"
#include "bridge/shape.h"
#include "plovex_occt.h"

namespace occt {

// The wire's id, the shape flag as 1 or 0 and both radii go straight to the kernel; a bore radius
// of 0 gives a rod.
Result Shape::pipe(bool round, double outer_radius, double bore_radius) const {
    return wrap(px_pipe(id_, round ? 1 : 0, outer_radius, bore_radius));
}

// This shape's id is passed as the profile and the path's id second.
Result Shape::sweep(const Shape& path) const { return wrap(px_sweep_path(id_, path.id_)); }

Result Shape::sweep_shell(const Shape& path) const { return wrap(px_sweep_shell(id_, path.id_)); }

Result Shape::coil(const Vec3& axis_origin, const Vec3& axis_direction, bool right_handed, double pitch,
                   double turns) const {
    // The axis is copied into C arrays, and the hand is passed as 1 for right and 0 for left.
    const double o[3] = {axis_origin.x, axis_origin.y, axis_origin.z};
    const double d[3] = {axis_direction.x, axis_direction.y, axis_direction.z};
    return wrap(px_coil(id_, o, d, right_handed ? 1 : 0, pitch, turns));
}

Result Shape::thread(const Vec3& axis_origin, const Vec3& axis_direction, bool external, double radius, double pitch,
                     double length) const {
    // External passes as 1 and a hole as 0; radius, pitch and length go through unchanged.
    const double o[3] = {axis_origin.x, axis_origin.y, axis_origin.z};
    const double d[3] = {axis_direction.x, axis_direction.y, axis_direction.z};
    return wrap(px_thread(id_, o, d, external ? 1 : 0, radius, pitch, length));
}

Result Shape::rib(const Shape& line, const Plane& plane, double thickness) const {
    // The plane's values are kept in a local, so the pointer passed to the kernel stays valid for
    // the whole call.
    const auto values = plane.values();
    return wrap(px_rib(id_, line.id_, values.data(), thickness));
}

}  // namespace occt
