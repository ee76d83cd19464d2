// Bridge operation of the cylinder primitive.
#include "occt/shape.h"
#include "plovex_occt.h"

namespace occt {

Result cylinder(const Vec3& base, const Vec3& axis, double radius, double height) {
    const double origin[3] = {base.x, base.y, base.z};
    const double direction[3] = {axis.x, axis.y, axis.z};
    return wrap(px_cylinder(origin, direction, radius, height));
}

}  // namespace occt
