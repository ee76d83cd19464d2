// Bridge operations of prisms, revolutions, lofts and booleans, and the count of the sliver solids
// the booleans dropped.
#include <utility>
#include <vector>

#include "bridge/shape.h"
#include "plovex_occt.h"

namespace occt {

Result Shape::prism(const Vec3& v) const { return wrap(px_prism(id_, v.x, v.y, v.z)); }

Result Shape::prism_taper(const Vec3& v, double degrees) const {
    return wrap(px_prism_taper(id_, v.x, v.y, v.z, degrees));
}

// The axis origin and direction are copied into three-element arrays for the kernel's C call; the
// angle is passed on unchanged, in radians.
Result Shape::revolve(const Vec3& axis_origin, const Vec3& axis_direction, double angle) const {
    const double origin[3] = {axis_origin.x, axis_origin.y, axis_origin.z};
    const double direction[3] = {axis_direction.x, axis_direction.y, axis_direction.z};
    return wrap(px_revolve(id_, origin, direction, angle));
}

namespace {

// Thread-local, so each thread counts only the slivers its own Booleans dropped, and
// take_dropped_slivers on one thread never sees or clears another's count.
thread_local int dropped_slivers = 0;

// A Boolean's result, its dropped slivers counted.
Result counted(int id) {
    // The kernel's dropped count is read right after the Boolean and only when it made a shape; a
    // failed call (id 0) adds nothing.
    if (id != 0) dropped_slivers += px_boolean_dropped();
    return wrap(id);
}

}  // namespace

// Answers the count and resets it in one step: Booleans dropping 2 and then 1 slivers give 3, and
// the next call gives 0.
int take_dropped_slivers() { return std::exchange(dropped_slivers, 0); }

void add_dropped_slivers(int n) { dropped_slivers += n; }

Result Shape::boolean(const Shape& other, std::uint8_t op) const { return counted(px_boolean(id_, other.id_, op)); }

Result Shape::fuse(const Shape& other) const { return boolean(other, kUnion); }

Result Shape::boolean_all(std::span<const Shape> tools, std::uint8_t op) const {
    // The tool ids are passed in the order of the span.
    std::vector<int> ids;
    ids.reserve(tools.size());
    for (const Shape& s : tools) ids.push_back(s.id());
    // The kernel is given 0 for kUnion and 1 for every other code.
    return counted(px_boolean_all(id_, static_cast<int>(ids.size()), ids.data(), op == kUnion ? 0 : 1));
}

// The section ids are passed in order, and each flag as 1 or 0.
Result loft(std::span<const Shape> sections, bool solid, bool ruled) {
    std::vector<int> ids;
    ids.reserve(sections.size());
    for (const Shape& s : sections) ids.push_back(s.id());
    return wrap(px_loft(static_cast<int>(ids.size()), ids.data(), solid ? 1 : 0, ruled ? 1 : 0));
}

}  // namespace occt
