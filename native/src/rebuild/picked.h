// Picked edges and faces found again on the bodies as they are now: each stored point is snapped
// onto its body within the search radius (max(0.3 × scene size, 5 mm)) and grouped by body, so
// that a dress-up changes every body once, with all of its points, in ascending body order.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "model/records.h"
#include "occt/shape.h"
#include "rebuild/context.h"

namespace rebuild {

// Body index -> the re-anchored points on it, in the order the references are listed.
using PointGroups = std::map<std::size_t, std::vector<occt::Vec3>>;

// The search radius of stored references on these bodies.
double search_radius(const Bodies& bodies, Measures& measures);

// Where the stored point lies on the body now: the snapped point when one is found within the
// radius, else the stored point.
occt::Vec3 anchor(const occt::Shape& body, occt::RefKind kind, const occt::Vec3& point, const occt::Vec3& direction,
                  double radius);

// "nothing selected" for an empty list, "referenced body missing" for an index past the last body,
// a check's text for a point that is not finite; otherwise the groups.
Expected<PointGroups> anchor_groups(const Bodies& bodies, Measures& measures, std::span<const model::SubRef> refs,
                                    occt::RefKind kind);

// The operation applied to each group's body in ascending order, each result replacing its body;
// the first failure ends it, the bodies before it staying changed.
using GroupOp = std::function<occt::Result(const occt::Shape& body, std::span<const occt::Vec3> points)>;
Outcome change_groups(Bodies& bodies, const PointGroups& groups, const GroupOp& op);

}  // namespace rebuild
