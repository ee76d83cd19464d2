// How a finished tool shape meets the body list: appended as a new body, fused into the body it
// touches or names, cut from every body, or intersected with one; the tool records that let
// patterns and mirrors replay a feature; and the placement matrices those replays use.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/shape.h"
#include "model/op.h"
#include "rebuild/context.h"

namespace rebuild {

// A 3×4 row-major affine matrix: p -> R·p + t.
using Matrix = std::array<double, 12>;
using ToolMap = std::map<std::string, ToolRecord, std::less<>>;

// Puts the tool into the body list by the operation; a target at or past the last body means the
// last body. The boxes that tell which bodies a join can touch come from `measures`.
Outcome combine(Bodies& bodies, Measures& measures, occt::Shape tool, model::Op op, std::optional<std::size_t> target);
// The combine of the union of the tools, without making that union when one Boolean can take them all
// (a cut, a join into a named body); nothing for an empty list.
Outcome combine_many(Bodies& bodies, Measures& measures, std::vector<occt::Shape> tools, model::Op op,
                     std::optional<std::size_t> target);
// Combines the tool and, when that succeeded, records a copy of it under the feature id. A feature
// whose combine failed records nothing, so patterns and mirrors of it fail instead of replaying it.
Outcome finish_tool(Ctx& ctx, std::string_view id, occt::Shape tool, model::Op op, std::optional<std::size_t> target);
// Every body cut by the tool, worked out before anything changes, with the volume the cuts remove
// (a body whose cut failed counts nothing). An extrusion looks at what a cut removes before it
// commits to a direction, and then hands the results to finish_cut instead of cutting again.
struct Cuts {
    std::vector<occt::Result> results;
    double removed = 0;
};
Cuts cut_all(const Bodies& bodies, const occt::Shape& tool, Measures& measures);
// The combine of op "cut" with the results already made: every body replaced by its cut, up to
// the first failure (whose text is the answer); the tool is recorded only when every cut succeeded.
Outcome finish_cut(Ctx& ctx, std::string_view id, occt::Shape tool, std::optional<std::size_t> target, Cuts cuts);

// The shapes as one new body (a compound when there are several), recorded as a tool of op "new".
Outcome new_surface(Ctx& ctx, std::string_view id, std::vector<occt::Shape> shapes);
// The shapes fused into one, neighbours first; none for an empty list.
Expected<std::optional<occt::Shape>> fuse_all(std::vector<occt::Shape> shapes);

// The body fused with its copies under every matrix (a body pattern), or, with feature ids, the
// recorded tools of those features replayed under the matrices; the tap threads a record keeps are
// cut into its target body at every copy ("a copy of a tapped hole could not be threaded: ..."
// when that fails or the body is gone).
Outcome pattern(Bodies& bodies, Measures& measures, const ToolMap& tools, std::size_t body,
                std::span<const std::string> ids, std::span<const Matrix> matrices);
Outcome replay(Bodies& bodies, Measures& measures, const ToolMap& tools, std::span<const std::string> ids,
               std::span<const Matrix> matrices);
// The rotation by theta radians about the axis through o along a.
Matrix rotation(const occt::Vec3& o, const occt::Vec3& a, double theta);
// The shift by v.
Matrix translation(const occt::Vec3& v);
// The reflection in the plane through o with the unit normal n.
Matrix reflection(const occt::Vec3& o, const occt::Vec3& n);
// Where the matrix takes a point, and a direction (its linear part only).
occt::Vec3 moved_point(const Matrix& m, const occt::Vec3& p);
occt::Vec3 moved_direction(const Matrix& m, const occt::Vec3& d);

}  // namespace rebuild
