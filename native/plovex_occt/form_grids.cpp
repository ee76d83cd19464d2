// px_bspline_grids: the merged Bezier nets of a form cage made bicubic B-spline faces, their
// interior knots lowered to the least multiplicity the tolerance allows, each surface recorded in
// the form registry with its grid size and border flags, and the faces sewn into one body (a solid
// for a closed cage, a shell or a single face for an open one).
#include <cmath>
#include <cstdint>
#include <string_view>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Compound.hxx>

#include "form_registry.h"
#include "kernel.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

constexpr std::string_view kNoFaces = "form has no faces";
constexpr std::string_view kBadGridSize = "form grid size must be at least 1 x 1";
constexpr std::string_view kBadPole = "form poles must be finite";
constexpr std::string_view kBadTolerance = "form tolerance must be a positive finite number";
constexpr std::string_view kFaceFailed = "form face could not be built";

// Whether the surface lowered to `lowered` is still the surface: the knot put back to its old
// multiplicity in a copy must give every old pole back within tol (the spline spaces are nested,
// so an exact lowering gives them back exactly, and the poles bound the surface). OpenCASCADE's
// own test compares two ways of computing the new poles, which can agree when both are wrong: it
// lowers the knot of a kink to 1 and smooths the kink away.
bool same_surface(const Handle(Geom_BSplineSurface) & before, const Handle(Geom_BSplineSurface) & lowered, bool along_u,
                  int index, double tol) {
    const Handle(Geom_BSplineSurface) back = Handle(Geom_BSplineSurface)::DownCast(lowered->Copy());
    if (along_u) back->IncreaseUMultiplicity(index, before->UMultiplicity(index));
    else back->IncreaseVMultiplicity(index, before->VMultiplicity(index));
    if (back->NbUPoles() != before->NbUPoles() || back->NbVPoles() != before->NbVPoles()) return false;
    for (int i = 1; i <= before->NbUPoles(); ++i) {
        for (int j = 1; j <= before->NbVPoles(); ++j) {
            if (back->Pole(i, j).Distance(before->Pole(i, j)) > tol) return false;
        }
    }
    return true;
}

// The knot lowered to multiplicity m when the surface stays itself within tol; false (surface
// untouched) otherwise.
bool lower_knot(Handle(Geom_BSplineSurface) & s, bool along_u, int index, int m, double tol) {
    const Handle(Geom_BSplineSurface) trial = Handle(Geom_BSplineSurface)::DownCast(s->Copy());
    if (!(along_u ? trial->RemoveUKnot(index, m, tol) : trial->RemoveVKnot(index, m, tol))) return false;
    if (!same_surface(s, trial, along_u, index, tol)) return false;
    s = trial;
    return true;
}

// Interior knots from the last one down to the first: multiplicity 1 if the surface stays within
// tol, else 2, else it keeps 3. The end knots and the parameter range are never touched.
void lower_knots(Handle(Geom_BSplineSurface) & s, double tol) {
    for (int i = s->NbUKnots() - 1; i >= 2; --i) {
        if (!lower_knot(s, true, i, 1, tol)) lower_knot(s, true, i, 2, tol);
    }
    for (int i = s->NbVKnots() - 1; i >= 2; --i) {
        if (!lower_knot(s, false, i, 1, tol)) lower_knot(s, false, i, 2, tol);
    }
}

// Knots 0..n with multiplicities 4, 3, ..., 3, 4.
void clamped_knots(int n, TColStd_Array1OfReal& knots, TColStd_Array1OfInteger& mults) {
    for (int i = 0; i <= n; ++i) {
        knots.SetValue(i + 1, i);
        mults.SetValue(i + 1, i == 0 || i == n ? 4 : 3);
    }
}

int bspline_grids(int count, const std::int32_t* sizes, const double* poles, const std::uint8_t* flags, double tol) {
    if (count < 1) {
        fail(kNoFaces);
        return 0;
    }
    if (!present(sizes) || !present(poles) || !present(flags)) return 0;
    if (!std::isfinite(tol) || tol <= 0) {
        fail(kBadTolerance);
        return 0;
    }
    // Every size and pole is checked before any surface is made or registered.
    std::size_t pole_count = 0;
    for (int g = 0; g < count; ++g) {
        const std::int64_t nu = sizes[2 * g], nv = sizes[2 * g + 1];
        if (nu < 1 || nv < 1) {
            fail(kBadGridSize);
            return 0;
        }
        pole_count += static_cast<std::size_t>((3 * nu + 1) * (3 * nv + 1));
    }
    for (std::size_t i = 0; i < 3 * pole_count; ++i) {
        if (!std::isfinite(poles[i])) {
            fail(kBadPole);
            return 0;
        }
    }
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    const double* pole = poles;
    const std::uint8_t* flag = flags;
    for (int g = 0; g < count; ++g) {
        const int nu = sizes[2 * g], nv = sizes[2 * g + 1];
        TColgp_Array2OfPnt net(1, 3 * nu + 1, 1, 3 * nv + 1);
        for (int u = 1; u <= 3 * nu + 1; ++u) {
            for (int v = 1; v <= 3 * nv + 1; ++v, pole += 3) net.SetValue(u, v, gp_Pnt(pole[0], pole[1], pole[2]));
        }
        TColStd_Array1OfReal uknots(1, nu + 1), vknots(1, nv + 1);
        TColStd_Array1OfInteger umults(1, nu + 1), vmults(1, nv + 1);
        clamped_knots(nu, uknots, umults);
        clamped_knots(nv, vknots, vmults);
        Handle(Geom_BSplineSurface) surface = new Geom_BSplineSurface(net, uknots, vknots, umults, vmults, 3, 3);
        lower_knots(surface, tol);
        formRegister(surface, nu, nv, flag);
        flag += 2 * (nu + nv);
        BRepBuilderAPI_MakeFace face(surface, 1e-7);
        if (!face.IsDone()) {
            fail(kFaceFailed);
            return 0;
        }
        builder.Add(compound, face.Face());
    }
    const int pieces = put(compound);
    if (!pieces) return 0;
    const int sewn = px_sew(1, &pieces, tol);
    // The compound's entry goes whether or not the sewing made something of it.
    registry().free(pieces);
    return sewn;
}

}  // namespace

}  // namespace kernel

extern "C" {

int px_bspline_grids(int count, const int32_t* sizes, const double* poles, const uint8_t* flags, double tol) {
    return kernel::guarded(0, [&] { return kernel::bspline_grids(count, sizes, poles, flags, tol); });
}

}  // extern "C"
