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
    // Each body's picks are looked for in one call, which gathers the body's elements once; the
    // answers are then read in the order of the list, so that the first pick lost or failed is
    // the one reported, as if they had been looked for one by one.
    std::map<std::size_t, std::vector<std::size_t>> on_body;  // body -> indices into refs
    for (std::size_t i = 0; i < refs.size(); ++i) on_body[refs[i].body].push_back(i);
    std::vector<const Expected<std::optional<occt::Vec3>>*> answer(refs.size(), nullptr);
    std::vector<std::vector<Expected<std::optional<occt::Vec3>>>> answers;
    answers.reserve(on_body.size());
    for (const auto& [body, indices] : on_body) {
        std::vector<occt::Vec3> points, directions;
        for (std::size_t i : indices) {
            points.push_back(to_occt(refs[i].p));
            directions.push_back(refs[i].d ? to_occt(*refs[i].d) : occt::Vec3{});
        }
        answers.push_back(bodies[body].find_picks(kind, points, directions, occt::PickDirection::own, radius));
        for (std::size_t k = 0; k < answers.back().size(); ++k) answer[indices[k]] = &answers.back()[k];
    }
    PointGroups groups;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        // A pick left out follows a failed one on its body, which comes first in the list.
        if (!answer[i]) return failure(lost_pick(kind, i + 1));
        const auto& found = *answer[i];
        if (!found) return failure(found.error());
        if (!*found) return failure(lost_pick(kind, i + 1));
        groups[refs[i].body].push_back(**found);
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
