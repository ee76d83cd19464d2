// Bridge operation of form bodies: the B-spline nets flattened into the kernel's arrays.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "bridge/shape.h"
#include "plovex_occt.h"

namespace occt {

// Each grid contributes its nu and nv to `sizes`, so the grid count is capped at INT_MAX / 2 to
// keep twice it within an int.
Result bspline_grids(std::span<const BsplineGrid> grids, double tolerance) {
    if (grids.size() > INT_MAX / 2) return std::unexpected(std::string("form has too many grids"));
    std::vector<std::int32_t> sizes;
    std::vector<double> poles;
    std::vector<std::uint8_t> flags;
    sizes.reserve(2 * grids.size());
    for (const BsplineGrid& g : grids) {
        // The size check uses nu and nv clamped at 0, but `sizes` receives g.nu and g.nv as given.
        const auto nu = static_cast<std::size_t>(std::max(g.nu, 0)), nv = static_cast<std::size_t>(std::max(g.nv, 0));
        // Example: nu 1 and nv 2 need 4 × 7 = 28 poles and 6 flags.
        if (g.poles.size() != (3 * nu + 1) * (3 * nv + 1) || g.flags.size() != 2 * (nu + nv))
            return std::unexpected(std::string("form grid arrays do not match its size"));
        sizes.push_back(g.nu);
        sizes.push_back(g.nv);
        // Each pole becomes 3 doubles, grid after grid, in the order of `sizes`.
        for (const Vec3& p : g.poles) poles.insert(poles.end(), {p.x, p.y, p.z});
        flags.insert(flags.end(), g.flags.begin(), g.flags.end());
    }
    return wrap(px_bspline_grids(static_cast<int>(grids.size()), sizes.data(), poles.data(), flags.data(), tolerance));
}

}  // namespace occt
