// Grid growth over the patches of an all-quad cage.
#include "form/grids.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>

namespace form {

namespace {

// A patch placed in a grid: its face and the corner of the face at the cell's origin. The cell's u
// runs from corner k to k+1, its v from corner k to k-1.
struct Cell {
    std::size_t face = 0;
    // The face corner (0 to 3) at the cell origin; neighbour() normalises it into that range.
    int rot = 0;
    bool operator==(const Cell&) const = default;
};

enum Dir { kPlusU = 0, kPlusV = 1, kMinusU = 2, kMinusV = 3 };

// Returns quad corner i modulo 4, negative i included, so at(q, -1) is q[3].
std::size_t at(const std::vector<std::size_t>& q, int i) { return q[static_cast<std::size_t>(((i % 4) + 4) % 4)]; }

// The patch pole under offset (a, b) of a cell.
const P3& cell_pole(const std::vector<Poles>& patches, const Cell& c, int a, int b) {
    // Maps cell offsets into the face's own pole grid, whose first index runs from corner 0 to 1
    // and second from corner 0 to 3. With rot 1, cell offset (0, 0) maps to pole (3, 0), the
    // patch's corner 1.
    int i = a, j = b;
    switch (c.rot) {
        case 1: i = 3 - b, j = a; break;
        case 2: i = 3 - a, j = 3 - b; break;
        case 3: i = b, j = 3 - a; break;
        default: break;
    }
    return patches[c.face][static_cast<std::size_t>(4 * i + j)];
}

// Holds the per-face marks for one call. run() seeds and grows grids, grow() adds strips through
// neighbour() and smooth(), and emit() lays out each finished grid.
class Grower {
public:
    // grid_of_ and strip_of_ are sized from faces_, which works only because faces_ is declared
    // before them.
    Grower(const Topo& topo, const std::vector<Poles>& patches)
        : topo_(topo), faces_(topo.cage().faces), patches_(patches), tol_(merge_tolerance(patches)) {}

    // Faces are taken in order, and each unused face seeds a one-cell grid. The grid keeps growing
    // while a pass over the four directions adds any strip. grow is called before the || so that
    // every direction is tried in each pass.
    std::vector<Grid> run() {
        std::vector<bool> used(faces_.size(), false);
        std::vector<Grid> out;
        for (std::size_t f = 0; f < faces_.size(); ++f) {
            if (used[f]) continue;
            used[f] = true;
            std::deque<std::deque<Cell>> rows{{Cell{f, 0}}};
            grid_of_[f] = out.size();
            bool grew = true;
            while (grew) {
                grew = false;
                for (int dir = kPlusU; dir <= kMinusV; ++dir)
                    grew = grow(rows, out.size(), used, static_cast<Dir>(dir)) || grew;
            }
            out.push_back(emit(rows));
        }
        return out;
    }

private:
    // The cage edge on a side of a cell.
    std::pair<std::size_t, std::size_t> side_edge(const Cell& c, Dir d) const {
        // Corners k+1 to k+2 bound the u = 3 side, k−1 to k+2 the v = 3 side, k to k−1 the u = 0
        // side, and k to k+1 the v = 0 side. Callers use the pair through edge_id, so the order
        // within it does not matter.
        const auto& q = faces_[c.face];
        const int k = c.rot;
        switch (d) {
            case kPlusU: return {at(q, k + 2), at(q, k + 1)};
            case kPlusV: return {at(q, k + 2), at(q, k - 1)};
            case kMinusU: return {at(q, k - 1), at(q, k)};
            case kMinusV: return {at(q, k), at(q, k + 1)};
        }
        return {};
    }

