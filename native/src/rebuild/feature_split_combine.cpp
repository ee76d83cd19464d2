// Splitting a body by a plane, and combining bodies with Booleans into a base body that keeps its
// place (and so its key) while the tool bodies go.
#include <algorithm>
#include <cmath>

#include "rebuild/apply.h"
#include "rebuild/checks.h"
#include "rebuild/messages.h"
#include "rebuild/vec.h"

namespace rebuild {

namespace {

// Whether a side of the split holds material.
bool present(Measures& measures, const occt::Shape& side) {
    const occt::MassProps* m = measures.mass(side);
    return m && std::abs(m->volume) > 1e-9;
}

std::uint8_t boolean_code(model::Op op) {
    switch (op) {
        case model::Op::Cut: return occt::kCut;
        case model::Op::Intersect: return occt::kIntersect;
        default: return occt::kUnion;
    }
}

}  // namespace

// "both" keeps the two pieces; a plane that leaves the whole body on one side splits nothing and
// fails like a plane that misses it.
Outcome apply_split(const model::kinds::Split& f, Ctx& ctx) {
    if (f.body >= ctx.bodies.size()) return failure(msg::kSplitBodyMissing);
    if (auto ok = check_point("origin", f.origin); !ok) return ok;
    if (auto ok = check_direction("normal", f.normal); !ok) return ok;
    const occt::Vec3 o = to_occt(f.origin), n = normalized(to_occt(f.normal));
    const occt::Shape& body = ctx.bodies[f.body];
    auto a = body.halfspace(o, n);
    if (!a) return failure(std::move(a.error()));
    auto b = body.halfspace(o, -n);
    if (!b) return failure(std::move(b.error()));
    const bool has_a = present(ctx.measures, *a), has_b = present(ctx.measures, *b);
    if (!has_a && !has_b) return failure(msg::kSplitMisses);
    if (f.keep == "positive" || f.keep == "negative") {
        const bool positive = f.keep == "positive";
        if (!(positive ? has_a : has_b)) return failure(msg::kSplitSideEmpty);
        ctx.bodies.replace(f.body, std::move(positive ? *a : *b));
        return {};
    }
    if (!has_a || !has_b) return failure(msg::kSplitMisses);
    ctx.bodies.replace(f.body, std::move(*a));
    ctx.bodies.append(std::move(*b));
    return {};
}

Outcome apply_combine(const model::kinds::Combine& f, Ctx& ctx) {
    const std::size_t n = ctx.bodies.size();
    if (f.base >= n) return failure(msg::kBaseBodyMissing);
    std::vector<std::size_t> gone;
    for (model::Index t : f.tools) {
        if (t == f.base) continue;
        if (t >= n) return failure(msg::kToolBodyMissing);
        gone.push_back(t);
    }
    occt::Shape acc = ctx.bodies[f.base];
    for (std::size_t t : gone) {
        auto next = acc.boolean(ctx.bodies[t], boolean_code(f.operation));
        if (!next) return failure(std::move(next.error()));
        acc = std::move(*next);
    }
    ctx.bodies.replace(f.base, std::move(acc));
    if (f.keepTools) return {};
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) ctx.bodies.erase(*it);
    return {};
}

}  // namespace rebuild
