// Re-anchoring picked references by body (see picked.h).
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

occt::Vec3 anchor(const occt::Shape& body, occt::RefKind kind, const occt::Vec3& point, const occt::Vec3& direction,
                  double radius) {
    auto snapped = body.snap_ref(kind, point, direction, radius);
    return snapped && *snapped ? **snapped : point;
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
    for (const auto& ref : refs) {
        const occt::Vec3 d = ref.d ? to_occt(*ref.d) : occt::Vec3{};
        groups[ref.body].push_back(anchor(bodies[ref.body], kind, to_occt(ref.p), d, radius));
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
