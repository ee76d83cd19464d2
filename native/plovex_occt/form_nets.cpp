// Bezier nets to B-spline surfaces with the knot multiplicities their joins need, and the exact
// volume integral of a net. Lowering the knots of an all-Bezier surface one at a time (remove a
// knot on a copy, put it back to check) cost two surface copies per knot; the continuity of a join
// is a property of the two cells beside it alone, so it is read off their poles, and the spline's
// poles follow from the cells' blossoms.
#include "form_nets.h"

#include <algorithm>
#include <array>
#include <vector>

#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_XYZ.hxx>

namespace kernel {

namespace {

gp_XYZ pole(const BezierNet& net, int u, int v) {
    const double* p = net.poles + 3 * (static_cast<std::size_t>(u) * static_cast<std::size_t>(3 * net.nv + 1) +
                                       static_cast<std::size_t>(v));
    return {p[0], p[1], p[2]};
}

// (1 - s)·a + s·b: at s = 0 and s = 1 exactly a and b, so the poles of a kink are kept bit for bit.
gp_XYZ mix(const gp_XYZ& a, const gp_XYZ& b, double s) { return a * (1 - s) + b * s; }

// The blossom f(s1, s2, s3) of the cubic Bezier segment b over [0, 1].
gp_XYZ blossom(const gp_XYZ* b, double s1, double s2, double s3) {
    const gp_XYZ c0 = mix(b[0], b[1], s1), c1 = mix(b[1], b[2], s1), c2 = mix(b[2], b[3], s1);
    return mix(mix(c0, c1, s2), mix(c1, c2, s2), s3);
}

// The flat knot sequence of a clamped cubic over 0..n with the given interior multiplicities
// (index 1..n-1 of `mults`).
std::vector<int> flat_knots(int n, const std::vector<int>& mults) {
    std::vector<int> flat(4, 0);
    for (int i = 1; i < n; ++i)
        flat.insert(flat.end(), static_cast<std::size_t>(mults[static_cast<std::size_t>(i)]), i);
    flat.insert(flat.end(), 4, n);
    return flat;
}

// The poles of the cubic B-spline on `flat` that runs through the Bezier chain `chain` (3n+1
// points). Pole j is the blossom of the spline at its knots (t[j+1], t[j+2], t[j+3]); it is taken
// from the segment that holds the mean of those knots, which lies under the pole's support, so the
// value is the same from any segment there when the joins are as smooth as the knots say.
void chain_poles(const std::vector<gp_XYZ>& chain, int n, const std::vector<int>& flat, std::vector<gp_XYZ>& out) {
    out.clear();
    for (std::size_t j = 0; j + 4 < flat.size(); ++j) {
        const int t1 = flat[j + 1], t2 = flat[j + 2], t3 = flat[j + 3];
        const int k = std::min((t1 + t2 + t3) / 3, n - 1);
        out.push_back(blossom(&chain[static_cast<std::size_t>(3 * k)], t1 - k, t2 - k, t3 - k));
    }
}

std::vector<int> multiplicities(const BezierNet& net, bool along_u, double tol) {
    const int n = along_u ? net.nu : net.nv;
    std::vector<int> mults(static_cast<std::size_t>(n + 1), 4);
    for (int i = 1; i < n; ++i) mults[static_cast<std::size_t>(i)] = join_multiplicity(net, along_u, i, tol);
    return mults;
}

void knot_arrays(int n, const std::vector<int>& mults, TColStd_Array1OfReal& knots, TColStd_Array1OfInteger& m) {
    for (int i = 0; i <= n; ++i) {
        knots.SetValue(i + 1, i);
        m.SetValue(i + 1, mults[static_cast<std::size_t>(i)]);
    }
}

// Gauss-Legendre nodes and weights of five points on [0, 1], with the cubic Bernstein polynomials
// and their derivatives at the nodes.
struct Quadrature {
    std::array<double, 5> weight{};
    std::array<std::array<double, 4>, 5> basis{}, slope{};

