// Finding picked references again by body (see picked.h).
#include "rebuild/picked.h"

#include <algorithm>

#include "rebuild/checks.h"
#include "rebuild/messages.h"
#include "rebuild/scene.h"
#include "rebuild/vec.h"

namespace rebuild {

double search_radius(const Bodies& bodies, Measures& measures) {
    return std::max(0.3 * scene_size(bodies.shapes(), measures), 5.0);
}

Expected<occt::Vec3> anchor(const occt::Shape& body, const occt::Vec3& point, const occt::Vec3& direction,
                            double radius, const PickQuery& query) {
    auto found = body.find_pick(query.kind, point, direction, query.sense, radius);
    if (!found) return failure(std::move(found.error()));
    if (!*found) return failure(query.lost);
    return **found;
}

std::string lost_pick(occt::RefKind kind, std::size_t n) {
    const std::string_view word = kind == occt::RefKind::edge   ? "edge"
                                  : kind == occt::RefKind::face ? "face"
                                                                : "vertex";
    return fill(msg::kPickLost, {word, std::to_string(n)});
}

Expected<PointGroups> anchor_groups(const Bodies& bodies, Measures& measures, std::span<const model::SubRef> refs,
                                    occt::RefKind kind) {
    if (refs.empty()) return failure(msg::kNothingSelected);
    for (const auto& ref : refs) {
        if (ref.body >= bodies.size()) return failure(msg::kRefBodyMissing);
        if (auto ok = check_point("reference point", ref.p); !ok) return failure(std::move(ok.error()));
        if (ref.d) {
            if (auto ok = check_point("reference direction", *ref.d); !ok) return failure(std::move(ok.error()));
        }
    }
    const double radius = search_radius(bodies, measures);
    PointGroups groups;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const model::SubRef& ref = refs[i];
        const occt::Vec3 d = ref.d ? to_occt(*ref.d) : occt::Vec3{};
        auto point = anchor(bodies[ref.body], to_occt(ref.p), d, radius,
                            {kind, occt::PickDirection::own, lost_pick(kind, i + 1)});
        if (!point) return failure(std::move(point.error()));
        groups[ref.body].push_back(*point);
    }
    return groups;
}

Outcome change_groups(Bodies& bodies, const PointGroups& groups, const GroupOp& op) {
    for (const auto& [body, points] : groups) {
        auto changed = op(bodies[body], points);
        if (!changed) return failure(std::move(changed.error()));
        bodies.replace(body, std::move(*changed));
    }
    return {};
}

}  // namespace rebuild
