// Bodies that come from STEP files: the import feature, and the STEP half of a derived part (a
// derive whose path ends in .step or .stp reads the file through the import cache instead of
// replaying a design file); and mesh to solid, which sews a mesh of the kernel document into
// solids. None records a tool, so patterns and mirrors of them fail.
#include "rebuild/feature_import.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "rebuild/import_cache.h"
#include "rebuild/messages.h"

namespace rebuild {

namespace {

Outcome append_import(const std::string& path, Ctx& ctx) {
    // Stamped before it is read: a file that changes meanwhile fails the checkpoints' test later.
    if (ctx.derived) ctx.derived->files.push_back(see_file(path));
    auto shape = cached_import(path);
    if (!shape) return failure(std::move(shape.error()));
    ctx.bodies.append(std::move(*shape));
    return {};
}

bool ends_with_nocase(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    text.remove_prefix(text.size() - tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != tail[i]) return false;
    return true;
}

}  // namespace

Outcome apply_import(std::string_view, const model::kinds::Import& f, Ctx& ctx) { return append_import(f.path, ctx); }

Outcome apply_mesh_solid(const model::kinds::MeshSolid& f, Ctx& ctx) {
    const auto mesh = std::ranges::find(ctx.meshes, f.mesh, &model::MeshData::id);
    if (mesh == ctx.meshes.end()) return failure(std::string(msg::kMeshNotFound));
    auto shape = occt::mesh_to_solid(mesh->positions, mesh->indices);
    if (!shape) return failure(std::move(shape.error()));
    const auto count = shape->solid_count();
    if (!count) return failure(std::move(count.error()));
    if (*count <= 1) {
        ctx.bodies.append(std::move(*shape));
        return {};
    }
    // Several closed pieces: one body each, in the kernel's order.
    std::vector<occt::Shape> solids;
    for (int i = 0; i < *count; ++i) {
        auto solid = shape->solid_at(i);
        if (!solid) return failure(std::move(solid.error()));
        solids.push_back(std::move(*solid));
    }
    for (auto& solid : solids) ctx.bodies.append(std::move(solid));
    return {};
}

bool is_step_path(std::string_view path) { return ends_with_nocase(path, ".step") || ends_with_nocase(path, ".stp"); }

Outcome derive_step(const std::string& path, Ctx& ctx) {
    if (ctx.depth >= kMostDeriveDepth) return failure(msg::kDeriveTooDeep);
    return append_import(path, ctx);
}

}  // namespace rebuild
