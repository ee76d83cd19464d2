// The cage-to-body road of the form feature.
#include "form/to_brep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace form {

// Each stage runs only if the one before it succeeded, and the first error text is passed on
// unchanged. The topology and poles are built from the refined cage, not the cleaned one, so
// patch_poles gets the cage that refine prepared.
Expected<std::vector<Grid>> cage_grids(const std::vector<P3>& verts, const std::vector<std::vector<std::size_t>>& faces,
                                       const std::vector<std::array<std::size_t, 2>>& creases) {
    auto cleaned = clean(verts, faces, creases);
    if (!cleaned) return std::unexpected(std::move(cleaned.error()));
    auto refined = refine(std::move(*cleaned));
    if (!refined) return std::unexpected(std::move(refined.error()));
    auto topo = Topo::build(refined->cage);
    if (!topo) return std::unexpected(std::move(topo.error()));
    return grids(*topo, patch_poles(*topo));
}

double kernel_tolerance(const std::vector<Grid>& grids) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    P3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    bool any = false;
    for (const Grid& g : grids) {
        for (const P3& p : g.poles) {
            any = true;
            for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
        }
    }
    // With no poles the box stays at plus and minus infinity, so the diagonal is taken as 0
    // instead. Example: a pole box 100 by 100 by 100 has a diagonal of about 173.2, giving a
    // tolerance of about 1.73e-4; an empty list gives the floor of 1e-6.
    const double d = any ? std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]) : 0;
    return std::max(d * 1e-6, 1e-6);
}

occt::Result to_brep(const std::vector<P3>& verts, const std::vector<std::vector<std::size_t>>& faces,
                     const std::vector<std::array<std::size_t, 2>>& creases) {
    auto made = cage_grids(verts, faces, creases);
    if (!made) return std::unexpected(std::move(made.error()));
    std::vector<occt::BsplineGrid> nets;
    nets.reserve(made->size());
    for (const Grid& g : *made) {
        // The net takes the grid's sizes and flags. Its poles start empty and are filled below,
        // one P3 at a time as three coordinates, in the grid's own order.
        occt::BsplineGrid net{g.nu, g.nv, {}, g.flags};
        net.poles.reserve(g.poles.size());
        for (const P3& p : g.poles) net.poles.push_back({p[0], p[1], p[2]});
        nets.push_back(std::move(net));
    }
    return occt::bspline_grids(nets, kernel_tolerance(*made));
}

}  // namespace form
