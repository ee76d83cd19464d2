// Sweeping sections along a path wire with the pipe-shell builder: round tubes and rods (with an
// optional bore), open surfaces from open profile wires (a straight one as a ruled surface), and
// solids from closed profiles whose holes are swept separately and cut out. A sweep that should
// give a solid and does not close into one fails rather than handing back an open shell.
#include <optional>
#include <string_view>

#include <BRepAdaptor_CompCurve.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepTools.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>

#include "kernel.h"
#include "modelling.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

constexpr std::string_view kWallTooThick = "pipe: the wall must be thinner than the radius";
constexpr std::string_view kNoStartDirection = "pipe: the path has no direction at its start";
constexpr std::string_view kPipeFailed = "pipe failed (a bend is too tight for this diameter?)";
constexpr std::string_view kBoreNotSwept = "pipe: the bore could not be swept";
constexpr std::string_view kBoreNotCut = "pipe: cutting the bore failed";
constexpr std::string_view kSurfaceSweepNeedsWires = "surface sweep needs a profile wire and a path";
constexpr std::string_view kSweepFailed = "sweep failed (path too tight for the profile?)";
constexpr std::string_view kProfileAlongPath = "surface sweep: the profile line runs along the path";
constexpr std::string_view kSweepNotSolid = "sweep: the profile did not sweep into a closed solid";
constexpr std::string_view kHoleNotSwept = "sweep: a hole of the profile could not be swept";
constexpr std::string_view kHoleNotCut = "sweep: cutting a hole of the profile failed";

// One pipe shell along the path with the settings every sweep here shares: the corrected Frenet
// trihedron and right (or round) corners; the section added once and built.
struct PipeShell {
    BRepOffsetAPI_MakePipeShell builder;

    PipeShell(const TopoDS_Wire& path, const TopoDS_Shape& section, bool correction, bool round = false)
        : builder(path) {
        builder.SetMode(Standard_False);
        builder.SetTransitionMode(round ? BRepBuilderAPI_RoundCorner : BRepBuilderAPI_RightCorner);
        builder.Add(section, Standard_False, correction ? Standard_True : Standard_False);
        builder.Build(job_range());
    }
    bool done() const { return builder.IsDone() == Standard_True; }
    // The swept solid, or a null shape when the sweep is not done or does not close.
    TopoDS_Shape solid() {
        if (!done() || !builder.MakeSolid()) return TopoDS_Shape();
        return builder.Shape();
    }
};

TopoDS_Shape circle_sweep(const TopoDS_Wire& path, const gp_Ax2& frame, double radius, bool round) {
    const gp_Circ circle(frame, radius);
    const TopoDS_Wire section = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire();
    return PipeShell(path, section, false, round).solid();
}

bool as_wire(const TopoDS_Shape& shape, TopoDS_Wire& wire) {
    if (shape.ShapeType() != TopAbs_WIRE) {
        fail(kNotWire);
        return false;
    }
    wire = TopoDS::Wire(shape);
    return true;
}

int pipe(int path_id, bool round, double outer, double bore) {
    TopoDS_Shape path;
    if (!get(path_id, path) || !finite({outer, bore})) return 0;
    if (!(bore < outer) || !(outer > 0) || !(bore >= 0)) {
        fail(kWallTooThick);
        return 0;
    }
    TopoDS_Wire wire;
    if (!as_wire(path, wire)) return 0;
    BRepAdaptor_CompCurve curve(wire, Standard_False);
    gp_Pnt start;
    gp_Vec direction;
    curve.D1(curve.FirstParameter(), start, direction);
    if (direction.Magnitude() < 1e-12) {
        fail(kNoStartDirection);
        return 0;
    }
    const gp_Ax2 frame(start, gp_Dir(direction));
    TopoDS_Shape result = circle_sweep(wire, frame, outer, round);
    if (result.IsNull()) {
        fail(kPipeFailed);
        return 0;
    }
    if (bore > 0) {
        const TopoDS_Shape hole = circle_sweep(wire, frame, bore, round);
        if (hole.IsNull()) {
            fail(kBoreNotSwept);
            return 0;
        }
        const std::optional<TopoDS_Shape> tube = cut(result, hole);
        if (!tube) {
            fail(kBoreNotCut);
            return 0;
        }
        result = *tube;
    }
    return put(unify(result));
}

