// The replay driver (see replay.h). A feature that throws (a standard exception from our own code;
// the kernel never lets one out) fails with that text like any other failing feature.
#include "rebuild/replay.h"

#include <exception>

#include "plovex_occt.h"
#include "rebuild/apply.h"
#include "rebuild/keys.h"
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

}  // namespace

model::BodyInfo body_info(const occt::Shape& body, std::string key, Measures& measures) {
    model::BodyInfo info;
    const std::array<double, 5>* m = measures.of(body);
    const bool measured = m != nullptr;
    const std::array<double, 5> mass = measured ? *m : std::array<double, 5>{};
    const int solids = px_solid_count(body.id());
    double box[6];
    const bool boxed = px_bbox(body.id(), box) == 1;
    info.volume = measured && solids > 0 ? mass[0] : 0;
    if (measured) {
        info.area = mass[1];
        info.cog = {mass[2], mass[3], mass[4]};
    }
    if (boxed) std::copy(box, box + 6, info.bbox.begin());
    info.surface = solids == 0;
    info.key = std::move(key);
    return info;
}

Model rebuild_depth(const model::Document& doc, int depth) {
    Ctx ctx;
    ctx.meshes = doc.meshes;
    ctx.depth = depth;
    std::vector<std::string> keys;
    model::RebuildReport report;
    report.features.reserve(doc.features.size());

    for (const model::Feature& feature : doc.features) {
        model::FeatureStatus status;
        status.id = feature.id;
        if (feature.suppressed) {
            report.features.push_back(std::move(status));
            continue;
        }
        ctx.bodies.begin_feature();
        Outcome outcome = apply_guarded(feature, ctx);

        std::vector<std::optional<std::size_t>> origins(ctx.bodies.size());
        for (std::size_t i = 0; i < origins.size(); ++i) origins[i] = ctx.bodies.origin(i);
        keys = carry_keys(keys, origins, feature.id);

        if (auto it = ctx.moved.find(feature.id); it != ctx.moved.end()) {
            status.planeOrigin = it->second.first;
            status.attachPoint = it->second.second;
            ctx.moved.erase(it);
        }
        status.refs = find_refs(feature, ctx.bodies.shapes());
        status.ok = outcome.has_value();
        if (!outcome) status.error = std::move(outcome.error());
        report.features.push_back(std::move(status));
    }

    Model model;
    model.shapes = ctx.bodies.take();
    report.bodies.reserve(model.shapes.size());
    for (std::size_t i = 0; i < model.shapes.size(); ++i)
        report.bodies.push_back(body_info(model.shapes[i], keys[i], ctx.measures));
    model.report = std::move(report);
    return model;
}

}  // namespace rebuild
