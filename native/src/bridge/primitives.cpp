// Bridge operations of the cylinder and cone primitives.
#include "bridge/shape.h"
#include "plovex_occt.h"

namespace occt {

// Base and axis are copied into the arrays the kernel reads; radius and height are not checked
// here, and a kernel failure comes back through wrap.
Result cylinder(const Vec3& base, const Vec3& axis, double radius, double height) {
    const double origin[3] = {base.x, base.y, base.z};
    const double direction[3] = {axis.x, axis.y, axis.z};
    return wrap(px_cylinder(origin, direction, radius, height));
}

Result cone(const Vec3& base, const Vec3& axis, double r1, double r2, double height) {
    const double origin[3] = {base.x, base.y, base.z};
    const double direction[3] = {axis.x, axis.y, axis.z};
    return wrap(px_cone(origin, direction, r1, r2, height));
}

}  // namespace occt
