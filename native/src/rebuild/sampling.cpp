// Sampling of profile curves into polylines (see sampling.h).
#include "rebuild/sampling.h"

#include <algorithm>
#include <cmath>

#include "rebuild/messages.h"
#include "rebuild/vec.h"

namespace rebuild {

// Lines A→B and B→C give [A, B, C]; each line's start after the first is not read, so the chain is
// taken to be connected. An empty chain gives an empty list, and any arc or curve fails the whole
// chain.
Expected<std::vector<occt::Vec2>> chain_points(std::span<const occt::Seg> chain) {
    std::vector<occt::Vec2> out;
    for (const auto& s : chain) {
        const auto* line = std::get_if<occt::Seg::Line>(&s.kind);
        if (!line) return failure(msg::kContourNotStraight);
        if (out.empty()) out.push_back(line->a);
        out.push_back(line->b);
    }
    return out;
}

std::vector<occt::Vec3> resample(std::span<const occt::Vec3> polyline, std::size_t n) {
    std::vector<occt::Vec3> out;
    if (polyline.empty() || n == 0) return out;
    // A single point, or a request for one sample, gives n copies of the first point.
    if (polyline.size() == 1 || n == 1) return std::vector<occt::Vec3>(n, polyline.front());
    std::vector<double> acc(polyline.size(), 0.0);
    // acc[i] is the arc length from the first point to point i.
    for (std::size_t i = 1; i < polyline.size(); ++i) acc[i] = acc[i - 1] + length(polyline[i] - polyline[i - 1]);
    const double total = acc.back();
    std::size_t h = 0;
    out.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        // Target arc length; for a total of 10 and n = 3 the samples fall at 0, 5 and 10.
        const double s = total * static_cast<double>(k) / static_cast<double>(n - 1);
        while (s > acc[h + 1] && h + 2 < polyline.size()) ++h;
        // The 1e-12 floor keeps a zero-length segment from dividing by zero; the clamp keeps f
        // within the segment.
        const double f = std::clamp((s - acc[h]) / std::max(acc[h + 1] - acc[h], 1e-12), 0.0, 1.0);
        out.push_back(polyline[h] + (polyline[h + 1] - polyline[h]) * f);
    }
    return out;
}

}  // namespace rebuild
