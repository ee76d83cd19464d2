// Body patterns, replays of recorded tools and their tap threads, and the placement matrices of
// patterns and mirrors (see body_ops.h).
#include <cmath>

#include "rebuild/body_ops.h"
#include "rebuild/messages.h"

namespace rebuild {

namespace {

// Cuts each recorded tap thread into the record's target body once per matrix, moving the thread
// origin as a point and its direction by the linear part only, so a shift moves the start but
// keeps the axis. The body is replaced after every thread, so each thread cuts the already
// threaded shape, and the first failure stops with earlier threads left in place. A record without
// threads succeeds at once, even when its target is gone.
Outcome thread_copies(Bodies& bodies, const ToolRecord& record, std::span<const Matrix> matrices) {
    if (record.threads.empty()) return {};
    if (!record.target || *record.target >= bodies.size())
        return failure(fill(msg::kTappedCopyUnthreaded, {msg::kBodyMissing}));
    const std::size_t t = *record.target;
    for (const Matrix& m : matrices) {
        for (const TapThread& th : record.threads) {
            auto threaded = bodies[t].thread(moved_point(m, th.origin), moved_direction(m, th.direction), false,
                                             th.radius, th.pitch, th.length);
            if (!threaded) return failure(fill(msg::kTappedCopyUnthreaded, {threaded.error()}));
            bodies.replace(t, std::move(*threaded));
        }
    }
    return {};
}

}  // namespace

// With feature ids, the body index is ignored and the recorded tools are replayed. Otherwise each
// copy is made from the untouched body, not from the accumulator, and fused in turn, so N matrices
// give N+1 instances rather than doubling each step. The body is replaced only after every fuse
// has succeeded.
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

// The ids are handled in order, so an unknown id fails after earlier ids have already changed the
// bodies. For one id, every piece is moved under every matrix before anything is combined (2
// pieces and 3 matrices give 6 copies), and all of them go to a single combine_many.
Outcome replay(Bodies& bodies, Measures& measures, const ToolMap& tools, std::span<const std::string> ids,
               std::span<const Matrix> matrices) {
    // This fails even for an empty id list whenever no tool has been recorded.
    if (tools.empty()) return failure(msg::kPatternedFeatureMissing);
    for (const auto& id : ids) {
        auto it = tools.find(id);
        if (it == tools.end()) return failure(msg::kPatternedFeatureMissing);
        const ToolRecord& record = it->second;
        std::vector<occt::Shape> copies;
        copies.reserve(matrices.size() * record.pieces.size());
        for (const Matrix& m : matrices) {
            for (const occt::Shape& piece : record.pieces) {
                auto copy = piece.transform(m);
                if (!copy) return failure(std::move(copy.error()));
                copies.push_back(std::move(*copy));
            }
        }
        // A record with no pieces is skipped, and so are its threads.
        if (copies.empty()) continue;
        // A feature that made a new body is replayed as a join, so its copies fuse into the target
        // instead of adding bodies.
        const model::Op op = record.op == model::Op::New ? model::Op::Join : record.op;
        if (auto done = combine_many(bodies, measures, std::move(copies), op, record.target); !done) return done;
        if (auto done = thread_copies(bodies, record, matrices); !done) return done;
    }
    return {};
}

// Identity linear part, with v as the translation column.
Matrix translation(const occt::Vec3& v) { return {1, 0, 0, v.x, 0, 1, 0, v.y, 0, 0, 1, v.z}; }

// The reflection is I − 2nnᵀ with offset 2(o·n)n, which fixes every point of the plane. For
// o=(0,0,5) and n=(0,0,1), z goes to 10 − z. n is not normalised here.
Matrix reflection(const occt::Vec3& o, const occt::Vec3& n) {
    const double on = o.x * n.x + o.y * n.y + o.z * n.z;
    const double v[3] = {n.x, n.y, n.z};
    Matrix m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[i * 4 + j] = (i == j ? 1.0 : 0.0) - 2 * v[i] * v[j];
        m[i * 4 + 3] = 2 * on * v[i];
    }
    return m;
}

// Applies only the left 3×3 block; the translation column is ignored.
occt::Vec3 moved_direction(const Matrix& m, const occt::Vec3& d) {
    return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[4] * d.x + m[5] * d.y + m[6] * d.z,
            m[8] * d.x + m[9] * d.y + m[10] * d.z};
}

occt::Vec3 moved_point(const Matrix& m, const occt::Vec3& p) {
    const occt::Vec3 q = moved_direction(m, p);
    return {q.x + m[3], q.y + m[7], q.z + m[11]};
}

// The Rodrigues rotation about the unit axis, then the offset o − R·o so that o stays fixed. For
// o=(1,0,0), a=(0,0,1) and theta=π/2, R·o=(0,1,0), the offset is (1,−1,0), and o maps back to
// itself. An axis shorter than 1e-15 is used as given.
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
