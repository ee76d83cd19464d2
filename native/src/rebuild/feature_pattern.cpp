// Rectangular, circular and sketch-point patterns and mirrors: each makes its placement matrices
// and repeats the listed features (their recorded tools) or, without features, the whole body. A
// pattern of more instances than kMostInstances fails before any geometry is made.
#include <cmath>
#include <numbers>

#include "rebuild/apply.h"
#include "rebuild/body_ops.h"
#include "rebuild/checks.h"
#include "rebuild/feature_helpers.h"
#include "rebuild/messages.h"
#include "rebuild/vec.h"

namespace rebuild {

namespace {

// The most instances one pattern makes, the original counted.
constexpr std::size_t kMostInstances = 10000;

Outcome too_many() { return failure(fill(msg::kPatternTooLarge, {std::to_string(kMostInstances)})); }

Outcome repeat(Ctx& ctx, std::size_t body, std::span<const std::string> features, std::span<const Matrix> matrices) {
    return pattern(ctx.bodies, ctx.measures, ctx.tools, body, features, matrices);
}

}  // namespace

Outcome apply_pattern_rect(const model::kinds::PatternRect& f, Ctx& ctx) {
    const std::size_t n1 = std::max<std::size_t>(f.count1, 1), n2 = std::max<std::size_t>(f.count2, 1);
    // Each count is bounded first, so that their product cannot overflow.
    if (n1 > kMostInstances || n2 > kMostInstances || n1 * n2 > kMostInstances) return too_many();
    if (auto ok = check_length("spacing1", f.spacing1); !ok) return ok;
    if (auto ok = check_length("spacing2", f.spacing2); !ok) return ok;
    if (n1 > 1) {
        if (auto ok = check_direction("dir1", f.dir1); !ok) return ok;
    }
    if (n2 > 1) {
        if (auto ok = check_direction("dir2", f.dir2.value_or(model::Vec3{})); !ok) return ok;
    }
    const occt::Vec3 u = normalized(to_occt(f.dir1));
    const occt::Vec3 v = f.dir2 ? normalized(to_occt(*f.dir2)) : occt::Vec3{};
    std::vector<Matrix> matrices;
    matrices.reserve(n1 * n2 - 1);
    for (std::size_t i = 0; i < n1; ++i) {
        for (std::size_t j = 0; j < n2; ++j) {
            if (i == 0 && j == 0) continue;
            matrices.push_back(
                translation(u * (static_cast<double>(i) * f.spacing1) + v * (static_cast<double>(j) * f.spacing2)));
        }
    }
    return repeat(ctx, f.body, f.features, matrices);
}

// A full turn spreads the instances evenly; an arc puts the last one at its end.
Outcome apply_pattern_circ(const model::kinds::PatternCirc& f, Ctx& ctx) {
    const std::size_t n = std::max<std::size_t>(f.count, 1);
    if (n > kMostInstances) return too_many();
    if (auto ok = check_point("origin", f.origin); !ok) return ok;
    if (auto ok = check_angle("angle", f.angle); !ok) return ok;
    if (n > 1) {
        if (auto ok = check_direction("axis", f.axis); !ok) return ok;
    }
    const bool full = std::abs(f.angle - 360) < 1e-9;
    const double step = f.angle / static_cast<double>(full ? n : std::max<std::size_t>(n - 1, 1));
    std::vector<Matrix> matrices;
    matrices.reserve(n - 1);
    for (std::size_t i = 1; i < n; ++i)
        matrices.push_back(
            rotation(to_occt(f.origin), to_occt(f.axis), static_cast<double>(i) * step * std::numbers::pi / 180));
    return repeat(ctx, f.body, f.features, matrices);
}

// The sketch's first point is the base; every further point gets a copy moved by its offset.
Outcome apply_pattern_sketch(const model::kinds::PatternSketch& f, Ctx& ctx) {
    const SketchData* sketch = find_sketch(ctx, f.sketch);
    if (!sketch) return failure(msg::kPatternSketchNotFound);
    const std::vector<occt::Vec3> points = sketch_points(*sketch, false);
    if (points.size() < 2) return failure(msg::kPatternTooFewPoints);
    if (points.size() > kMostInstances) return too_many();
    std::vector<Matrix> matrices;
    matrices.reserve(points.size() - 1);
    for (std::size_t i = 1; i < points.size(); ++i) matrices.push_back(translation(points[i] - points.front()));
    return repeat(ctx, f.body, f.features, matrices);
}

// Features are replayed mirrored as they were recorded; a body's mirror image is added as a new
// body, or fused with it.
Outcome apply_mirror(const model::kinds::Mirror& f, Ctx& ctx) {
    if (auto ok = check_point("origin", f.origin); !ok) return ok;
    if (auto ok = check_direction("normal", f.normal); !ok) return ok;
    const Matrix m = reflection(to_occt(f.origin), normalized(to_occt(f.normal)));
    if (!f.features.empty()) return replay(ctx.bodies, ctx.measures, ctx.tools, f.features, std::span(&m, 1));
    if (f.body >= ctx.bodies.size()) return failure(msg::kMirrorBodyMissing);
    auto image = ctx.bodies[f.body].transform(m);
    if (!image) return failure(std::move(image.error()));
    if (!f.merge) {
        ctx.bodies.append(std::move(*image));
        return {};
    }
    auto fused = ctx.bodies[f.body].fuse(*image);
    if (!fused) return failure(std::move(fused.error()));
    ctx.bodies.replace(f.body, std::move(*fused));
    return {};
}

}  // namespace rebuild
