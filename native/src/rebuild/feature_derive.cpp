// Derived parts: another design file replayed one level deeper, its bodies appended in their
// order. Nesting stops at five levels below the top part, and the derived parts of one top-level
// replay bring in at most kMostDerivedBodies bodies and read at most kMostDerivedReads files
// altogether (a part that derives itself many times over would otherwise be replayed a number of
// times that grows with the fifth power of its derives, bodies or not).
#include "model/document_reader.h"
#include "rebuild/apply.h"
#include "rebuild/design_file.h"
#include "rebuild/feature_import.h"
#include "rebuild/messages.h"
#include "rebuild/replay.h"

namespace rebuild {

namespace {

constexpr int kMostDepth = 5;
constexpr std::size_t kMostDerivedBodies = 1000;
constexpr std::size_t kMostDerivedReads = 1000;

// Marks the budget spent: this derive and every later one of the replay fail with the text.
Outcome spend(DeriveBudget& budget, std::string_view text, std::size_t limit) {
    budget.exceeded = fill(text, {std::to_string(limit)});
    return failure(*budget.exceeded);
}

}  // namespace

Outcome apply_derive(const model::kinds::Derive& f, Ctx& ctx) {
    if (ctx.depth >= kMostDepth) return failure(msg::kDeriveTooDeep);
    if (is_step_path(f.path)) return derive_step(f.path, ctx);
    DeriveBudget own;
    DeriveBudget& budget = ctx.derived ? *ctx.derived : own;
    if (budget.exceeded) return failure(*budget.exceeded);
    if (budget.reads >= kMostDerivedReads) return spend(budget, msg::kDeriveTooManyReads, kMostDerivedReads);
    ++budget.reads;
    auto text = read_design_file(f.path);
    if (!text) return failure(std::move(text.error()));
    auto doc = model::read_document(*text);
    if (!doc) return failure(fill(msg::kPathError, {f.path, doc.error()}));
    text->clear();
    Model derived = rebuild_nested(*doc, ctx.depth + 1, budget, ctx.stop);
    // A part cut short by the job's stop is not the part: the derive fails with the reason.
    if (ctx.stop && ctx.stop->requested()) return failure(ctx.stop->reason());
    // A part nested inside that went over a limit makes every derive above it fail too.
    if (budget.exceeded) return failure(*budget.exceeded);
    if (derived.shapes.empty()) return failure(msg::kDeriveNoBodies);
    if (budget.bodies + derived.shapes.size() > kMostDerivedBodies)
        return spend(budget, msg::kDeriveTooManyBodies, kMostDerivedBodies);
    budget.bodies += derived.shapes.size();
    for (auto& shape : derived.shapes) ctx.bodies.append(std::move(shape));
    return {};
}

}  // namespace rebuild