    // There is no neighbour across a sharp edge, across an edge with only this face, or when the
    // faces are wound against each other. The rot chosen lays the neighbour's matching side along
    // this side in the same direction. Across +U, for example, its u = 0 side, running from corner
    // rot to rot−1, must run from q[k+1] to q[k+2].
    std::optional<Cell> neighbour(const Cell& c, Dir d) const {
        const auto [a, b] = side_edge(c, d);
        if (topo_.sharp(a, b)) return std::nullopt;
        const auto on_edge = topo_.faces_on(a, b);
        const auto other = std::ranges::find_if(on_edge, [&](std::size_t g) { return g != c.face; });
        if (other == on_edge.end()) return std::nullopt;
        const auto& q = faces_[c.face];
        const auto& g = faces_[*other];
        const int k = c.rot;
        const auto pos = [&](std::size_t v) {
            for (int i = 0; i < 4; ++i)
                if (g[static_cast<std::size_t>(i)] == v) return i;
            return -1;
        };
        int rot = 0;
        if (d == kPlusU || d == kPlusV) {
            const int B = pos(d == kPlusU ? at(q, k + 1) : at(q, k - 1));
            // A corner missing from g, or a reversed order, means the two faces cannot share one
            // grid layout.
            if (B < 0 || at(g, d == kPlusU ? B - 1 : B + 1) != at(q, k + 2)) return std::nullopt;
            rot = B;
        } else {
            const int j = pos(d == kMinusU ? at(q, k) : at(q, k + 1));
            if (j < 0 || at(g, j + 1) != (d == kMinusU ? at(q, k - 1) : at(q, k))) return std::nullopt;
            rot = d == kMinusU ? j - 1 : j + 2;
        }
        const Cell next{*other, ((rot % 4) + 4) % 4};
        return smooth(c, next, d) ? std::optional<Cell>(next) : std::nullopt;
    }

    // The seam poles and the poles beside them on both sides pass the smooth-join test.
    bool smooth(const Cell& c, const Cell& n, Dir d) const {
        // For each of the four pole rows crossing the seam, c's seam pole must lie within tol_ of
        // the midpoint of its inner neighbour on c and its outer neighbour on n. For example,
        // inner (0,0,0), seam (1,0,0) and outer (2,0,0) give |inner + outer − 2·seam| = 0 and
        // pass.
        for (int s = 0; s < 4; ++s) {
            const P3 *seam, *inner, *outer;
            switch (d) {
                case kPlusU:
                    seam = &cell_pole(patches_, c, 3, s), inner = &cell_pole(patches_, c, 2, s);
                    outer = &cell_pole(patches_, n, 1, s);
                    break;
                case kPlusV:
                    seam = &cell_pole(patches_, c, s, 3), inner = &cell_pole(patches_, c, s, 2);
                    outer = &cell_pole(patches_, n, s, 1);
                    break;
                case kMinusU:
                    seam = &cell_pole(patches_, c, 0, s), inner = &cell_pole(patches_, c, 1, s);
                    outer = &cell_pole(patches_, n, 2, s);
                    break;
                default:
                    seam = &cell_pole(patches_, c, s, 0), inner = &cell_pole(patches_, c, s, 1);
                    outer = &cell_pole(patches_, n, s, 2);
                    break;
            }
            double sq = 0;
            for (int i = 0; i < 3; ++i) {
                const double e = (*inner)[i] + (*outer)[i] - 2 * (*seam)[i];
                sq += e * e;
            }
            if (std::sqrt(sq) > tol_) return false;
        }
        return true;
    }

    // Adds one full strip on side d, or nothing. Each border cell's neighbour must exist, belong
    // to no grid and appear once in the strip, and no face beyond its far side may already be in
    // this grid, since that would close a ring. Rows change only after every check passes.
    bool grow(std::deque<std::deque<Cell>>& rows, std::size_t grid, std::vector<bool>& used, Dir d) {
        std::vector<Cell> side;
        if (d == kPlusU || d == kMinusU) {
            for (const auto& row : rows) side.push_back(d == kPlusU ? row.back() : row.front());
        } else {
            const auto& row = d == kPlusV ? rows.back() : rows.front();
            side.assign(row.begin(), row.end());
        }
        std::vector<Cell> strip;
        // A fresh number marks this strip's faces in strip_of_. Nothing needs clearing between
        // attempts, and marks left by a failed attempt never match a later one.
        ++strip_;
        for (const Cell& c : side) {
            const auto n = neighbour(c, d);
            if (!n || used[n->face] || strip_of_[n->face] == strip_) return false;
            strip_of_[n->face] = strip_;
            const auto [a, b] = side_edge(*n, d);
            for (std::size_t g : topo_.faces_on(a, b))
                if (g != n->face && grid_of_[g] == grid) return false;
            strip.push_back(*n);
        }
        const Dir along = (d == kPlusU || d == kMinusU) ? kPlusV : kPlusU;
        for (std::size_t i = 0; i + 1 < strip.size(); ++i) {
            const auto n = neighbour(strip[i], along);
            // Equality compares face and rot, so consecutive strip cells must also join smoothly
            // with the same layout.
            if (!n || !(*n == strip[i + 1])) return false;
        }
        for (const Cell& c : strip) {
            used[c.face] = true;
            grid_of_[c.face] = grid;
        }
        // Rows stay rectangular: a ±U strip adds one cell per row, and a ±V strip adds one whole
        // row.
        switch (d) {
            case kPlusU:
                for (std::size_t i = 0; i < strip.size(); ++i) rows[i].push_back(strip[i]);
                break;
            case kMinusU:
                for (std::size_t i = 0; i < strip.size(); ++i) rows[i].push_front(strip[i]);
                break;
            case kPlusV: rows.emplace_back(strip.begin(), strip.end()); break;
            case kMinusV: rows.emplace_front(strip.begin(), strip.end()); break;
        }
        return true;
    }

