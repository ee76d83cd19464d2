// Finding the references of sketches and work geometry again (see work_refs.h).
#include "rebuild/work_refs.h"

#include <algorithm>

#include "rebuild/scene.h"
#include "rebuild/vec.h"

namespace rebuild {

namespace {

using Entry = std::optional<model::GeoSrc>;

// Sketches give one entry per entity link that has srcM; a work plane always gives two entries,
// base then axis, even when null; a work axis gives one per ref. find_refs answers in this same
// order.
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
    // Null when the entry is empty, names no body, names a body index past the list, or has no
    // point.
    if (!entry || !entry->body || *entry->body >= bodies.size() || !entry->p) return std::nullopt;
    occt::RefKind kind;
    occt::Vec3 dir{0, 0, 0};
    // Edges and faces use the stored direction when there is one; a vertex has none, so dir stays
    // zero. Any other element name gives null.
    if (entry->el == "edge") {
        kind = occt::RefKind::edge;
        if (entry->d) dir = to_occt(*entry->d);
    } else if (entry->el == "face") {
        kind = occt::RefKind::face;
        if (entry->d) dir = to_occt(*entry->d);
    } else if (entry->el == "vertex") {
        kind = occt::RefKind::vertex;
    } else {
        return std::nullopt;
    }
    const occt::Shape& body = bodies[*entry->body];
    // A reference no element soundly stands for is null: the workbench keeps what it had.
    auto found = body.find_pick(kind, to_occt(*entry->p), dir, occt::PickDirection::own, radius);
    // Both a failed search and a search that found nothing give null.
    if (!found || !*found) return std::nullopt;
    auto record = body.ref_geom(kind, **found);
    // Null as well when the found element yields no reference geometry.
    if (!record || !*record) return std::nullopt;
    return **record;
}

}  // namespace

std::optional<std::vector<std::optional<model::RefGeom>>> find_refs(const model::Feature& feature,
                                                                    std::span<const occt::Shape> bodies,
                                                                    Measures& measures) {
    const auto entries = references(feature);
    // When no entry names a body, the whole result is null rather than a list of nulls.
    if (std::none_of(entries.begin(), entries.end(), [](const Entry& e) { return e && e->body; })) return std::nullopt;
    // The search radius is 30% of the scene diagonal, at least 5: a diagonal of 100 gives 30, one
    // of 10 gives 5, and no boxes (size 100) gives 30.
    const double radius = std::max(0.3 * scene_size(bodies, measures), 5.0);
    std::vector<std::optional<model::RefGeom>> out;
    out.reserve(entries.size());
    // One result per entry, positions matching references(); entries without a body come out null.
    for (const auto& e : entries) out.push_back(find(e, bodies, radius));
    return out;
}

}  // namespace rebuild
