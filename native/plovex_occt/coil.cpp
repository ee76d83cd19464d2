// Helical sweeps: coils of a profile about an axis, and modelled 60-degree screw threads cut into a
// body on a cylinder of given radius, both through one sweep of a section along a helix whose
// sections keep their angle to the axis.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepTools.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax3.hxx>

#include "kernel.h"
#include "modelling.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

constexpr std::string_view kCentreOnAxis = "profile centre lies on the axis";
constexpr std::string_view kCoilFailed = "coil sweep failed";
constexpr std::string_view kCoilNotSolid = "coil sweep did not close into a solid";
constexpr std::string_view kThreadCutFailed = "thread cut failed";
constexpr std::string_view kThreadNotCut = "the thread could not be cut into the body";

// The profile's centre: the centroid of its area. A wire has no area of its own; a closed planar
// wire is measured by the face it bounds, any other wire by its length, so the centre always
// comes from the wire itself and never from where its placement happens to start.
gp_Pnt profile_centre(const TopoDS_Shape& profile) {
    GProp_GProps surface;
    BRepGProp::SurfaceProperties(profile, surface, Standard_False, Standard_False);
    if (surface.Mass() > 0) return surface.CentreOfMass();
    if (profile.ShapeType() == TopAbs_WIRE) {
        BRepBuilderAPI_MakeFace bounded(TopoDS::Wire(profile), Standard_True);
        if (bounded.IsDone()) {
            GProp_GProps area;
            BRepGProp::SurfaceProperties(bounded.Face(), area, Standard_False, Standard_False);
            if (area.Mass() > 0) return area.CentreOfMass();
        }
    }
    GProp_GProps linear;
    BRepGProp::LinearProperties(profile, linear, Standard_False, Standard_False);
    if (linear.Mass() > 0) return linear.CentreOfMass();
    return gp_Pnt(profile.Location().Transformation().TranslationPart());
}

// One profile swept along a helix about the axis through `origin` along the unit `axis`, starting
// at the profile's centre. A null shape with `why` set when it cannot be made.
TopoDS_Shape coil_solid(const TopoDS_Shape& profile, const gp_Pnt& origin, const gp_Dir& axis, double pitch,
                        double turns, bool right_handed, std::string_view& why) {
    const gp_Vec a(axis);
    const gp_Vec to_centre(origin, profile_centre(profile));
    const double h = to_centre.Dot(a);
    const gp_Vec radial = to_centre - a * h;
    const double rho = radial.Magnitude();
    if (rho < 1e-6) {
        why = kCentreOnAxis;
        return TopoDS_Shape();
    }
    const gp_Ax3 frame(origin.Translated(a * h), axis, gp_Dir(radial));
    const Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(frame, rho);
    const gp_Dir2d slope(right_handed ? 2 * M_PI : -2 * M_PI, pitch);
    const Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(0, 0), slope);
    const double length = turns * std::sqrt(4 * M_PI * M_PI + pitch * pitch);
    TopoDS_Edge helix = BRepBuilderAPI_MakeEdge(line, cylinder, 0, length).Edge();
    BRepLib::BuildCurves3d(helix);
    const TopoDS_Wire spine = BRepBuilderAPI_MakeWire(helix).Wire();

    TopoDS_Shape section;
    if (profile.ShapeType() == TopAbs_FACE) {
        section = BRepTools::OuterWire(TopoDS::Face(profile));
    } else if (profile.ShapeType() == TopAbs_WIRE) {
        section = profile;
    } else {
        why = kNotWire;
        return TopoDS_Shape();
    }
    BRepOffsetAPI_MakePipeShell sweep(spine);
    sweep.SetMode(axis);  // a fixed binormal: sections keep their angle to the axis
    sweep.Add(section, Standard_False, Standard_False);
    sweep.Build(job_range());
    if (!sweep.IsDone()) {
        why = kCoilFailed;
        return TopoDS_Shape();
    }
    if (!sweep.MakeSolid()) {
        why = kCoilNotSolid;
        return TopoDS_Shape();
    }
    return sweep.Shape();
}

