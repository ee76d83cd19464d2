// Combining tools with the body list and recording them (see body_ops.h).
#include "rebuild/body_ops.h"

#include <cmath>
#include <span>

#include "rebuild/messages.h"

namespace rebuild {

namespace {

constexpr double kTouch = 1e-4;

// Whether the boxes lie more than the touching distance apart on some axis; then so do the shapes,
// and their distance need not be measured.
bool apart(const occt::Box& a, const occt::Box& b) {
    return a.min.x - b.max.x >= kTouch || b.min.x - a.max.x >= kTouch || a.min.y - b.max.y >= kTouch ||
           b.min.y - a.max.y >= kTouch || a.min.z - b.max.z >= kTouch || b.min.z - a.max.z >= kTouch;
}

// Whether two shapes lie within the touching distance; a failed measure never counts.
bool within_touch(const occt::Shape& a, const occt::Shape& b) {
    const auto d = a.distance(b);
    return d && *d < kTouch;
}

// Bodies whose boxes reach the tool's, in ascending order: the only ones that can touch it.
std::vector<std::size_t> near(const Bodies& bodies, Measures& measures, const occt::Shape& tool) {
    std::vector<std::size_t> out;
    const occt::Box* tool_box = measures.box(tool);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const occt::Box* body_box = tool_box ? measures.box(bodies[i]) : nullptr;
        if (body_box && apart(*tool_box, *body_box)) continue;
        out.push_back(i);
    }
    return out;
}

// A tool near one body only (the usual boss on a part). Fusing it first answers the common case
// without measuring a distance, which costs as much as the fuse on a large body: when the fuse
// merged solids, the two touched. Otherwise the distance decides whether the tool joins the body
// (touching along an edge or at a point) or becomes a body of its own.
// The fuse is a trial: the slivers it dropped count only when its result is kept.
Outcome join_one(Bodies& bodies, std::size_t i, occt::Shape tool) {
    const int earlier = occt::take_dropped_slivers();
    auto fused = bodies[i].fuse(tool);
    const int trial = occt::take_dropped_slivers();
    if (fused) {
        const auto before = bodies[i].solid_count(), added = tool.solid_count(), after = fused->solid_count();
        if ((before && added && after && *after < *before + *added) || within_touch(bodies[i], tool)) {
            occt::add_dropped_slivers(earlier + trial);
            bodies.replace(i, std::move(*fused));
            return {};
        }
    } else if (within_touch(bodies[i], tool)) {
        return failure(std::move(fused.error()));
    }
    occt::add_dropped_slivers(earlier);
    bodies.append(std::move(tool));
    return {};
}

Outcome join_touching(Bodies& bodies, Measures& measures, occt::Shape tool) {
    auto candidates = near(bodies, measures, tool);
    if (candidates.size() == 1) return join_one(bodies, candidates.front(), std::move(tool));
    std::erase_if(candidates, [&](std::size_t i) { return !within_touch(bodies[i], tool); });
    if (candidates.empty()) {
        bodies.append(std::move(tool));
        return {};
    }
    occt::Shape acc = std::move(tool);
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        auto fused = bodies[*it].fuse(acc);
        if (!fused) return failure(std::move(fused.error()));
        acc = std::move(*fused);
    }
    // The lowest candidate is the body that grew; the others are gone into it.
    for (auto it = candidates.rbegin(); it + 1 != candidates.rend(); ++it) bodies.erase(*it);
    bodies.replace(candidates.front(), std::move(acc));
    return {};
}

// The body a targeted operation works on: a target at or past the last body, or none, means the
// last body. The list must not be empty.
std::size_t target_body(std::optional<std::size_t> target, std::size_t n) {
    return target && *target < n - 1 ? *target : n - 1;
}

// A cut of every body by all the tools, or a join of all of them into the target body, one Boolean
// per body changed. The list must not be empty.
Outcome in_one_boolean(Bodies& bodies, std::span<const occt::Shape> tools, model::Op op,
                       std::optional<std::size_t> target) {
    if (op == model::Op::Cut) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            auto cut = bodies[i].boolean_all(tools, occt::kCut);
            if (!cut) return failure(std::move(cut.error()));
            bodies.replace(i, std::move(*cut));
        }
        return {};
    }
    const std::size_t t = target_body(target, bodies.size());
    auto fused = bodies[t].boolean_all(tools, occt::kUnion);
    if (!fused) return failure(std::move(fused.error()));
    bodies.replace(t, std::move(*fused));
    return {};
}

}  // namespace

