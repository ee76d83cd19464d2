// Points along the profile curves that features sample rather than hand to the kernel (see
// curve_points.h).
#include "bridge/curve_points.h"

#include <algorithm>
#include <cmath>

namespace occt {

// Only complete spans are sampled: poles past the last multiple of 3 are ignored. With 1 to 3
// poles, or n = 0, only pole 0 comes back. Seven poles with n = 4 give 1 + 8 points.
std::vector<Vec2> bezier_points(std::span<const Vec2> poles, std::size_t n) {
    std::vector<Vec2> out;
    if (poles.empty()) return out;
    out.push_back(poles[0]);
    if (poles.size() <= 3 || n == 0) return out;
    for (std::size_t j = 3; j < poles.size(); j += 3) {
        const Vec2 p0 = poles[j - 3], c1 = poles[j - 2], c2 = poles[j - 1], p1 = poles[j];
        for (std::size_t k = 1; k <= n; ++k) {
            // t runs from 1/n to 1, so a span never repeats its first pole, which the previous
            // span already ended on. Its last point is exactly p1.
            const double t = static_cast<double>(k) / static_cast<double>(n);
            const double u = 1 - t;
            const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
            out.push_back(
                {b0 * p0.x + b1 * c1.x + b2 * c2.x + b3 * p1.x, b0 * p0.y + b1 * c1.y + b2 * c2.y + b3 * p1.y});
        }
    }
    return out;
}

namespace {

// Second derivatives of the natural spline through (t, y): M0 = M(n-1) = 0, tridiagonal system
// solved by forward elimination and back substitution.
std::vector<double> second_derivatives(const std::vector<double>& t, const std::vector<double>& y) {
    // With fewer than 3 points every second derivative stays 0, which gives straight segments.
    const std::size_t n = t.size();
    std::vector<double> m(n, 0.0);
    if (n < 3) return m;
    const std::size_t k = n - 2;  // unknowns M1 .. M(n-2)
    std::vector<double> lower(k), diag(k), upper(k), rhs(k);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double h0 = t[i] - t[i - 1], h1 = t[i + 1] - t[i];
        lower[i - 1] = h0;
        diag[i - 1] = 2 * (h0 + h1);
        upper[i - 1] = h1;
        rhs[i - 1] = 6 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
    }
    // Forward elimination without pivoting. Each row's diagonal 2(h0 + h1) exceeds h0 + h1 as long
    // as every gap is positive, which the knot floor in natural_spline keeps.
    for (std::size_t i = 1; i < k; ++i) {
        const double w = lower[i] / diag[i - 1];
        diag[i] -= w * upper[i - 1];
        rhs[i] -= w * rhs[i - 1];
    }
    std::vector<double> x(k);
    x[k - 1] = rhs[k - 1] / diag[k - 1];
    // The counter wraps below zero through i-- > 0, so the loop visits k-2 down to 0 and ends.
    for (std::size_t i = k - 1; i-- > 0;) x[i] = (rhs[i] - upper[i] * x[i + 1]) / diag[i];
    for (std::size_t i = 0; i < k; ++i) m[i + 1] = x[i];
    return m;
}

}  // namespace

std::vector<Vec2> natural_spline(std::span<const Vec2> points) {
    // One or two points are returned as they are, with no sampling.
    if (points.size() <= 2) return {points.begin(), points.end()};
    const std::size_t n = points.size();
    std::vector<double> t(n, 0.0), xs(n), ys(n);
    for (std::size_t i = 0; i < n; ++i) {
        xs[i] = points[i].x;
        ys[i] = points[i].y;
        // Each knot gap is at least 1e-9, so repeated points do not make h zero and divide by it.
        if (i > 0) t[i] = t[i - 1] + std::max(std::hypot(xs[i] - xs[i - 1], ys[i] - ys[i - 1]), 1e-9);
    }
    const auto mx = second_derivatives(t, xs), my = second_derivatives(t, ys);
    std::vector<Vec2> out;
    out.reserve((n - 1) * 16 + 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double h = t[i + 1] - t[i];
        // k = 0..15 leaves out each span's end, which the next span's k = 0 gives; the final point
        // is appended after the loop.
        for (int k = 0; k < 16; ++k) {
            const double x = t[i] + h * k / 16.0;
            const double a = (t[i + 1] - x) / h, b = (x - t[i]) / h;
            const double ca = (a * a * a - a) * h * h / 6, cb = (b * b * b - b) * h * h / 6;
            out.push_back({a * xs[i] + b * xs[i + 1] + ca * mx[i] + cb * mx[i + 1],
                           a * ys[i] + b * ys[i + 1] + ca * my[i] + cb * my[i + 1]});
        }
    }
    out.push_back(points.back());
    return out;
}

}  // namespace occt
