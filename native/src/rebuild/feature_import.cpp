// Bodies that come from STEP files: the import feature, and the STEP half of a derived part (a
// derive whose path ends in .step or .stp reads the file through the import cache instead of
// replaying a design file). Neither records a tool, so patterns and mirrors of them fail.
#include "rebuild/feature_import.h"

#include <cctype>

#include "rebuild/import_cache.h"
#include "rebuild/messages.h"

namespace rebuild {

namespace {

Outcome append_import(const std::string& path, Ctx& ctx) {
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

bool is_step_path(std::string_view path) { return ends_with_nocase(path, ".step") || ends_with_nocase(path, ".stp"); }

Outcome derive_step(const std::string& path, Ctx& ctx) {
    if (ctx.depth >= kMostDeriveDepth) return failure(msg::kDeriveTooDeep);
    return append_import(path, ctx);
}

}  // namespace rebuild
