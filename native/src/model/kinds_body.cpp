// Field tables of the dress-up and body kinds, in declaration order.
#include "model/kinds_body.h"

#include "model/default_texts.h"
#include "model/fields.h"

namespace model::kinds {

namespace {

using fields::defaulted;
using fields::optional;
using fields::required;

// Rows follow each struct's member order. kind.cpp reaches these tables through fields_of,
// kind_field_count reports the row count, and canonical_kind_text keeps only keys some row names,
// so adding or renaming a row changes both. No row may use the key "type", which read_kind has
// already taken as the tag and expects each kind reader to skip.
constexpr fields::Field<Derive> derive_rows[] = {
    required<&Derive::path>("path"),
};

constexpr fields::Field<Fillet> fillet_rows[] = {
    required<&Fillet::edges>("edges"),
    required<&Fillet::radius>("radius"),
};

constexpr fields::Field<Chamfer> chamfer_rows[] = {
    required<&Chamfer::edges>("edges"),
    required<&Chamfer::distance>("distance"),
};

constexpr fields::Field<Shell> shell_rows[] = {
    required<&Shell::faces>("faces"),
    required<&Shell::thickness>("thickness"),
};

constexpr fields::Field<Draft> draft_rows[] = {
    required<&Draft::faces>("faces"),
    required<&Draft::pull>("pull"),
    required<&Draft::angle>("angle"),
    required<&Draft::fixedOrigin>("fixedOrigin"),
    required<&Draft::fixedNormal>("fixedNormal"),
};

// Where the table and the member initializer disagree, the table gives the default: an object
// without "external" reads external as true, not the struct's false.
constexpr fields::Field<Thread> thread_rows[] = {
    required<&Thread::body>("body"),
    required<&Thread::origin>("origin"),
    required<&Thread::axis>("axis"),
    required<&Thread::radius>("radius"),
    required<&Thread::pitch>("pitch"),
    required<&Thread::length>("length"),
    defaulted<&Thread::external>("external", true),
    defaulted<&Thread::modeled>("modeled", false),
};

// keep, and below Thicken::mode and Hole::holeType, take their defaults from the model:: text
// constants included from default_texts.h rather than from string literals here.
constexpr fields::Field<Split> split_rows[] = {
    required<&Split::body>("body"),
    required<&Split::origin>("origin"),
    required<&Split::normal>("normal"),
    defaulted<&Split::keep>("keep", model::both),
};

constexpr fields::Field<Combine> combine_rows[] = {
    required<&Combine::base>("base"),
    required<&Combine::tools>("tools"),
    required<&Combine::operation>("operation"),
    defaulted<&Combine::keepTools>("keepTools", false),
};

// Only body is required here; the other five rows carry defaults.
constexpr fields::Field<MoveBody> move_body_rows[] = {
    required<&MoveBody::body>("body"),
    defaulted<&MoveBody::translate>("translate"),
    defaulted<&MoveBody::rotateAxis>("rotateAxis"),
    defaulted<&MoveBody::rotateOrigin>("rotateOrigin"),
    defaulted<&MoveBody::angle>("angle", 0.0),
    defaulted<&MoveBody::copy>("copy", false),
};

// faces and body are both defaulted and only distance is required, so the table enforces neither
// input. body falls back to index 0 and mode to model::face, which the member comment also gives
// as the reading of any unknown mode text.
constexpr fields::Field<Thicken> thicken_rows[] = {
    defaulted<&Thicken::faces>("faces"),
    defaulted<&Thicken::body>("body", 0),
    required<&Thicken::distance>("distance"),
    defaulted<&Thicken::mode>("mode", model::face),
};

constexpr fields::Field<DeleteFace> delete_face_rows[] = {
    required<&DeleteFace::faces>("faces"),
};

// Hole mixes all three rules: sketch and tap are optional and map onto std::optional members,
// positions may be left out, and csAngle defaults to 90.0 although the member initializer is 0.
constexpr fields::Field<Hole> hole_rows[] = {
    required<&Hole::body>("body"),
    optional<&Hole::sketch>("sketch"),
    defaulted<&Hole::positions>("positions"),
    required<&Hole::normal>("normal"),
    required<&Hole::diameter>("diameter"),
    required<&Hole::depth>("depth"),
    defaulted<&Hole::through>("through", false),
    defaulted<&Hole::holeType>("holeType", model::simple),
    defaulted<&Hole::cbDiameter>("cbDiameter", 0.0),
    defaulted<&Hole::cbDepth>("cbDepth", 0.0),
    defaulted<&Hole::csDiameter>("csDiameter", 0.0),
    defaulted<&Hole::csAngle>("csAngle", 90.0),
    defaulted<&Hole::drillPoint>("drillPoint", false),
    optional<&Hole::tap>("tap"),
};

// Two rows per line, but the order still follows the struct: body, origin, normal, merge,
// features.
constexpr fields::Field<Mirror> mirror_rows[] = {
    required<&Mirror::body>("body"),          required<&Mirror::origin>("origin"),
    required<&Mirror::normal>("normal"),      defaulted<&Mirror::merge>("merge", true),
    defaulted<&Mirror::features>("features"),
};

// Each table is constexpr in this unnamed namespace, so the references fields_of hands out refer
// to objects with static storage that last for the whole program.
constexpr auto derive_table = fields::table("struct Derive", derive_rows, false);
constexpr auto fillet_table = fields::table("struct Fillet", fillet_rows, false);
constexpr auto chamfer_table = fields::table("struct Chamfer", chamfer_rows, false);
constexpr auto shell_table = fields::table("struct Shell", shell_rows, false);
constexpr auto draft_table = fields::table("struct Draft", draft_rows, false);
constexpr auto thread_table = fields::table("struct Thread", thread_rows, false);
constexpr auto split_table = fields::table("struct Split", split_rows, false);
constexpr auto combine_table = fields::table("struct Combine", combine_rows, false);
constexpr auto move_body_table = fields::table("struct MoveBody", move_body_rows, false);
constexpr auto thicken_table = fields::table("struct Thicken", thicken_rows, false);
constexpr auto delete_face_table = fields::table("struct DeleteFace", delete_face_rows, false);
constexpr auto hole_table = fields::table("struct Hole", hole_rows, false);
constexpr auto mirror_table = fields::table("struct Mirror", mirror_rows, false);

}  // namespace

// Overload resolution on the pointer type selects the table; table_of in kind.cpp passes a null
// pointer of the kind's type, so the argument is never read.
const fields::Table<Derive>& fields_of(const Derive*) { return derive_table; }
const fields::Table<Fillet>& fields_of(const Fillet*) { return fillet_table; }
const fields::Table<Chamfer>& fields_of(const Chamfer*) { return chamfer_table; }
const fields::Table<Shell>& fields_of(const Shell*) { return shell_table; }
const fields::Table<Draft>& fields_of(const Draft*) { return draft_table; }
const fields::Table<Thread>& fields_of(const Thread*) { return thread_table; }
const fields::Table<Split>& fields_of(const Split*) { return split_table; }
const fields::Table<Combine>& fields_of(const Combine*) { return combine_table; }
const fields::Table<MoveBody>& fields_of(const MoveBody*) { return move_body_table; }
const fields::Table<Thicken>& fields_of(const Thicken*) { return thicken_table; }
const fields::Table<DeleteFace>& fields_of(const DeleteFace*) { return delete_face_table; }
const fields::Table<Hole>& fields_of(const Hole*) { return hole_table; }
const fields::Table<Mirror>& fields_of(const Mirror*) { return mirror_table; }

}  // namespace model::kinds
