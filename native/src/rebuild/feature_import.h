// Bodies from outside the feature list: STEP files read through the import cache (the import
// feature and a derived STEP part), and triangle meshes of the kernel document turned solid.
#pragma once

#include <string>
#include <string_view>

#include "model/document.h"
#include "rebuild/context.h"

namespace rebuild {

// Derived parts are read at most this many levels below the part being rebuilt.
inline constexpr int kMostDeriveDepth = 5;

// The file's shape appended as a new last body.
Outcome apply_import(std::string_view id, const model::kinds::Import& f, Ctx& ctx);

// The first mesh of the document with the feature's mesh id ("mesh body not found" when there is
// none) sewn into solids, each appended as a new last body. No tool is recorded.
Outcome apply_mesh_solid(const model::kinds::MeshSolid& f, Ctx& ctx);

// A derive path that names a STEP file: it ends in ".step" or ".stp", letter case ignored.
bool is_step_path(std::string_view path);
// The STEP half of a derived part: refused at nesting depth 5 or more ("derived parts nested too
// deeply"), else the file's shape appended as a new last body. The derive dispatch calls it for a
// path that is_step_path accepts.
Outcome derive_step(const std::string& path, Ctx& ctx);

}  // namespace rebuild
