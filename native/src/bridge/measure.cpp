// Bridge queries that measure a shape: mass properties, bounding box, solid count, distance and the
// fingerprint of its geometry.
#include "bridge/error.h"
#include "bridge/shape.h"
#include "plovex_occt.h"

namespace occt {

// Success is a return of exactly 1. The kernel fills 5 doubles: the first two become MassProps'
// first two fields, and the last three its triple.
Expected<MassProps> Shape::mass_props() const {
    double m[5];
    if (px_mass_props(id_, m) != 1) return std::unexpected(last_error());
    return MassProps{m[0], m[1], {m[2], m[3], m[4]}};
}

// Six doubles: the first triple becomes the box's first corner, the second triple its other
// corner.
Expected<Box> Shape::bbox() const {
    double b[6];
    if (px_bbox(id_, b) != 1) return std::unexpected(last_error());
    return Box{{b[0], b[1], b[2]}, {b[3], b[4], b[5]}};
}

// A negative count is the failure signal; 0 is a valid answer.
Expected<int> Shape::solid_count() const {
    const int count = px_solid_count(id_);
    if (count < 0) return std::unexpected(last_error());
    return count;
}

Expected<int> Shape::face_count() const {
    const int count = px_face_count(id_);
    if (count < 0) return std::unexpected(last_error());
    return count;
}

Result Shape::solid_at(int index) const { return wrap(px_solid_at(id_, index)); }

// Zero-initialised, then filled by the kernel through data().
Expected<Fingerprint> Shape::fingerprint() const {
    Fingerprint out{};
    if (px_fingerprint(id_, out.data()) != 1) return std::unexpected(last_error());
    return out;
}

// A negative distance signals failure; 0 is a valid answer.
Expected<double> Shape::distance(const Shape& other) const {
    const double d = px_distance(id_, other.id_);
    if (d < 0) return std::unexpected(last_error());
    return d;
}

}  // namespace occt