    // Cell (r, c) pole (a, b) lands at U = 3c + a, V = 3r + b, so neighbouring cells share a line
    // of poles and the later cell's copy is kept. With nu = 2 and nv = 1 the width is 4, giving
    // 7·4 = 28 poles, and cell 1 writes over U = 3.
    Grid emit(const std::deque<std::deque<Cell>>& rows) const {
        Grid g;
        g.nv = static_cast<int>(rows.size());
        g.nu = static_cast<int>(rows.front().size());
        const int width = 3 * g.nv + 1;
        g.poles.resize(static_cast<std::size_t>((3 * g.nu + 1) * width));
        for (int r = 0; r < g.nv; ++r) {
            for (int c = 0; c < g.nu; ++c) {
                const Cell& cell = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                for (int a = 0; a < 4; ++a)
                    for (int b = 0; b < 4; ++b)
                        g.poles[static_cast<std::size_t>((3 * c + a) * width + 3 * r + b)] = cell_pole(patches_, cell,
                                                                                                       a, b);
            }
        }
        const auto flag = [&](const Cell& c, Dir d) {
            const auto [a, b] = side_edge(c, d);
            return static_cast<std::uint8_t>(topo_.sharp(a, b) ? 1 : 0);
        };
        for (const auto& row : rows) g.flags.push_back(flag(row.front(), kMinusU));
        for (const auto& row : rows) g.flags.push_back(flag(row.back(), kPlusU));
        for (const Cell& c : rows.front()) g.flags.push_back(flag(c, kMinusV));
        for (const Cell& c : rows.back()) g.flags.push_back(flag(c, kPlusV));
        return g;
    }

    const Topo& topo_;
    const std::vector<std::vector<std::size_t>>& faces_;
    const std::vector<Poles>& patches_;
    double tol_;
    // The grid each face joined and the last strip that tried to take it, both by number.
    std::vector<std::size_t> grid_of_ = std::vector<std::size_t>(faces_.size(), static_cast<std::size_t>(-1));
    // grid_of_ starts at size_t(-1), meaning no grid. strip_ is incremented before its first use,
    // so no strip number is 0.
    std::vector<std::size_t> strip_of_ = std::vector<std::size_t>(faces_.size(), 0);
    std::size_t strip_ = 0;
};

}  // namespace

// Takes the box diagonal over all poles, using 0 when there are no patches, and never returns less
// than 1e-7. A diagonal of 500 gives 5e-5, and a diagonal of 0.2 gives 1e-7.
double merge_tolerance(const std::vector<Poles>& patches) {
    P3 lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::infinity()};
    P3 hi{-lo[0], -lo[1], -lo[2]};
    for (const auto& p : patches)
        for (const P3& q : p)
            for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], q[i]), hi[i] = std::max(hi[i], q[i]);
    const double d = patches.empty() ? 0 : std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
    return std::max(d, 1.0) * 1e-7;
}

std::vector<Grid> grids(const Topo& topo, const std::vector<Poles>& patches) { return Grower(topo, patches).run(); }

}  // namespace form
