// Field tables of the imported, mesh and form kinds, in declaration order.
#include "model/kinds_import.h"

#include "model/fields.h"

namespace model::kinds {

namespace {

using fields::defaulted;
using fields::required;

constexpr fields::Field<Import> import_rows[] = {
    required<&Import::path>("path"),
};

constexpr fields::Field<MeshSolid> mesh_solid_rows[] = {
    required<&MeshSolid::mesh>("mesh"),
};

// creases is the only defaulted row in these three tables; verts and faces are required, as are
// path and mesh above.
constexpr fields::Field<Form> form_rows[] = {
    required<&Form::verts>("verts"),
    required<&Form::faces>("faces"),
    defaulted<&Form::creases>("creases"),
};

constexpr auto import_table = fields::table("struct Import", import_rows, false);
constexpr auto mesh_solid_table = fields::table("struct MeshSolid", mesh_solid_rows, false);
constexpr auto form_table = fields::table("struct Form", form_rows, false);

}  // namespace

// Each overload returns a constexpr table from the unnamed namespace; the pointer argument, null
// when table_of calls it, only picks the overload.
const fields::Table<Import>& fields_of(const Import*) { return import_table; }
const fields::Table<MeshSolid>& fields_of(const MeshSolid*) { return mesh_solid_table; }
const fields::Table<Form>& fields_of(const Form*) { return form_table; }

}  // namespace model::kinds
