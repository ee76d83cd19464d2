// Field tables of the sheet-metal kinds, in declaration order.
#include "model/kinds_sheet.h"

#include "model/fields.h"

namespace model::kinds {

namespace {

using fields::defaulted;
using fields::optional;
using fields::required;

// Rows follow SmFace's member order: sketch, thickness, bendRadius and kFactor are required,
// regions is defaulted with no value given, and reverse defaults to false.
constexpr fields::Field<SmFace> sm_face_rows[] = {
    required<&SmFace::sketch>("sketch"),       defaulted<&SmFace::regions>("regions"),
    required<&SmFace::thickness>("thickness"), required<&SmFace::bendRadius>("bendRadius"),
    required<&SmFace::kFactor>("kFactor"),     defaulted<&SmFace::reverse>("reverse", false),
};

// SmFlange's table is the only one in this file that uses optional, for bendRadius, matching its
// std::optional<double> member; the other three rows are required.
constexpr fields::Field<SmFlange> sm_flange_rows[] = {
    required<&SmFlange::edge>("edge"),
    required<&SmFlange::angle>("angle"),
    required<&SmFlange::length>("length"),
    optional<&SmFlange::bendRadius>("bendRadius"),
};

// Laid out like the face rows, with path and width where the face has sketch and regions, and flip
// defaulting to false where the face has reverse.
constexpr fields::Field<SmContour> sm_contour_rows[] = {
    required<&SmContour::path>("path"),           required<&SmContour::width>("width"),
    required<&SmContour::thickness>("thickness"), required<&SmContour::bendRadius>("bendRadius"),
    required<&SmContour::kFactor>("kFactor"),     defaulted<&SmContour::flip>("flip", false),
};

// path and path2 are both required, mids is defaulted with no value given, thickness is required
// and flip defaults to false.
constexpr fields::Field<SmLoft> sm_loft_rows[] = {
    required<&SmLoft::path>("path"),         required<&SmLoft::path2>("path2"),
    defaulted<&SmLoft::mids>("mids"),        required<&SmLoft::thickness>("thickness"),
    defaulted<&SmLoft::flip>("flip", false),
};

// SmCut reads only the sketch and regions pair that SmFace starts with.
constexpr fields::Field<SmCut> sm_cut_rows[] = {
    required<&SmCut::sketch>("sketch"),
    defaulted<&SmCut::regions>("regions"),
};

// Each table gets the struct's name as text and its rows; every sheet table passes false as a
// third argument, which the record tables in records.cpp leave out.
constexpr auto sm_face_table = fields::table("struct SmFace", sm_face_rows, false);
constexpr auto sm_flange_table = fields::table("struct SmFlange", sm_flange_rows, false);
constexpr auto sm_contour_table = fields::table("struct SmContour", sm_contour_rows, false);
constexpr auto sm_loft_table = fields::table("struct SmLoft", sm_loft_rows, false);
constexpr auto sm_cut_table = fields::table("struct SmCut", sm_cut_rows, false);

}  // namespace

// The pointer parameter is unnamed and never read; it only selects the overload by type.
const fields::Table<SmFace>& fields_of(const SmFace*) { return sm_face_table; }
const fields::Table<SmFlange>& fields_of(const SmFlange*) { return sm_flange_table; }
const fields::Table<SmContour>& fields_of(const SmContour*) { return sm_contour_table; }
const fields::Table<SmLoft>& fields_of(const SmLoft*) { return sm_loft_table; }
const fields::Table<SmCut>& fields_of(const SmCut*) { return sm_cut_table; }

}  // namespace model::kinds
