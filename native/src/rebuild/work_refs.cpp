// Finding the references of sketches and work geometry again (see work_refs.h).
#include "rebuild/work_refs.h"

#include <algorithm>

#include "plovex_occt.h"
#include "rebuild/scene.h"

namespace rebuild {

namespace {

using Entry = std::optional<model::GeoSrc>;

std::vector<Entry> references(const model::Feature& feature) {
    std::vector<Entry> out;
    if (const auto* s = std::get_if<model::kinds::Sketch>(&feature.kind)) {
        if (!s->sketch) return out;
        for (const auto& link : s->sketch->entities) {
            if (link.srcM) out.push_back(link.srcM);
        }
    } else if (const auto* p = std::get_if<model::kinds::WorkPlane>(&feature.kind)) {
        out.push_back(p->baseSrc);
        out.push_back(p->axisSrc);
    } else if (const auto* a = std::get_if<model::kinds::WorkAxis>(&feature.kind)) {
        for (const auto& r : a->refs) out.push_back(r.src);
    }
    return out;
}

std::optional<model::RefGeom> find(const Entry& entry, std::span<const occt::Shape> bodies, double radius) {
    if (!entry || !entry->body || *entry->body >= bodies.size() || !entry->p) return std::nullopt;
    int kind;
    int as_face;
    model::Vec3 dir{0, 0, 0};
    if (entry->el == "edge") {
        kind = 0, as_face = 0;
        if (entry->d) dir = *entry->d;
    } else if (entry->el == "face") {
        kind = 1, as_face = 1;
        if (entry->d) dir = *entry->d;
    } else if (entry->el == "vertex") {
        kind = 2, as_face = 0;
    } else {
        return std::nullopt;
    }
    const int id = bodies[*entry->body].id();
    model::Vec3 point = *entry->p;
    double snapped[3];
    if (px_snap_ref(id, as_face, entry->p->data(), dir.data(), snapped, radius) == 1) point = {snapped[0], snapped[1], snapped[2]};
    model::RefGeom record;
    if (px_ref_geom(id, kind, point.data(), record.data()) != 1) return std::nullopt;
    return record;
}

}  // namespace

std::optional<std::vector<std::optional<model::RefGeom>>> find_refs(const model::Feature& feature,
                                                                    std::span<const occt::Shape> bodies) {
    const auto entries = references(feature);
    if (std::none_of(entries.begin(), entries.end(), [](const Entry& e) { return e && e->body; })) return std::nullopt;
    const double radius = std::max(0.3 * scene_size(bodies), 5.0);
    std::vector<std::optional<model::RefGeom>> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.push_back(find(e, bodies, radius));
    return out;
}

}  // namespace rebuild