    Quadrature() {
        const double t[5] = {-0.9061798459386640, -0.5384693101056831, 0, 0.5384693101056831, 0.9061798459386640};
        const double w[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                             0.2369268850561891};
        for (int a = 0; a < 5; ++a) {
            const double x = (1 + t[a]) / 2, y = 1 - x;
            weight[a] = w[a] / 2;
            basis[a] = {y * y * y, 3 * x * y * y, 3 * x * x * y, x * x * x};
            slope[a] = {-3 * y * y, 3 * y * y - 6 * x * y, 6 * x * y - 3 * x * x, 3 * x * x};
        }
    }
};

}  // namespace

int join_multiplicity(const BezierNet& net, bool along_u, int knot, double tol) {
    const int across = along_u ? 3 * net.nv + 1 : 3 * net.nu + 1;
    const auto at = [&](int k, int r) { return along_u ? pole(net, k, r) : pole(net, r, k); };
    bool c2 = true;
    for (int r = 0; r < across; ++r) {
        const int s = 3 * knot;
        const gp_XYZ a = at(s - 2, r), b = at(s - 1, r), seam = at(s, r), c = at(s + 1, r), e = at(s + 2, r);
        // Equal parameter lengths on both sides: the first derivatives meet when the seam pole is
        // the midpoint of its neighbours, the second ones when 2b - a = 2c - e. Poles so far out
        // that the sums overflow give NaN, which counts as a failed test.
        if (!((b + c - 2 * seam).Modulus() <= tol)) return 3;
        if (!(((2 * b - a) - (2 * c - e)).Modulus() <= tol)) c2 = false;
    }
    return c2 ? 1 : 2;
}

Handle(Geom_BSplineSurface) net_surface(const BezierNet& net, double tol) {
    const std::vector<int> umults = multiplicities(net, true, tol), vmults = multiplicities(net, false, tol);
    const std::vector<int> uflat = flat_knots(net.nu, umults), vflat = flat_knots(net.nv, vmults);
    const int rows = 3 * net.nv + 1, nu_poles = static_cast<int>(uflat.size()) - 4,
              nv_poles = static_cast<int>(vflat.size()) - 4;
    // Along u first, row by row of the net, then along v, column by column of the result.
    std::vector<gp_XYZ> mid(static_cast<std::size_t>(nu_poles * rows));
    std::vector<gp_XYZ> chain, out;
    for (int v = 0; v < rows; ++v) {
        chain.clear();
        for (int u = 0; u <= 3 * net.nu; ++u) chain.push_back(pole(net, u, v));
        chain_poles(chain, net.nu, uflat, out);
        for (int j = 0; j < nu_poles; ++j)
            mid[static_cast<std::size_t>(j * rows + v)] = out[static_cast<std::size_t>(j)];
    }
    TColgp_Array2OfPnt poles(1, nu_poles, 1, nv_poles);
    for (int j = 0; j < nu_poles; ++j) {
        chain.assign(mid.begin() + j * rows, mid.begin() + (j + 1) * rows);
        chain_poles(chain, net.nv, vflat, out);
        for (int k = 0; k < nv_poles; ++k) poles.SetValue(j + 1, k + 1, gp_Pnt(out[static_cast<std::size_t>(k)]));
    }
    TColStd_Array1OfReal uknots(1, net.nu + 1), vknots(1, net.nv + 1);
    TColStd_Array1OfInteger um(1, net.nu + 1), vm(1, net.nv + 1);
    knot_arrays(net.nu, umults, uknots, um);
    knot_arrays(net.nv, vmults, vknots, vm);
    return new Geom_BSplineSurface(poles, uknots, vknots, um, vm, 3, 3);
}

double net_volume(const BezierNet& net, const gp_XYZ& origin) {
    static const Quadrature q;
    double sum = 0;
    for (int cu = 0; cu < net.nu; ++cu) {
        for (int cv = 0; cv < net.nv; ++cv) {
            // Along v first: for each row i of the cell and node b, the point and the v-derivative.
            gp_XYZ along[4][5], along_dv[4][5];
            for (int i = 0; i < 4; ++i) {
                gp_XYZ p[4];
                for (int j = 0; j < 4; ++j) p[j] = pole(net, 3 * cu + i, 3 * cv + j) - origin;
                for (int b = 0; b < 5; ++b) {
                    along[i][b] = along_dv[i][b] = gp_XYZ(0, 0, 0);
                    for (int j = 0; j < 4; ++j) {
                        along[i][b] += p[j] * q.basis[b][j];
                        along_dv[i][b] += p[j] * q.slope[b][j];
                    }
                }
            }
            for (int a = 0; a < 5; ++a) {
                for (int b = 0; b < 5; ++b) {
                    gp_XYZ s(0, 0, 0), su(0, 0, 0), sv(0, 0, 0);
                    for (int i = 0; i < 4; ++i) {
                        s += along[i][b] * q.basis[a][i];
                        su += along[i][b] * q.slope[a][i];
                        sv += along_dv[i][b] * q.basis[a][i];
                    }
                    sum += q.weight[a] * q.weight[b] * s.Dot(su.Crossed(sv));
                }
            }
        }
    }
    return sum / 3;
}

}  // namespace kernel
