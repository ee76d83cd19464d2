// Picked edges, faces and vertices found again on the bodies as they are now. Each stored pick (a
// point and mostly a direction) names one element of its body: the one the point still lies on,
// the face a line through it along the direction meets first, or the nearest element of the
// picked kind within the search radius (max(0.3 × scene size, 5 mm)); the kernel's find
// (px_find_pick) refuses elements that cannot be the one picked. A pick that names no element
// soundly fails its feature with a text that says which pick was lost, rather than letting the
// feature work on another element or on the stale point. Picks are grouped by body, so that a
// dress-up changes every body once, with all of its points, in ascending body order.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "bridge/shape.h"
#include "model/records.h"
#include "rebuild/context.h"

namespace rebuild {

// Body index -> the points found on it, in the order the references are listed.
using PointGroups = std::map<std::size_t, std::vector<occt::Vec3>>;

// The search radius of stored references on these bodies.
double search_radius(const Bodies& bodies, Measures& measures);

// How a pick is looked for: its kind, what its direction is, and the text its feature fails with
// when it is lost.
struct PickQuery {
    occt::RefKind kind = occt::RefKind::face;
    occt::PickDirection sense = occt::PickDirection::own;
    std::string lost;
};

// A point inside the element the pick names on the body now (a zero direction is none); the
// query's `lost` text when no element soundly is that one, or the kernel's error text.
Expected<occt::Vec3> anchor(const occt::Shape& body, const occt::Vec3& point, const occt::Vec3& direction,
                            double radius, const PickQuery& query);

// The text a feature fails with when its pick number `n` (from 1) of that kind is lost.
std::string lost_pick(occt::RefKind kind, std::size_t n);

// "nothing selected" for an empty list, "referenced body missing" for an index past the last body,
// a check's text for a point that is not finite, the lost text of the first pick not found again;
// otherwise the groups.
Expected<PointGroups> anchor_groups(const Bodies& bodies, Measures& measures, std::span<const model::SubRef> refs,
                                    occt::RefKind kind);

// The operation applied to each group's body in ascending order, each result replacing its body;
// the first failure ends it, the bodies before it staying changed.
using GroupOp = std::function<occt::Result(const occt::Shape& body, std::span<const occt::Vec3> points)>;
Outcome change_groups(Bodies& bodies, const PointGroups& groups, const GroupOp& op);

}  // namespace rebuild