int coil(int id, const double* origin, const double* direction, bool right_handed, double pitch, double turns) {
    if (!finite(origin, 3) || !finite(direction, 3) || !finite({pitch, turns})) return 0;
    TopoDS_Shape profile;
    if (!get(id, profile)) return 0;
    std::string_view why;
    const TopoDS_Shape result = coil_solid(profile, pnt(origin), dir(direction), pitch, turns, right_handed, why);
    if (result.IsNull()) {
        fail(why);
        return 0;
    }
    return put(result);
}

// Start offsets (in pitches) of the thread's sweep, tried in turn until a cut removes enough: the
// plain start, one that puts the thread's loose end on a quarter turn, then small shifts either way.
std::array<double, 6> start_ladder(double turns) {
    const double phi = turns - std::floor(turns);
    const double f = phi < 0.2 ? phi - 0.25 : phi > 0.8 ? phi - 0.75 : 0.0;
    return {0.0, f, -0.25, 0.25, -0.125, 0.125};
}

int thread(int id, const double* origin, const double* direction, bool external, double r, double pitch,
           double length) {
    if (!finite(origin, 3) || !finite(direction, 3) || !finite({r, pitch, length})) return 0;
    TopoDS_Shape body;
    if (!get(id, body)) return 0;
    const gp_Dir axis = dir(direction);
    const gp_Vec a(axis);
    const gp_Vec u = std::abs(axis.Z()) < 0.9 ? a.Crossed(gp_Vec(0, 0, 1)).Normalized()
                                              : a.Crossed(gp_Vec(1, 0, 0)).Normalized();

    const double depth = 0.6134 * pitch;
    const double half_width = 0.02 * pitch + depth * std::tan(M_PI / 6);
    const double r1 = external ? r + 0.05 * pitch : r - 0.05 * pitch;  // base, proud of the cylinder
    const double r2 = external ? r - depth : r + depth;                // apex, inside the material

    const double v0 = std::abs(signed_volume(body));
    const double turns = std::max(length / pitch, 0.25);
    const double mean_radius = std::abs(external ? r - depth / 2 : r + depth / 2);
    const double expected = turns * 2 * M_PI * mean_radius * depth * half_width;

    bool clean_cut = false;
    TopoDS_Shape held;
    for (const double k : start_ladder(turns)) {
        if (k == 0.0 && clean_cut) continue;
        const gp_Pnt station = pnt(origin).Translated(a * (k * pitch));
        BRepBuilderAPI_MakePolygon triangle(station.Translated(u * r1 - a * half_width),
                                            station.Translated(u * r1 + a * half_width), station.Translated(u * r2),
                                            Standard_True);
        const TopoDS_Face face = BRepBuilderAPI_MakeFace(triangle.Wire(), Standard_True).Face();
        std::string_view why;
        const TopoDS_Shape helix = coil_solid(face, station, axis, pitch, std::max(turns - k, 0.25), true, why);
        if (helix.IsNull()) continue;
        std::optional<TopoDS_Shape> threaded = cut(body, helix);
        if (!threaded) continue;
        held = *threaded;
        clean_cut = true;
        if (v0 - std::abs(signed_volume(held)) > 0.05 * expected) return put(held);
    }
    fail(clean_cut ? kThreadNotCut : kThreadCutFailed);
    return 0;
}

}  // namespace

}  // namespace kernel

using namespace kernel;

extern "C" {

int px_coil(int id, const double* origin, const double* direction, int right_handed, double pitch, double turns) {
    return guarded(0, [&] { return coil(id, origin, direction, right_handed != 0, pitch, turns); });
}

int px_thread(int id, const double* origin, const double* direction, int external, double radius, double pitch,
              double length) {
    return guarded(0, [&] { return thread(id, origin, direction, external != 0, radius, pitch, length); });
}

}  // extern "C"
