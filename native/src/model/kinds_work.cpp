// Field tables of the work kinds, in declaration order.
#include "model/kinds_work.h"

#include "model/fields.h"

namespace model::kinds {

namespace {

using fields::defaulted;
using fields::optional;

// Both rows use optional, matching the two std::optional<GeoSrc> members.
constexpr fields::Field<WorkPlane> work_plane_rows[] = {
    optional<&WorkPlane::baseSrc>("baseSrc"),
    optional<&WorkPlane::axisSrc>("axisSrc"),
};

// The single row of WorkAxis, refs, is defaulted with no value given.
constexpr fields::Field<WorkAxis> work_axis_rows[] = {
    defaulted<&WorkAxis::refs>("refs"),
};

constexpr auto work_plane_table = fields::table("struct WorkPlane", work_plane_rows, false);
constexpr auto work_axis_table = fields::table("struct WorkAxis", work_axis_rows, false);
// WorkPoint and Ucs have no members to read, so their tables come from the table overload that
// takes the struct as a template argument and no rows.
constexpr auto work_point_table = fields::table<WorkPoint>("struct WorkPoint", false);
constexpr auto ucs_table = fields::table<Ucs>("struct Ucs", false);

}  // namespace

const fields::Table<WorkPlane>& fields_of(const WorkPlane*) { return work_plane_table; }
const fields::Table<WorkAxis>& fields_of(const WorkAxis*) { return work_axis_table; }
const fields::Table<WorkPoint>& fields_of(const WorkPoint*) { return work_point_table; }
const fields::Table<Ucs>& fields_of(const Ucs*) { return ucs_table; }

}  // namespace model::kinds
