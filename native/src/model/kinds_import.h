// Feature kinds whose body comes from outside the feature history: an imported STEP file, a
// triangle mesh turned solid, and a form body made from a subdivision cage (kind indices 28 to 30).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace model::fields {
template <class T>
struct Table;
}

namespace model::kinds {

struct Import {
    static constexpr std::string_view tag = "import";
    std::string path;
};

struct MeshSolid {
    static constexpr std::string_view tag = "meshSolid";
    std::string mesh;  // id of an entry of the document's `meshes`
};

struct Form {
    static constexpr std::string_view tag = "form";
    std::vector<Vec3> verts;
    std::vector<std::vector<Index>> faces;  // vertex loops, counter-clockwise seen from outside
    std::vector<std::array<Index, 2>> creases;
};

const fields::Table<Import>& fields_of(const Import*);
const fields::Table<MeshSolid>& fields_of(const MeshSolid*);
const fields::Table<Form>& fields_of(const Form*);

}  // namespace model::kinds
