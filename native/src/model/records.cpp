// Field tables of the shared records, in the order of their array forms.
#include "model/records.h"

#include "model/fields.h"

namespace model {

namespace {

using fields::defaulted;
using fields::optional;
using fields::required;

// Row order here is the record's array order, so moving a row changes which array position fills
// which member; the key strings must match the member names they stand beside.
constexpr fields::Field<PlaneDef> plane_def_rows[] = {
    required<&PlaneDef::origin>("origin"),
    required<&PlaneDef::xDir>("xDir"),
    required<&PlaneDef::normal>("normal"),
};

// point and normal are required; offset defaults to 0.0.
constexpr fields::Field<Attach> attach_rows[] = {
    required<&Attach::point>("point"),
    required<&Attach::normal>("normal"),
    defaulted<&Attach::offset>("offset", 0.0),
};

// Only pitch is required; length defaults to 0.0 and modeled to false.
constexpr fields::Field<Tap> tap_rows[] = {
    required<&Tap::pitch>("pitch"),
    defaulted<&Tap::length>("length", 0.0),
    defaulted<&Tap::modeled>("modeled", false),
};

// The curve records read their shape's members from the keys of CurveShape, in the order of each
// record's array form.
constexpr fields::Field<Geom> geom_rows[] = {
    required<&Geom::id>("id"),
    required<&Geom::k>("k"),
    optional<&CurveShape::a, Geom>("a"),
    optional<&CurveShape::b, Geom>("b"),
    optional<&CurveShape::c, Geom>("c"),
    optional<&CurveShape::r, Geom>("r"),
    optional<&CurveShape::r2, Geom>("r2"),
    optional<&CurveShape::rot, Geom>("rot"),
    optional<&CurveShape::pts, Geom>("pts"),
    optional<&CurveShape::poles, Geom>("poles"),
    defaulted<&Geom::construction>("construction", false),
    defaulted<&Geom::center>("center", false),
};

// SegDef places its own m between CurveShape's b and c, so its array order differs from Geom's,
// which starts with id and k and has no m. The CurveShape rows name the record type as a second
// template argument because a pointer to a base member has type member of CurveShape, not of
// SegDef.
constexpr fields::Field<SegDef> seg_def_rows[] = {
    required<&SegDef::k>("k"),
    optional<&CurveShape::a, SegDef>("a"),
    optional<&CurveShape::b, SegDef>("b"),
    optional<&SegDef::m>("m"),
    optional<&CurveShape::c, SegDef>("c"),
    optional<&CurveShape::r, SegDef>("r"),
    optional<&CurveShape::r2, SegDef>("r2"),
    optional<&CurveShape::rot, SegDef>("rot"),
    optional<&CurveShape::pts, SegDef>("pts"),
    optional<&CurveShape::poles, SegDef>("poles"),
};

// loops is required and is the region's only row; it holds one list of SegDef per loop.
constexpr fields::Field<Region> region_rows[] = {
    required<&Region::loops>("loops"),
};

// Only sketch is required; region defaults to 0 and curves is defaulted with no value given.
constexpr fields::Field<Section> section_rows[] = {
    required<&Section::sketch>("sketch"),
    defaulted<&Section::region>("region", 0),
    defaulted<&Section::curves>("curves"),
};

// body and p are required; d is optional, matching its std::optional<Vec3> member.
constexpr fields::Field<SubRef> sub_ref_rows[] = {
    required<&SubRef::body>("body"),
    required<&SubRef::p>("p"),
    optional<&SubRef::d>("d"),
};

// GeoSrc requires only el; body, p and d are optional, matching their members.
constexpr fields::Field<GeoSrc> geo_src_rows[] = {
    required<&GeoSrc::el>("el"),
    optional<&GeoSrc::body>("body"),
    optional<&GeoSrc::p>("p"),
    optional<&GeoSrc::d>("d"),
};

// EntityLink, SketchLinks and WorkRef each have a single row: the optional srcM here, the
// defaulted entities list and the optional src below.
constexpr fields::Field<EntityLink> entity_link_rows[] = {
    optional<&EntityLink::srcM>("srcM"),
};

constexpr fields::Field<SketchLinks> sketch_links_rows[] = {
    defaulted<&SketchLinks::entities>("entities"),
};

constexpr fields::Field<WorkRef> work_ref_rows[] = {
    optional<&WorkRef::src>("src"),
};

// sketch is required and geom is defaulted with no value given.
constexpr fields::Field<PathRef> path_ref_rows[] = {
    required<&PathRef::sketch>("sketch"),
    defaulted<&PathRef::geom>("geom"),
};

// Unlike the kind tables, these calls pass no third argument.
constexpr auto plane_def_table = fields::table("struct PlaneDef", plane_def_rows);
constexpr auto attach_table = fields::table("struct Attach", attach_rows);
constexpr auto tap_table = fields::table("struct Tap", tap_rows);
constexpr auto geom_table = fields::table("struct Geom", geom_rows);
constexpr auto seg_def_table = fields::table("struct SegDef", seg_def_rows);
constexpr auto region_table = fields::table("struct Region", region_rows);
constexpr auto section_table = fields::table("struct Section", section_rows);
constexpr auto sub_ref_table = fields::table("struct SubRef", sub_ref_rows);
constexpr auto geo_src_table = fields::table("struct GeoSrc", geo_src_rows);
constexpr auto entity_link_table = fields::table("struct EntityLink", entity_link_rows);
constexpr auto sketch_links_table = fields::table("struct SketchLinks", sketch_links_rows);
constexpr auto work_ref_table = fields::table("struct WorkRef", work_ref_rows);
constexpr auto path_ref_table = fields::table("struct PathRef", path_ref_rows);

}  // namespace

// Each overload hands the reader, the target and its table to fields::read_record; these
// overloads, declared in records.h, are the only route from outside this file to the tables, which
// sit in an unnamed namespace.
void read_value(json::Reader& r, PlaneDef& out) { fields::read_record(r, out, plane_def_table); }
void read_value(json::Reader& r, Attach& out) { fields::read_record(r, out, attach_table); }
void read_value(json::Reader& r, Tap& out) { fields::read_record(r, out, tap_table); }
void read_value(json::Reader& r, Geom& out) { fields::read_record(r, out, geom_table); }
void read_value(json::Reader& r, SegDef& out) { fields::read_record(r, out, seg_def_table); }
void read_value(json::Reader& r, Region& out) { fields::read_record(r, out, region_table); }
void read_value(json::Reader& r, Section& out) { fields::read_record(r, out, section_table); }
void read_value(json::Reader& r, SubRef& out) { fields::read_record(r, out, sub_ref_table); }
void read_value(json::Reader& r, GeoSrc& out) { fields::read_record(r, out, geo_src_table); }
void read_value(json::Reader& r, EntityLink& out) { fields::read_record(r, out, entity_link_table); }
void read_value(json::Reader& r, SketchLinks& out) { fields::read_record(r, out, sketch_links_table); }
void read_value(json::Reader& r, WorkRef& out) { fields::read_record(r, out, work_ref_table); }
void read_value(json::Reader& r, PathRef& out) { fields::read_record(r, out, path_ref_table); }

}  // namespace model
