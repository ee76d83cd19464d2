// The lofted flange of the replay: a sheet spanned between two or more rails (curves of sketches
// that may lie on different planes), lofted as a surface, thickened into a solid and developed
// by laying the strips between its rails flat. Each lofted flange is a piece of its own.
#include "rebuild/feature_sm.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <variant>

#include "rebuild/checks.h"
#include "rebuild/feature_helpers.h"
#include "rebuild/messages.h"
#include "rebuild/paths.h"
#include "rebuild/sampling.h"
#include "rebuild/vec.h"

namespace rebuild {

namespace {

namespace k = model::kinds;
using occt::Vec2;
using occt::Vec3;

constexpr std::size_t kLinePoints = 9;     // per line, both ends included
constexpr std::size_t kBezierPoints = 16;  // per cubic span
constexpr std::size_t kStations = 72;      // samples per rail across the sheet
constexpr std::size_t kDense = 400;        // samples that place the stations of three or more rails

template <class... F>
struct Overload : F... {
    using F::operator()...;
};

struct Rail {
    occt::Plane plane;
    std::vector<Vec2> points;  // in the sketch's coordinates
};

// Appends a point unless it lies on the last one (the shared end of two segments is taken once).
void add_point(std::vector<Vec2>& out, const Vec2& p) {
    if (out.empty() || std::abs(p.x - out.back().x) + std::abs(p.y - out.back().y) > 1e-9) out.push_back(p);
}

// A closed curve runs back to its start, so the rail's spline closes without a slit.
void add_closed(std::vector<Vec2>& out, std::span<const Vec2> ring) {
    for (const Vec2& p : ring) add_point(out, p);
    if (!ring.empty()) out.push_back(ring.front());
}

Expected<Rail> collect_rail(const model::PathRef& ref, const Ctx& ctx) {
    const SketchData* sketch = find_sketch(ctx, ref.sketch);
    if (!sketch) return failure(msg::kProfileSketchNotFound);
    auto segs = path_segs(sketch->geom, ref.geom);
    if (!segs) return failure(segs.error());
    std::vector<Vec2> pts;
    for (const occt::Seg& seg : *segs) {
        std::visit(Overload{
                       [&](const occt::Seg::Line& s) {
                           for (std::size_t i = 0; i < kLinePoints; ++i) {
                               const double t = static_cast<double>(i) / (kLinePoints - 1);
                               add_point(pts, {s.a.x + (s.b.x - s.a.x) * t, s.a.y + (s.b.y - s.a.y) * t});
                           }
                       },
                       [&](const occt::Seg::Arc& s) {
                           for (const Vec2& p : sheet::region_polygon(std::span(&seg, 1))) add_point(pts, p);
                           add_point(pts, s.b);
                       },
                       // sampled along the curve (an ellipse by 48 points, not its centre)
                       [&](const occt::Seg::Circle&) { add_closed(pts, sheet::region_polygon(std::span(&seg, 1))); },
                       [&](const occt::Seg::Ellipse&) { add_closed(pts, sheet::region_polygon(std::span(&seg, 1))); },
                       [&](const occt::Seg::Spline& s) {
                           const auto through = s.points.size() > 2 ? natural_spline(s.points) : s.points;
                           for (const Vec2& p : through) add_point(pts, p);
                       },
                       [&](const occt::Seg::Bezier& s) {
                           if (s.poles.empty()) return;
                           for (const Vec2& p : bezier_points(s.poles, kBezierPoints)) add_point(pts, p);
                       },
                   },
                   seg.kind);
    }
    return Rail{sketch->plane, std::move(pts)};
}

std::vector<Vec3> in_space(const Rail& rail) {
    std::vector<Vec3> out;
    out.reserve(rail.points.size());
    for (const Vec2& p : rail.points) out.push_back(rail.plane.to3d(p.x, p.y));
    return out;
}

// The stations of three or more rails: equal steps along the rails' mean direction, each rail
// sampled where it crosses the plane of the station.
std::vector<std::vector<Vec3>> station_rows(const std::vector<std::vector<Vec3>>& dense) {
    Vec3 d{0, 0, 0};
    for (const auto& rail : dense) d = d + (rail.back() - rail.front());
    d = normalized(d);
    const Vec3 p0 = dense.front().front();
    auto proj = [&](const Vec3& x) { return dot(x - p0, d); };
    double lo = proj(dense.front().front()), hi = proj(dense.front().back());
    for (const auto& rail : dense) lo = std::min(lo, proj(rail.front())), hi = std::max(hi, proj(rail.back()));
    std::vector<std::vector<Vec3>> rows;
    for (const auto& rail : dense) {
        std::vector<Vec3> row;
        row.reserve(kStations);
        for (std::size_t i = 0; i < kStations; ++i) {
            const double c = lo + (hi - lo) * static_cast<double>(i) / (kStations - 1);
            if (c <= proj(rail.front())) {
                row.push_back(rail.front());
                continue;
            }
            auto past = std::find_if(rail.begin(), rail.end(), [&](const Vec3& x) { return proj(x) >= c; });
            if (past == rail.end()) {
                row.push_back(rail.back());
                continue;
            }
            const Vec3 a = *(past - 1), b = *past;
            const double f = (c - proj(a)) / std::max(proj(b) - proj(a), 1e-12);
            row.push_back(a + (b - a) * f);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// A rail as the command names its picks: rail 1 first, rail 2 last, the middle rails between.
std::string rail_name(std::size_t i, std::size_t count) {
    if (i == 0) return "rail 1";
    if (i + 1 == count) return "rail 2";
    return "middle rail " + std::to_string(i);
}

// Two rails on one curve leave the loft nothing to span between them (and the kernel's loft fails
// inside on such sections): the first such pair as the feature's error. The rails run one way.
std::optional<std::string> repeated_rail(const std::vector<std::vector<Vec3>>& spaced) {
    constexpr double kApart = 1e-6;
    std::vector<std::vector<Vec3>> samples;
    for (const auto& rail : spaced) samples.push_back(resample(rail, kStations));
    for (std::size_t j = 1; j < samples.size(); ++j) {
        for (std::size_t i = 0; i < j; ++i) {
            double most = 0;
            for (std::size_t k = 0; k < kStations; ++k) most = std::max(most, length(samples[i][k] - samples[j][k]));
            if (most <= kApart)
                return fill(msg::kRailRepeated, {rail_name(j, samples.size()), rail_name(i, samples.size())});
        }
    }
    return std::nullopt;
}

double volume_of(const occt::Shape& solid) {
    const auto props = solid.mass_props();
    return props ? props->volume : 0;
}

}  // namespace

Vec3 loft_reference(std::span<const std::vector<Vec3>> rows) {
    const std::size_t mid = kStations / 2;
    if (rows.size() == 2) return (rows[0][mid] + rows[1][mid]) * 0.5;
    return rows[rows.size() / 2][mid];
}

Outcome apply_sm_loft(const k::SmLoft& f, Ctx& ctx) {
    if (auto ok = check_sheet_thickness(f.thickness); !ok) return ok;
    // the loft's section order: the first rail, the middle ones, the last
    std::vector<const model::PathRef*> refs{&f.path};
    for (const auto& m : f.mids) refs.push_back(&m);
    refs.push_back(&f.path2);
    std::vector<Rail> rails;
    for (const model::PathRef* ref : refs) {
        auto rail = collect_rail(*ref, ctx);
        if (!rail) return failure(rail.error());
        rails.push_back(std::move(*rail));
    }
    for (const Rail& rail : rails)
        if (rail.points.size() < 2) return failure(msg::kPickOpenRails);

    // Every rail runs the way the first one does.
    std::vector<std::vector<Vec3>> spaced;
    for (const Rail& rail : rails) spaced.push_back(in_space(rail));
    const Vec3 s0 = spaced.front().front(), e0 = spaced.front().back();
    for (std::size_t i = 1; i < rails.size(); ++i) {
        const Vec3 s = spaced[i].front(), e = spaced[i].back();
        if (length(s0 - s) + length(e0 - e) > length(s0 - e) + length(e0 - s)) {
            std::reverse(rails[i].points.begin(), rails[i].points.end());
            std::reverse(spaced[i].begin(), spaced[i].end());
        }
    }
    if (auto repeated = repeated_rail(spaced)) return failure(*repeated);

    // One sheet, one thickness: a later lofted flange is as thick as the sheet it joins.
    const bool first = ctx.sheet.plates.empty() && ctx.sheet.lofts.empty();
    const double thickness = first ? f.thickness : ctx.sheet.thickness;

    std::vector<occt::Shape> wires;
    for (const Rail& rail : rails) {
        const occt::Seg spline{occt::Seg::Spline{rail.points}};
        auto wire = occt::wire_from_segs(rail.plane, std::span(&spline, 1));
        if (!wire) return failure(wire.error());
        wires.push_back(std::move(*wire));
    }
    auto surface = occt::loft(wires, false, rails.size() == 2);
    if (!surface) return failure(surface.error());

    std::vector<std::vector<Vec3>> rows;
    if (rails.size() == 2) {
        for (const auto& rail : spaced) rows.push_back(resample(rail, kStations));
    } else {
        std::vector<std::vector<Vec3>> dense;
        for (const auto& rail : spaced) dense.push_back(resample(rail, kDense));
        rows = station_rows(dense);
    }
    const Vec3 reference = loft_reference(rows);

    auto solid = surface->thicken_face_raw(reference, thickness);
    if (!solid) return failure(solid.error());
    double used = thickness;
    if (volume_of(*solid) < 0) {
        auto other = surface->thicken_face_raw(reference, -thickness);
        if (other && other->mass_props() && volume_of(*other) > 0) {
            solid = std::move(other);
            used = -thickness;
        }
    }
    if (f.flip) {
        solid = surface->thicken_face(reference, -used);
        if (!solid) return failure(solid.error());
    }

    ctx.sheet.add_loft(std::move(*solid), sheet::unfold_rows(rows), thickness);
    return sheet_update(ctx);
}

}  // namespace rebuild