Outcome combine(Bodies& bodies, Measures& measures, occt::Shape tool, model::Op op, std::optional<std::size_t> target) {
    using model::Op;
    if (op == Op::New) {
        bodies.append(std::move(tool));
        return {};
    }
    const std::size_t n = bodies.size();
    if (n == 0) {
        if (op == Op::Join) {
            bodies.append(std::move(tool));
            return {};
        }
        return failure(msg::kNothingToCut);
    }
    if (!target && op == Op::Join) return join_touching(bodies, measures, std::move(tool));
    if (op == Op::Join || op == Op::Cut) return in_one_boolean(bodies, {&tool, 1}, op, target);
    const std::size_t t = target_body(target, n);
    auto common = bodies[t].boolean(tool, occt::kIntersect);
    if (!common) return failure(std::move(common.error()));
    bodies.replace(t, std::move(*common));
    return {};
}

Outcome combine_many(Bodies& bodies, Measures& measures, std::vector<occt::Shape> tools, model::Op op,
                     std::optional<std::size_t> target) {
    if (tools.empty()) return {};
    if (!bodies.empty() && (op == model::Op::Cut || (op == model::Op::Join && target)))
        return in_one_boolean(bodies, tools, op, target);
    auto all = fuse_all(std::move(tools));
    if (!all) return failure(std::move(all.error()));
    return combine(bodies, measures, std::move(**all), op, target);
}

Outcome finish_tool(Ctx& ctx, std::string_view id, occt::Shape tool, model::Op op, std::optional<std::size_t> target) {
    occt::Shape copy = tool;
    auto done = combine(ctx.bodies, ctx.measures, std::move(tool), op, target);
    if (!done) return done;
    ctx.tools.insert_or_assign(std::string(id), ToolRecord{{std::move(copy)}, op, target, {}});
    return {};
}

Cuts cut_all(const Bodies& bodies, const occt::Shape& tool, Measures& measures) {
    Cuts cuts;
    cuts.results.reserve(bodies.size());
    for (const auto& body : bodies.shapes()) {
        cuts.results.push_back(body.boolean(tool, occt::kCut));
        if (!cuts.results.back()) continue;
        const auto* before = measures.mass(body);
        const auto* after = measures.mass(*cuts.results.back());
        if (before && after) cuts.removed += std::abs(before->volume - after->volume);
    }
    return cuts;
}

Outcome finish_cut(Ctx& ctx, std::string_view id, occt::Shape tool, std::optional<std::size_t> target, Cuts cuts) {
    if (ctx.bodies.empty()) return failure(msg::kNothingToCut);
    for (std::size_t i = 0; i < cuts.results.size(); ++i) {
        if (!cuts.results[i]) return failure(std::move(cuts.results[i].error()));
        ctx.bodies.replace(i, std::move(*cuts.results[i]));
    }
    ctx.tools.insert_or_assign(std::string(id), ToolRecord{{std::move(tool)}, model::Op::Cut, target, {}});
    return {};
}

Outcome new_surface(Ctx& ctx, std::string_view id, std::vector<occt::Shape> shapes) {
    if (shapes.empty()) return failure(msg::kNoProfile);
    if (shapes.size() == 1) return finish_tool(ctx, id, std::move(shapes.front()), model::Op::New, std::nullopt);
    auto all = occt::compound(shapes);
    if (!all) return failure(std::move(all.error()));
    shapes.clear();
    return finish_tool(ctx, id, std::move(*all), model::Op::New, std::nullopt);
}

// Neighbours are fused in pairs, round after round, so that every shape takes part in about log n
// fuses of shapes of similar size: fusing one after the other into a growing result costs time
// that grows with the square of the count (a pattern of a thousand holes).
Expected<std::optional<occt::Shape>> fuse_all(std::vector<occt::Shape> shapes) {
    if (shapes.empty()) return std::optional<occt::Shape>();
    while (shapes.size() > 1) {
        std::vector<occt::Shape> next;
        next.reserve((shapes.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < shapes.size(); i += 2) {
            auto fused = shapes[i].fuse(shapes[i + 1]);
            if (!fused) return failure(std::move(fused.error()));
            next.push_back(std::move(*fused));
        }
        if (shapes.size() % 2 == 1) next.push_back(std::move(shapes.back()));
        shapes = std::move(next);
    }
    return std::optional<occt::Shape>(std::move(shapes.front()));
}

}  // namespace rebuild
