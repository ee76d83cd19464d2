// The development of a lofted flange: rows of corresponding points across the surface, one row
// per rail, are laid flat as thin triangle strips so that every triangle keeps its side lengths.
// The middle strip is laid first, the further rows outward from it, and the result is turned so
// that the middle row's chord runs along +x. Pure: no kernel, never fails.
#include <algorithm>
#include <cmath>

#include "bridge/vec.h"
#include "sheet/sheet.h"

namespace sheet {

namespace {

double dist(const Vec3& a, const Vec3& b) {
    using occt::vec::operator-;
    return occt::vec::length(a - b);
}
Vec2 operator-(const Vec2& a, const Vec2& b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator+(const Vec2& a, const Vec2& b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator*(const Vec2& a, double s) { return {a.x * s, a.y * s}; }
// Turned a quarter to the right: the side of S → T that the strips grow into.
Vec2 right_of(const Vec2& d) { return {d.y, -d.x}; }

// The point d1 from S and d2 from T, on the right of S → T; S itself when S and T coincide.
Vec2 apex(const Vec2& s, const Vec2& t, double d1, double d2) {
    const Vec2 st = t - s;
    const double u = std::hypot(st.x, st.y);
    if (u < 1e-9) return s;
    const double w = (u * u + d1 * d1 - d2 * d2) / (2 * u);
    const double height = std::sqrt(std::max(d1 * d1 - w * w, 0.0));
    return s + st * (w / u) + right_of(st) * (height / u);
}

using Rows3 = std::span<const std::vector<Vec3>>;
using Flat = std::vector<std::vector<Vec2>>;

// Row `n` laid from its laid neighbour `a`, on the side away from the row `b` beyond that.
void lay_row(Rows3 rows, Flat& flat, std::size_t n, std::size_t a, std::size_t b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t q = i + 1 < count ? i + 1 : i - 1;
        const Vec2 g = flat[a][i], h = flat[a][q];
        const Vec2 gh = h - g;
        const double l = std::hypot(gh.x, gh.y);
        Vec2 right = g, left = g;
        if (l >= 1e-9) {
            const double v = dist(rows[n][i], rows[a][i]);
            const double o = dist(rows[n][i], rows[a][q]);
            const double w = (l * l + v * v - o * o) / (2 * l);
            const Vec2 c = g + gh * (w / l);
            const Vec2 up = right_of(gh) * (std::sqrt(std::max(v * v - w * w, 0.0)) / l);
            right = c + up;
            left = c - up;
        }
        const Vec2 beyond = flat[b][i];
        const Vec2 dr = right - beyond, dl = left - beyond;
        flat[n][i] = dr.x * dr.x + dr.y * dr.y > dl.x * dl.x + dl.y * dl.y ? right : left;
    }
}

}  // namespace

std::vector<Vec2> unfold_rows(std::span<const std::vector<Vec3>> rows) {
    const std::size_t r = rows.size();
    if (r < 2) return {};
    std::size_t n = rows[0].size();
    for (const auto& row : rows) n = std::min(n, row.size());
    if (n < 2) return {};

    Flat flat(r, std::vector<Vec2>(n));
    const std::size_t m = (r - 1) / 2;
    const auto& rm = rows[m];
    const auto& rn = rows[m + 1];
    flat[m][0] = {0, 0};
    flat[m + 1][0] = {dist(rm[0], rn[0]), 0};
    for (std::size_t i = 0; i + 1 < n; ++i) {
        flat[m][i + 1] = apex(flat[m][i], flat[m + 1][i], dist(rm[i + 1], rm[i]), dist(rm[i + 1], rn[i]));
        flat[m + 1][i + 1] = apex(flat[m][i + 1], flat[m + 1][i], dist(rn[i + 1], rm[i + 1]), dist(rn[i + 1], rn[i]));
    }
    for (std::size_t k = m; k + 2 < r; ++k) lay_row(rows, flat, k + 2, k + 1, k, n);
    for (std::size_t j = m; j >= 1; --j) lay_row(rows, flat, j - 1, j, j + 1, n);

    // The middle row's chord along +x.
    const Vec2 chord = flat[m][n - 1] - flat[m][0];
    const double beta = std::atan2(chord.y, chord.x);
    const double c = std::cos(beta), s = std::sin(beta);
    for (auto& row : flat)
        for (Vec2& p : row) p = {p.x * c + p.y * s, p.y * c - p.x * s};

    std::vector<Vec2> ring;
    ring.reserve(2 * n + 2 * r);
    ring.insert(ring.end(), flat[0].begin(), flat[0].end());
    for (std::size_t k = 1; k + 1 < r; ++k) ring.push_back(flat[k][n - 1]);
    ring.insert(ring.end(), flat[r - 1].rbegin(), flat[r - 1].rend());
    for (std::size_t k = r - 2; k >= 1; --k) ring.push_back(flat[k][0]);

    auto l1 = [](const Vec2& a, const Vec2& b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); };
    std::vector<Vec2> out;
    out.reserve(ring.size());
    for (const Vec2& p : ring)
        if (out.empty() || l1(p, out.back()) >= 1e-6) out.push_back(p);
    if (out.size() > 1 && l1(out.back(), out.front()) < 1e-6) out.pop_back();
    return out;
}

}  // namespace sheet
