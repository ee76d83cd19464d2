// The replay driver (see replay.h). A feature that throws (a standard exception from our own code;
// the kernel never lets one out) fails with that text like any other failing feature.
#include "rebuild/replay.h"

#include <exception>

#include "rebuild/apply.h"
#include "rebuild/design_file.h"
#include "rebuild/keys.h"
#include "rebuild/messages.h"
#include "rebuild/work_refs.h"

namespace rebuild {

namespace {

Outcome apply_guarded(const model::Feature& feature, Ctx& ctx) {
    try {
        return apply(feature, ctx);
    } catch (const std::exception& e) {
        return failure(std::string(e.what()));
    } catch (...) {
        return failure(std::string("unknown error"));
    }
}

Model replay(const model::Document& doc, int depth, DeriveBudget& budget, const Stop* stop, PrefixSession& session);

}  // namespace

model::BodyInfo body_info(const occt::Shape& body, std::string key, Measures& measures) {
    model::BodyInfo info;
    const occt::MassProps* mass = measures.mass(body);
    const occt::Box* box = measures.box(body);
    const auto solids = body.solid_count();
    info.volume = mass && solids && *solids > 0 ? mass->volume : 0;
    if (mass) {
        info.area = mass->area;
        info.cog = {mass->centre.x, mass->centre.y, mass->centre.z};
    }
    if (box) info.bbox = {box->min.x, box->min.y, box->min.z, box->max.x, box->max.y, box->max.z};
    info.surface = solids.value_or(-1) == 0;
    info.key = std::move(key);
    return info;
}

Model rebuild_depth(const model::Document& doc, int depth, const Stop* stop, const std::string& own_path,
                    PrefixCache* cache) {
    DeriveBudget budget;
    if (!own_path.empty()) budget.chain.push_back(canonical_design_path(own_path));
    PrefixSession session(depth == 0 ? cache : nullptr, doc, own_path);
    Model model = replay(doc, depth, budget, stop, session);
    session.finish();
    return model;
}

Model rebuild_nested(const model::Document& doc, int depth, DeriveBudget& budget, const Stop* stop) {
    PrefixSession none(nullptr, doc, {});
    return replay(doc, depth, budget, stop, none);
}

namespace {

Model replay(const model::Document& doc, int depth, DeriveBudget& budget, const Stop* stop, PrefixSession& session) {
    Ctx ctx;
    ctx.meshes = doc.meshes;
    ctx.depth = depth;
    ctx.derived = &budget;
    ctx.stop = stop;
    std::vector<std::string> keys;
    model::RebuildReport report;
    const std::size_t first = session.resume(ctx, keys, report);
    report.features.reserve(doc.features.size());
    std::string stopped;  // why the replay ended early, once it has
    // A checkpoint only of what finished before any stop was asked: a feature that ran while the
    // job was stopping may have failed because of it.
    const auto checkpoint = [&](std::size_t i) {
        if (stopped.empty() && !(stop && stop->requested())) session.keep(i, ctx, keys, report);
    };

    for (std::size_t i = first; i < doc.features.size(); ++i) {
        const model::Feature& feature = doc.features[i];
        model::FeatureStatus status;
        status.id = feature.id;
        if (feature.suppressed) {
            report.features.push_back(std::move(status));
            checkpoint(i);
            continue;
        }
        if (stopped.empty() && stop && stop->requested()) stopped = stop->reason();
        if (!stopped.empty()) {
            status.ok = false;
            status.error = fill(msg::kNotRebuilt, {stopped});
            report.features.push_back(std::move(status));
            continue;
        }
        ctx.bodies.begin_feature();
        occt::take_dropped_slivers();  // what earlier work on this thread left is not this feature's
        Outcome outcome = apply_guarded(feature, ctx);
        const int slivers = occt::take_dropped_slivers();
        // A feature that failed while the job was being stopped failed because of it (the
        // kernel's operations give up): its text says why.
        if (!outcome && stop && stop->requested()) {
            stopped = stop->reason();
            outcome = failure(stopped);
        }

        std::vector<std::optional<std::size_t>> origins(ctx.bodies.size());
        for (std::size_t b = 0; b < origins.size(); ++b) origins[b] = ctx.bodies.origin(b);
        keys = carry_keys(keys, origins, feature.id);

        if (auto it = ctx.moved.find(feature.id); it != ctx.moved.end()) {
            status.planeOrigin = it->second.first;
            status.attachPoint = it->second.second;
            ctx.moved.erase(it);
        }
        status.refs = find_refs(feature, ctx.bodies.shapes(), ctx.measures);
        status.ok = outcome.has_value();
        // The report has no field for notes: a feature that succeeded says in its error text how
        // many sliver solids its Booleans dropped.
        if (!outcome)
            status.error = names_kernel(outcome.error()) ? std::string(msg::kKernelCouldNot)
                                                         : std::move(outcome.error());
        else if (slivers > 0) status.error = fill(msg::kSliversDropped, {std::to_string(slivers)});
        report.features.push_back(std::move(status));
        checkpoint(i);
    }

    // Sheet metal unfolds once, after the last feature; a pattern that fails is left out.
    if (!ctx.sheet.plates.empty() || !ctx.sheet.lofts.empty())
        if (auto flat = ctx.sheet.flat()) report.flat = std::move(*flat);

    Model model;
    model.shapes = ctx.bodies.take();
    report.bodies.reserve(model.shapes.size());
    for (std::size_t i = 0; i < model.shapes.size(); ++i)
        report.bodies.push_back(body_info(model.shapes[i], keys[i], ctx.measures));
    model.report = std::move(report);
    model.measures = std::move(ctx.measures);
    model.resumed = first;
    return model;
}

}  // namespace

}  // namespace rebuild
