// The picks of a document and their finding times (see pick_timing.h).
#include "pick_timing.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <variant>

#include "lib/parse.h"
#include "plovex_occt.h"
#include "rebuild/replay.h"
#include "rebuild/scene.h"

namespace picks {

namespace {

// The stored references of a feature: kind, sense, and (point, direction or zero) pairs.
struct Refs {
    // kind is 0 for edge references (fillet, chamfer) and 1 for face references; sense stays 0
    // except for hole positions, whose direction is the hole's normal.
    int kind = 0;
    int sense = 0;
    std::size_t body = 0;
    // points and bodies run in parallel: entry i of each comes from the same stored reference.
    std::vector<std::pair<model::Vec3, model::Vec3>> points;
    std::vector<std::size_t> bodies;
};

// Only the variant's active alternative matches a get_if, so at most one branch fills the result;
// features of any other kind give no points, and `of` skips them.
Refs refs_of(const model::Feature& f) {
    Refs out;
    auto sub = [&](std::span<const model::SubRef> refs, int kind) {
        out.kind = kind;
        for (const auto& r : refs) {
            // A reference stored without a direction gets the zero vector.
            out.points.push_back({r.p, r.d.value_or(model::Vec3{})});
            out.bodies.push_back(r.body);
        }
    };
    if (const auto* k = std::get_if<model::kinds::Fillet>(&f.kind)) sub(k->edges, 0);
    if (const auto* k = std::get_if<model::kinds::Chamfer>(&f.kind)) sub(k->edges, 0);
    if (const auto* k = std::get_if<model::kinds::Shell>(&f.kind)) sub(k->faces, 1);
    if (const auto* k = std::get_if<model::kinds::Draft>(&f.kind)) sub(k->faces, 1);
    if (const auto* k = std::get_if<model::kinds::DeleteFace>(&f.kind)) sub(k->faces, 1);
    // A thicken in "body" mode names no faces, so it gives no picks.
    if (const auto* k = std::get_if<model::kinds::Thicken>(&f.kind); k && k->mode != "body") sub(k->faces, 1);
    // A hole placed by a sketch has no stored positions; otherwise each position is paired with
    // the hole's one normal and body.
    if (const auto* k = std::get_if<model::kinds::Hole>(&f.kind); k && !k->sketch) {
        out.kind = 1;
        out.sense = 1;
        for (const auto& p : k->positions) {
            out.points.push_back({p, k->normal});
            out.bodies.push_back(k->body);
        }
    }
    return out;
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// An unparsable document gives no picks. Each feature with references costs one rebuild of the
// features before it, so a pick's body is the shape that feature sees.
std::vector<Pick> of(const std::string& document) {
    std::vector<Pick> out;
    auto doc = lib::parse(document);
    if (!doc) return out;
    for (std::size_t k = 0; k < doc->features.size(); ++k) {
        const Refs refs = refs_of(doc->features[k]);
        if (refs.points.empty()) continue;
        // The features before k, with all of the document's meshes.
        model::Document before{{doc->features.begin(), doc->features.begin() + static_cast<std::ptrdiff_t>(k)},
                               doc->meshes};
        rebuild::Model model = rebuild::rebuild_depth(before, 0);
        // The search radius is 30% of the scene size, at least 5: a scene size of 100 gives 30, a
        // size of 10 gives 3 and so 5.
        const double radius = std::max(0.3 * rebuild::scene_size(model.shapes, model.measures), 5.0);
        for (std::size_t i = 0; i < refs.points.size(); ++i) {
            // References to a body the truncated rebuild did not produce are dropped.
            if (refs.bodies[i] >= model.shapes.size()) continue;
            const auto& [p, d] = refs.points[i];
            out.push_back(
                {model.shapes[refs.bodies[i]], refs.kind, refs.sense, {p[0], p[1], p[2]}, {d[0], d[1], d[2]}, radius});
        }
    }
    return out;
}

// The result goes into out and is overwritten by each call; only the time of the whole loop
// counts.
double find_ms(const std::vector<Pick>& all) {
    const auto start = std::chrono::steady_clock::now();
    double out[3];
    for (const Pick& p : all) px_find_pick(p.body.id(), p.kind, p.p.data(), p.d.data(), p.sense, p.radius, out);
    return since(start);
}

double snap_ms(const std::vector<Pick>& all) {
    const auto start = std::chrono::steady_clock::now();
    double out[3];
    // The same picks with the older snap, whose argument order puts the result before the radius.
    for (const Pick& p : all) px_snap_ref(p.body.id(), p.kind, p.p.data(), p.d.data(), out, p.radius);
    return since(start);
}

}  // namespace picks
