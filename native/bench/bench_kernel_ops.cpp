// What the dressing, shelling and threading functions of the px_ interface cost on top of
// OpenCASCADE: a fillet, an open shell and an M10 thread through the kernel, each beside the same
// library calls made directly on shapes already in hand (the same nearest-edge and nearest-face
// search, the same builders, checks and merges, but no registry, no argument checks, no guard).
// The pairs should differ by little more than noise. Each direct row's label lists its steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <vector>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax3.hxx>

#include "kernel.h"
#include "plovex_occt.h"

namespace {

// A 10 mm cube and a Ø10 × 20 shaft, registered once and also held as shapes.
struct Inputs {
    // The cube's and the shaft's ids, beside the same solids fetched once as shapes for the direct
    // twins.
    int cube, shaft;
    TopoDS_Shape cube_shape, shaft_shape;
    Inputs() {
        const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
        const double segs[24] = {0, 4, 0, 0, 10, 0, 0, 4, 10, 0, 10, 10, 0, 4, 10, 10, 0, 10, 0, 4, 0, 10, 0, 0};
        const int count = 4;
        // One loop of four segments on the plane; the face is only needed until the prism is made
        // from it.
        const int face = px_face_from_loops(plane, 1, &count, segs);
        cube = px_prism(face, 0, 0, 10);
        // Only the cube's id is kept, so the face's id is freed at once.
        px_free(face);
        const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
        shaft = px_cylinder(origin, up, 5, 20);
        kernel::get(cube, cube_shape);
        kernel::get(shaft, shaft_shape);
    }
};

const Inputs& inputs() {
    // The shapes are made on the first call and shared by every benchmark after it, so each is
    // built once per process.
    static const Inputs in;
    return in;
}

// The nearest sub-shape of the kind to the point, measured exactly against every candidate.
TopoDS_Shape nearest(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind, const gp_Pnt& p) {
    // The map holds each distinct sub-shape of the kind once, indexed from 1.
    TopTools_IndexedMapOfShape candidates;
    TopExp::MapShapes(shape, kind, candidates);
    const TopoDS_Vertex from = BRepBuilderAPI_MakeVertex(p).Vertex();
    // Starting at the largest double lets the first candidate that is measured become the best.
    double best = std::numeric_limits<double>::max();
    int chosen = 0;
    for (int c = 1; c <= candidates.Extent(); ++c) {
        // Degenerated edges have no 3D curve to measure against, so they are skipped.
        if (kind == TopAbs_EDGE && BRep_Tool::Degenerated(TopoDS::Edge(candidates(c)))) continue;
        BRepExtrema_DistShapeShape measure(from, candidates(c));
        // A point lying on a candidate measures 0, so any candidate it lies on wins; with the
        // strict comparison, a tie keeps the lower index.
        if (measure.IsDone() && measure.Value() < best) {
            best = measure.Value();
            chosen = c;
        }
    }
    return candidates(chosen);
}

double volume(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    // For volume properties the mass is the volume; it can come out negative for a reversed solid,
    // so the callers take its absolute value.
    return props.Mass();
}

// ---- Fillet r 2 on one edge of the cube ----

void Fillet_px(benchmark::State& state) {
    const double edge[3] = {5, 0, 0};
    for (auto _ : state) {
        // The edge is named by a point on it, the same (5, 0, 0) that the twin's nearest search
        // uses, and the radius is 2.
        const int id = px_fillet(inputs().cube, 1, edge, 2);
        benchmark::DoNotOptimize(id);
        // Each result is freed inside the loop, so its release is timed too.
        px_free(id);
    }
}

void Fillet_direct(benchmark::State& state) {
    const TopoDS_Shape& cube = inputs().cube_shape;
    for (auto _ : state) {
        // The builder is made anew each iteration, and the edge search is repeated inside the
        // loop.
        BRepFilletAPI_MakeFillet fillet(cube);
        fillet.Add(2, TopoDS::Edge(nearest(cube, TopAbs_EDGE, gp_Pnt(5, 0, 0))));
        fillet.Build();
        // Shape() raises if the builder did not finish.
        TopoDS_Shape result = fillet.Shape();
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel("twin: nearest edge measured exactly, fillet builder, nothing merged, no checks");
}

// ---- Shell of the cube, wall 1, top open ----

void Shell_px(benchmark::State& state) {
    const double top[3] = {5, 5, 10};
    for (auto _ : state) {
        const int id = px_shell(inputs().cube, 1, top, 1);
        benchmark::DoNotOptimize(id);
        px_free(id);
    }
}

void Shell_direct(benchmark::State& state) {
    const TopoDS_Shape& cube = inputs().cube_shape;
    for (auto _ : state) {
        TopTools_ListOfShape open;
        // The face is chosen by nearest search: (5, 5, 10) lies on the top, at distance 0, and 5
        // from each side face.
        open.Append(nearest(cube, TopAbs_FACE, gp_Pnt(5, 5, 10)));
        const double v0 = std::abs(volume(cube));
        BRepOffsetAPI_MakeThickSolid maker;
        // A negative offset thickens inward: a wall of 1 with tolerance 1e-4, the listed face left
        // open.
        maker.MakeThickSolidByJoin(cube, open, -1, 1e-4);
        maker.Build();
        const double v = std::abs(volume(maker.Shape()));
        // The hollow must keep some volume and have less than the cube. For the 10 mm cube, v0 =
        // 1000 and an 8 × 8 × 9 cavity is removed, so v = 424.
        bool ok = v > 1e-9 && v < 0.999999999 * v0 && BRepCheck_Analyzer(maker.Shape()).IsValid();
        // Edges and faces are unified, but B-splines are not concatenated.
        ShapeUpgrade_UnifySameDomain unifier(maker.Shape(), Standard_True, Standard_True, Standard_False);
        unifier.SetLinearTolerance(1e-5);
        unifier.SetAngularTolerance(1e-6);
        unifier.Build();
        TopoDS_Shape result = unifier.Shape();
        // ok is used nowhere else, so it is kept alive to make sure the checks are not optimized
        // out.
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(
        "twin: nearest face measured exactly, thick solid by join, volume and validity checks, faces and edges merged");
}

// ---- M10 × 1.5 over 10 mm of the shaft ----

void Thread_px(benchmark::State& state) {
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    for (auto _ : state) {
        const int id = px_thread(inputs().shaft, origin, up, 1, 5, 1.5, 10);
        benchmark::DoNotOptimize(id);
        px_free(id);
    }
}

void Thread_direct(benchmark::State& state) {
    const TopoDS_Shape& shaft = inputs().shaft_shape;
    // 10 mm at a pitch of 1.5 gives about 6.667 turns.
    const double pitch = 1.5, r = 5, turns = 10 / pitch;
    // depth = 0.6134 × 1.5 ≈ 0.920. The half-width w = 0.03 + 0.920 × tan 30° ≈ 0.561.
    const double depth = 0.6134 * pitch, w = 0.02 * pitch + depth * std::tan(M_PI / 6);
    // z × x = y, so the profile lies in the plane through the axis and the y direction.
    const gp_Vec a(0, 0, 1), u = a.Crossed(gp_Vec(1, 0, 0)).Normalized();
    const gp_Pnt s(0, 0, 0);
    for (auto _ : state) {
        const double v0 = std::abs(volume(shaft));
        // The base sits at radius 5.075, just outside the shaft, with its corners at z = ∓0.561.
        // The apex is at radius 5 − 0.920 ≈ 4.080. The polygon is closed.
        BRepBuilderAPI_MakePolygon triangle(s.Translated(u * (r + 0.05 * pitch) - a * w),
                                            s.Translated(u * (r + 0.05 * pitch) + a * w), s.Translated(u * (r - depth)),
                                            Standard_True);
        const TopoDS_Face face = BRepBuilderAPI_MakeFace(triangle.Wire(), Standard_True).Face();
        GProp_GProps area;
        BRepGProp::SurfaceProperties(face, area);
        // The profile's area centroid sits at y ≈ (5.075 + 5.075 + 4.080) / 3 ≈ 4.743. That length
        // becomes the helix's radius, and its direction is the cylinder's x axis, so the helix
        // starts at the centroid.
        const gp_Vec radial(s, area.CentreOfMass());
        const gp_Ax3 frame(s, gp::DZ(), gp_Dir(radial));
        Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(frame, radial.Magnitude());
        // In the cylinder's (angle, height) parameters, one turn of 2π rises one pitch.
        Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(2 * M_PI, pitch));
        TopoDS_Edge helix =
            BRepBuilderAPI_MakeEdge(line, cylinder, 0, turns * std::sqrt(4 * M_PI * M_PI + pitch * pitch)).Edge();
        // An edge made on a surface has only its 2D curve; the sweep needs the 3D one.
        BRepLib::BuildCurves3d(helix);
        BRepOffsetAPI_MakePipeShell sweep(BRepBuilderAPI_MakeWire(helix).Wire());
        // A fixed binormal along z keeps the profile's attitude constant with respect to the axis
        // along the whole sweep.
        sweep.SetMode(gp::DZ());
        sweep.Add(BRepTools::OuterWire(face), Standard_False, Standard_False);
        sweep.Build();
        // The sweep's open ends are closed into a solid, so that it can be subtracted.
        sweep.MakeSolid();
        BRepAlgoAPI_Cut cut;
        TopTools_ListOfShape arguments, tools;
        arguments.Append(shaft);
        tools.Append(sweep.Shape());
        cut.SetArguments(arguments);
        cut.SetTools(tools);
        // Non-destructive leaves the shared shaft shape unchanged for the next iteration.
        cut.SetNonDestructive(Standard_True);
        cut.Build();
        // The volume taken out by the thread is measured from the shaft's volume before and after
        // the cut.
        const double removed = v0 - std::abs(volume(cut.Shape()));
        benchmark::DoNotOptimize(removed);
    }
    state.SetLabel(
        "twin: helix swept profile, default non-destructive cut (one thread, no fuzzy value), nothing merged, removed "
        "volume checked");
}

}  // namespace

// Each pair runs repeatedly in random order, so that load from elsewhere on the machine falls on
// both sides alike; compare the medians.
#define PAIR(name, unit)                                                          \
    BENCHMARK(name##_px)->Unit(unit)->Repetitions(7)->ReportAggregatesOnly(true); \
    BENCHMARK(name##_direct)->Unit(unit)->Repetitions(7)->ReportAggregatesOnly(true)

// The fillet is timed in microseconds, and the shell and the thread in milliseconds.
PAIR(Fillet, benchmark::kMicrosecond);
PAIR(Shell, benchmark::kMillisecond);
PAIR(Thread, benchmark::kMillisecond);

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    // Initialize takes non-const char*, and the flag must outlive the call, hence the static
    // array.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    // The flag is inserted after the program's name, which must stay first.
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    // Initialize takes the count by pointer and may remove the flags it recognises.
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