// The direction of a wire that runs along one straight line (every edge a line, all of them
// parallel, so collinear since they join end to end); none for any other wire.
std::optional<gp_Dir> straight(const TopoDS_Wire& wire) {
    std::optional<gp_Dir> along;
    for (TopExp_Explorer ex(wire, TopAbs_EDGE); ex.More(); ex.Next()) {
        const BRepAdaptor_Curve curve(TopoDS::Edge(ex.Current()));
        if (curve.GetType() != GeomAbs_Line) return std::nullopt;
        const gp_Dir d = curve.Line().Direction();
        if (!along) along = d;
        else if (!along->IsParallel(d, 1e-9)) return std::nullopt;
    }
    return along;
}

// Whether the line runs along the path where the path starts. Swept as it lies, such a line keeps
// running along the path and sweeps no area.
bool along_path_start(const gp_Dir& line, const TopoDS_Wire& path) {
    BRepAdaptor_CompCurve curve(path, Standard_False);
    gp_Pnt start;
    gp_Vec tangent;
    curve.D1(curve.FirstParameter(), start, tangent);
    return tangent.Magnitude() >= 1e-12 && line.IsParallel(gp_Dir(tangent), 1e-9);
}

int sweep_shell(int profile_id, int path_id) {
    TopoDS_Shape profile, path;
    if (!get(profile_id, profile) || !get(path_id, path)) return 0;
    if (profile.ShapeType() != TopAbs_WIRE || path.ShapeType() != TopAbs_WIRE) {
        fail(kSurfaceSweepNeedsWires);
        return 0;
    }
    const TopoDS_Wire spine = TopoDS::Wire(path);
    // The correction turns the profile's plane square to the path. A straight profile has no plane
    // of its own (the builder refuses to turn it), so it is swept as it lies: a ruled surface.
    const std::optional<gp_Dir> line = straight(TopoDS::Wire(profile));
    if (line && along_path_start(*line, spine)) {
        fail(kProfileAlongPath);
        return 0;
    }
    PipeShell sweep(spine, profile, !line);
    if (!sweep.done()) {
        fail(kSweepFailed);
        return 0;
    }
    return put(sweep.builder.Shape());
}

int sweep_path(int profile_id, int path_id) {
    TopoDS_Shape profile, path;
    if (!get(profile_id, profile) || !get(path_id, path)) return 0;
    TopoDS_Wire spine;
    if (!as_wire(path, spine)) return 0;
    const bool face = profile.ShapeType() == TopAbs_FACE;
    TopoDS_Wire outline;
    if (face) {
        outline = BRepTools::OuterWire(TopoDS::Face(profile));
    } else if (!as_wire(profile, outline)) {
        return 0;
    }
    PipeShell sweep(spine, outline, true);
    if (!sweep.done()) {
        fail(kSweepFailed);
        return 0;
    }
    TopoDS_Shape result = sweep.solid();
    if (result.IsNull()) {
        fail(kSweepNotSolid);
        return 0;
    }
    if (face) {
        for (TopExp_Explorer ex(profile, TopAbs_WIRE); ex.More(); ex.Next()) {
            if (ex.Current().IsSame(outline)) continue;
            const TopoDS_Shape hole = PipeShell(spine, ex.Current(), true).solid();
            if (hole.IsNull()) {
                fail(kHoleNotSwept);
                return 0;
            }
            const std::optional<TopoDS_Shape> rest = cut(result, hole);
            if (!rest) {
                fail(kHoleNotCut);
                return 0;
            }
            result = *rest;
        }
    }
    return put(result);
}

}  // namespace

}  // namespace kernel

using namespace kernel;

extern "C" {

int px_pipe(int path, int round, double outer_radius, double bore_radius) {
    return guarded(0, [&] { return pipe(path, round != 0, outer_radius, bore_radius); });
}

int px_sweep_shell(int profile, int path) {
    return guarded(0, [&] { return sweep_shell(profile, path); });
}

int px_sweep_path(int profile, int path) {
    return guarded(0, [&] { return sweep_path(profile, path); });
}

}  // extern "C"
