// Derived parts: another design file replayed one level deeper, its bodies appended in their
// order. Nesting stops at five levels below the top part, and the derived parts of one top-level
// replay bring in at most kMostDerivedBodies bodies and read at most kMostDerivedReads files
// altogether (a part that derives itself many times over would otherwise be replayed a number of
// times that grows with the fifth power of its derives, bodies or not). A derive of a design file
// that is already being replayed further out (the top document itself, or a file on the way down
// to this one) fails and brings nothing, and so does every derive above it on the way back up: a
// loop of files would otherwise multiply its bodies down to the depth limit. A STEP file derives
// nothing further, so it cannot lead back.
#include <algorithm>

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

// Whether a derive inside the nested replay found the loop.
bool refers_back(const model::RebuildReport& report) {
    return std::ranges::any_of(report.features, [](const model::FeatureStatus& status) {
        return !status.ok && status.error == msg::kDeriveRefersBack;
    });
}

}  // namespace

Outcome apply_derive(const model::kinds::Derive& f, Ctx& ctx) {
    if (ctx.depth >= kMostDepth) return failure(msg::kDeriveTooDeep);
    if (is_step_path(f.path)) return derive_step(f.path, ctx);
    DeriveBudget own;
    DeriveBudget& budget = ctx.derived ? *ctx.derived : own;
    if (budget.exceeded) return failure(*budget.exceeded);
    budget.files.push_back(see_file(f.path));
    std::string file = canonical_design_path(f.path);
    if (std::ranges::find(budget.chain, file) != budget.chain.end()) return failure(msg::kDeriveRefersBack);
    if (budget.reads >= kMostDerivedReads) return spend(budget, msg::kDeriveTooManyReads, kMostDerivedReads);
    ++budget.reads;
    auto text = read_design_file(f.path);
    if (!text) return failure(std::move(text.error()));
    auto doc = model::read_document(*text);
    if (!doc) return failure(fill(msg::kPathError, {f.path, doc.error()}));
    text->clear();
    budget.chain.push_back(std::move(file));
    Model derived = rebuild_nested(*doc, ctx.depth + 1, budget, ctx.stop);
    budget.chain.pop_back();
    // A part cut short by the job's stop is not the part: the derive fails with the reason.
    if (ctx.stop && ctx.stop->requested()) return failure(ctx.stop->reason());
    // A part nested inside that went over a limit or looped makes every derive above it fail too.
    if (budget.exceeded) return failure(*budget.exceeded);
    if (refers_back(derived.report)) return failure(msg::kDeriveRefersBack);
    if (derived.shapes.empty()) return failure(msg::kDeriveNoBodies);
    if (budget.bodies + derived.shapes.size() > kMostDerivedBodies)
        return spend(budget, msg::kDeriveTooManyBodies, kMostDerivedBodies);
    budget.bodies += derived.shapes.size();
    for (auto& shape : derived.shapes) ctx.bodies.append(std::move(shape));
    return {};
}

}  // namespace rebuild
