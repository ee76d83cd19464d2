// px_bspline_grids: the merged Bezier nets of a form cage made bicubic B-spline faces whose
// interior knots have the least multiplicity their joins allow within the tolerance, each surface
// recorded in the form registry with its grid size and border flags, and the faces sewn into one
// body (a solid for a closed cage, a shell or a single face for an open one). A closed solid is
// turned outward by the volume the nets themselves enclose, integrated from their poles, which
// costs far less than measuring the sewn solid.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include "form_nets.h"
#include "form_registry.h"
#include "kernel.h"
#include "modelling.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

constexpr std::string_view kNoFaces = "form has no faces";
constexpr std::string_view kBadGridSize = "form grid size must be at least 1 x 1";
constexpr std::string_view kBadPole = "form poles must be finite";
constexpr std::string_view kBadTolerance = "form tolerance must be a positive finite number";
constexpr std::string_view kFaceFailed = "form face could not be built";

// The signed volume of a sewn solid from the volumes of the nets its faces lie on: each face is a
// whole net surface, and its orientation in the solid says whether its volume counts as it is or
// turned. Nothing (the caller measures the solid) when a face lies on no net of this call, on one
// twice, or is placed or oriented otherwise.
std::optional<double> nets_volume(const TopoDS_Shape& solid,
                                  const std::unordered_map<const Geom_Surface*, double>& net_volumes) {
    std::unordered_set<const Geom_Surface*> seen;
    double sum = 0;
    for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location location;
        const Handle(Geom_Surface)& surface = BRep_Tool::Surface(TopoDS::Face(ex.Current()), location);
        const auto it = net_volumes.find(surface.get());
        if (it == net_volumes.end() || !location.IsIdentity() || !seen.insert(surface.get()).second) return {};
        switch (ex.Current().Orientation()) {
            case TopAbs_FORWARD: sum += it->second; break;
            case TopAbs_REVERSED: sum -= it->second; break;
            default: return {};
        }
    }
    return sum;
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
    std::unordered_map<const Geom_Surface*, double> net_volumes;
    const gp_XYZ origin(poles[0], poles[1], poles[2]);
    const double* pole = poles;
    const std::uint8_t* flag = flags;
    for (int g = 0; g < count; ++g) {
        const BezierNet net{sizes[2 * g], sizes[2 * g + 1], pole};
        const Handle(Geom_BSplineSurface) surface = net_surface(net, tol);
        net_volumes.emplace(surface.get(), net_volume(net, origin));
        formRegister(surface, net.nu, net.nv, flag);
        pole += 3 * static_cast<std::size_t>((3 * net.nu + 1) * (3 * net.nv + 1));
        flag += 2 * (net.nu + net.nv);
        BRepBuilderAPI_MakeFace face(surface, 1e-7);
        if (!face.IsDone()) {
            fail(kFaceFailed);
            return 0;
        }
        builder.Add(compound, face.Face());
    }
    TopTools_ListOfShape pieces;
    pieces.Append(compound);
    return sew_shapes(pieces, tol, [&](const TopoDS_Shape& solid) {
        const std::optional<double> v = nets_volume(solid, net_volumes);
        return v ? *v : signed_volume(solid);
    });
}

}  // namespace

}  // namespace kernel

extern "C" {

int px_bspline_grids(int count, const int32_t* sizes, const double* poles, const uint8_t* flags, double tol) {
    return kernel::guarded(0, [&] { return kernel::bspline_grids(count, sizes, poles, flags, tol); });
}

}  // extern "C"
