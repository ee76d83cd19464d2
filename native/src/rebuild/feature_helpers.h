// Small steps that several profile features share.
#pragma once

#include <string_view>

#include "rebuild/context.h"

namespace rebuild {

// The sketch registered under the name, or null.
inline const SketchData* find_sketch(const Ctx& ctx, std::string_view name) {
    auto it = ctx.sketches.find(name);
    return it == ctx.sketches.end() ? nullptr : &it->second;
}

}  // namespace rebuild
