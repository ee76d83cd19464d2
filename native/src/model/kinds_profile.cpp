// Field tables of the sketch and profile kinds, in declaration order.
#include "model/kinds_profile.h"

#include "model/default_texts.h"
#include "model/fields.h"

namespace model::kinds {

namespace {

using fields::defaulted;
using fields::optional;
using fields::required;

// Sketch requires only plane; attach and sketch are optional, and geom and regions are defaulted
// with no value given in the row.
constexpr fields::Field<Sketch> sketch_rows[] = {
    required<&Sketch::plane>("plane"),      optional<&Sketch::attach>("attach"), defaulted<&Sketch::geom>("geom"),
    defaulted<&Sketch::regions>("regions"), optional<&Sketch::sketch>("sketch"),
};

constexpr fields::Field<Sketch3d> sketch3d_rows[] = {
    required<&Sketch3d::points>("points"),
};

// Extrude shows the shape most body-making kinds in this file share: operation defaults to
// Op::New, body is optional and surface defaults to false. direction takes the text constant
// model::one, and distance2 defaults to 0.0.
constexpr fields::Field<Extrude> extrude_rows[] = {
    required<&Extrude::sketch>("sketch"),
    defaulted<&Extrude::regions>("regions"),
    required<&Extrude::distance>("distance"),
    defaulted<&Extrude::distance2>("distance2", 0.0),
    defaulted<&Extrude::direction>("direction", model::one),
    defaulted<&Extrude::through>("through", false),
    defaulted<&Extrude::reverse>("reverse", false),
    defaulted<&Extrude::operation>("operation", Op::New),
    optional<&Extrude::body>("body"),
    defaulted<&Extrude::taper>("taper", 0.0),
    defaulted<&Extrude::surface>("surface", false),
    defaulted<&Extrude::curves>("curves"),
};

// Revolve requires axis and angle besides the sketch and has no distance fields; regions and
// curves are defaulted as in Extrude.
constexpr fields::Field<Revolve> revolve_rows[] = {
    required<&Revolve::sketch>("sketch"),
    defaulted<&Revolve::regions>("regions"),
    required<&Revolve::axis>("axis"),
    required<&Revolve::angle>("angle"),
    defaulted<&Revolve::reverse>("reverse", false),
    defaulted<&Revolve::operation>("operation", Op::New),
    optional<&Revolve::body>("body"),
    defaulted<&Revolve::surface>("surface", false),
    defaulted<&Revolve::curves>("curves"),
};

// Loft has no sketch row: sections is its one required key.
constexpr fields::Field<Loft> loft_rows[] = {
    required<&Loft::sections>("sections"),
    defaulted<&Loft::ruled>("ruled", false),
    defaulted<&Loft::operation>("operation", Op::New),
    optional<&Loft::body>("body"),
    defaulted<&Loft::surface>("surface", false),
};

// Sweep requires both sketch and path; operation, body, surface and curves follow the Extrude
// rows.
constexpr fields::Field<Sweep> sweep_rows[] = {
    required<&Sweep::sketch>("sketch"),  defaulted<&Sweep::regions>("regions"),
    required<&Sweep::path>("path"),      defaulted<&Sweep::operation>("operation", Op::New),
    optional<&Sweep::body>("body"),      defaulted<&Sweep::surface>("surface", false),
    defaulted<&Sweep::curves>("curves"),
};

constexpr fields::Field<Patch> patch_rows[] = {
    required<&Patch::sketch>("sketch"),
    defaulted<&Patch::regions>("regions"),
};

// Stitch is the only table in this file with a non-zero numeric default, tolerance 0.01.
constexpr fields::Field<Stitch> stitch_rows[] = {
    required<&Stitch::bodies>("bodies"),
    defaulted<&Stitch::tolerance>("tolerance", 0.01),
};

// Pipe takes no sketch: path and diameter are required, and thickness defaults to 0.0.
constexpr fields::Field<Pipe> pipe_rows[] = {
    required<&Pipe::path>("path"),
    required<&Pipe::diameter>("diameter"),
    defaulted<&Pipe::thickness>("thickness", 0.0),
    defaulted<&Pipe::operation>("operation", Op::New),
    optional<&Pipe::body>("body"),
};

// Coil requires axis, pitch and turns; clockwise and reverse default to false.
constexpr fields::Field<Coil> coil_rows[] = {
    required<&Coil::sketch>("sketch"),
    defaulted<&Coil::regions>("regions"),
    required<&Coil::axis>("axis"),
    required<&Coil::pitch>("pitch"),
    required<&Coil::turns>("turns"),
    defaulted<&Coil::clockwise>("clockwise", false),
    defaulted<&Coil::reverse>("reverse", false),
    defaulted<&Coil::operation>("operation", Op::New),
    optional<&Coil::body>("body"),
};

// Rib requires all three of its keys and has no defaulted rows.
constexpr fields::Field<Rib> rib_rows[] = {
    required<&Rib::body>("body"),
    required<&Rib::path>("path"),
    required<&Rib::thickness>("thickness"),
};

// Emboss requires depth and makes body optional; like Patch, it has no operation row.
constexpr fields::Field<Emboss> emboss_rows[] = {
    required<&Emboss::sketch>("sketch"),
    defaulted<&Emboss::regions>("regions"),
    required<&Emboss::depth>("depth"),
    defaulted<&Emboss::engrave>("engrave", false),
    defaulted<&Emboss::reverse>("reverse", false),
    optional<&Emboss::body>("body"),
};

// Each table wraps the row array above it and is constexpr with static storage, so fields_of can
// return references to it.
constexpr auto sketch_table = fields::table("struct Sketch", sketch_rows, false);
constexpr auto sketch3d_table = fields::table("struct Sketch3d", sketch3d_rows, false);
constexpr auto extrude_table = fields::table("struct Extrude", extrude_rows, false);
constexpr auto revolve_table = fields::table("struct Revolve", revolve_rows, false);
constexpr auto loft_table = fields::table("struct Loft", loft_rows, false);
constexpr auto sweep_table = fields::table("struct Sweep", sweep_rows, false);
constexpr auto patch_table = fields::table("struct Patch", patch_rows, false);
constexpr auto stitch_table = fields::table("struct Stitch", stitch_rows, false);
constexpr auto pipe_table = fields::table("struct Pipe", pipe_rows, false);
constexpr auto coil_table = fields::table("struct Coil", coil_rows, false);
constexpr auto rib_table = fields::table("struct Rib", rib_rows, false);
constexpr auto emboss_table = fields::table("struct Emboss", emboss_rows, false);

}  // namespace

// table_of in kind.cpp calls these with a null pointer of the kind's type, kind_field_count counts
// the rows, and canonical_kind_text keeps only the keys a table names, so editing a row here
// changes a feature's canonical text.
const fields::Table<Sketch>& fields_of(const Sketch*) { return sketch_table; }
const fields::Table<Sketch3d>& fields_of(const Sketch3d*) { return sketch3d_table; }
const fields::Table<Extrude>& fields_of(const Extrude*) { return extrude_table; }
const fields::Table<Revolve>& fields_of(const Revolve*) { return revolve_table; }
const fields::Table<Loft>& fields_of(const Loft*) { return loft_table; }
const fields::Table<Sweep>& fields_of(const Sweep*) { return sweep_table; }
const fields::Table<Patch>& fields_of(const Patch*) { return patch_table; }
const fields::Table<Stitch>& fields_of(const Stitch*) { return stitch_table; }
const fields::Table<Pipe>& fields_of(const Pipe*) { return pipe_table; }
const fields::Table<Coil>& fields_of(const Coil*) { return coil_table; }
const fields::Table<Rib>& fields_of(const Rib*) { return rib_table; }
const fields::Table<Emboss>& fields_of(const Emboss*) { return emboss_table; }

}  // namespace model::kinds
