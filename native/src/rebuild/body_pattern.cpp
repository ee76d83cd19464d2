// Body patterns, replays of recorded tools, and rotation matrices (see body_ops.h).
#include <cmath>

#include "rebuild/body_ops.h"
#include "rebuild/messages.h"

namespace rebuild {

Outcome pattern(Bodies& bodies, Measures& measures, const ToolMap& tools, std::size_t body,
                std::span<const std::string> ids, std::span<const Matrix> matrices) {
    if (!ids.empty()) return replay(bodies, measures, tools, ids, matrices);
    if (body >= bodies.size()) return failure(msg::kPatternBodyMissing);
    occt::Shape acc = bodies[body];
    for (const Matrix& m : matrices) {
        auto copy = bodies[body].transform(m);
        if (!copy) return failure(std::move(copy.error()));
        auto fused = acc.fuse(*copy);
        if (!fused) return failure(std::move(fused.error()));
        acc = std::move(*fused);
    }
    bodies.replace(body, std::move(acc));
    return {};
}

Outcome replay(Bodies& bodies, Measures& measures, const ToolMap& tools, std::span<const std::string> ids,
               std::span<const Matrix> matrices) {
    if (tools.empty()) return failure(msg::kPatternedFeatureMissing);
    for (const auto& id : ids) {
        auto it = tools.find(id);
        if (it == tools.end()) return failure(msg::kPatternedFeatureMissing);
        const ToolRecord& record = it->second;
        std::vector<occt::Shape> copies;
        copies.reserve(matrices.size());
        for (const Matrix& m : matrices) {
            auto copy = record.shape.transform(m);
            if (!copy) return failure(std::move(copy.error()));
            copies.push_back(std::move(*copy));
        }
        auto fused = fuse_all(std::move(copies));
        if (!fused) return failure(std::move(fused.error()));
        if (!*fused) continue;
        const model::Op op = record.op == model::Op::New ? model::Op::Join : record.op;
        if (auto done = combine(bodies, measures, std::move(**fused), op, record.target); !done) return done;
    }
    return {};
}

Matrix rotation(const occt::Vec3& o, const occt::Vec3& a, double theta) {
    const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    const occt::Vec3 u = l >= 1e-15 ? occt::Vec3{a.x / l, a.y / l, a.z / l} : a;
    const double c = std::cos(theta), s = std::sin(theta), k = 1 - c;
    const double r[9] = {c + k * u.x * u.x,       k * u.x * u.y - s * u.z, k * u.x * u.z + s * u.y,
                         k * u.x * u.y + s * u.z, c + k * u.y * u.y,       k * u.y * u.z - s * u.x,
                         k * u.x * u.z - s * u.y, k * u.y * u.z + s * u.x, c + k * u.z * u.z};
    Matrix m{};
    const double p[3] = {o.x, o.y, o.z};
    for (int i = 0; i < 3; ++i) {
        double rp = 0;
        for (int j = 0; j < 3; ++j) {
            m[i * 4 + j] = r[i * 3 + j];
            rp += r[i * 3 + j] * p[j];
        }
        m[i * 4 + 3] = p[i] - rp;
    }
    return m;
}

}  // namespace rebuild
