// Nets of bicubic Bezier cells made B-spline surfaces: every interior knot gets the multiplicity its
// join calls for, read off the poles (1 where the cells join with the same second derivative, 2
// where only the tangent is shared, 3 at a kink), and the poles of that spline are computed
// directly, with no knot removal afterwards. Also the volume a net's whole face adds to a closed
// body it bounds, integrated exactly from the poles. Inside the kernel only.
#pragma once

#include <Geom_BSplineSurface.hxx>
#include <gp_XYZ.hxx>

namespace kernel {

// nu x nv cells over the parameter range [0, nu] x [0, nv]; (3nu+1)·(3nv+1) poles of 3 doubles,
// u-major: grid position (U, V) at U·(3nv+1) + V.
struct BezierNet {
    int nu = 0;
    int nv = 0;
    const double* poles = nullptr;
};

// The multiplicity the interior knot `knot` (1 .. n-1) of the net's u or v parameter needs: the
// join is taken as C2 (1) or C1 (2) when the pole conditions of that continuity hold within tol
// along the whole join, else it stays a kink (3).
int join_multiplicity(const BezierNet& net, bool along_u, int knot, double tol);

// The cubic B-spline surface over the net's knots 0..nu and 0..nv with the multiplicities above;
// ends clamped. Its poles are the blossoms of the net's cells, so where the joins hold exactly it
// is the net's surface exactly.
Handle(Geom_BSplineSurface) net_surface(const BezierNet& net, double tol);

// (1/3)·∬ (S − origin)·(Su × Sv) du dv over the whole net: by the divergence theorem, what the
// net's untrimmed face, oriented as its parameters are, adds to the signed volume of a closed body it
// bounds, when every face of the body is measured about the same origin (one near the body keeps
// the terms small). Exact up to rounding: five Gauss points per cell and direction integrate the
// integrand, of degree 8 in each parameter.
double net_volume(const BezierNet& net, const gp_XYZ& origin);

}  // namespace kernel
