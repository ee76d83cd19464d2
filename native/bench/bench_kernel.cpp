// What the px_ interface costs on top of OpenCASCADE: each kernel call beside the same library
// calls made directly on shapes already in hand (no registry lookup, no registration, no error
// guard). The pairs should differ by little more than noise; copy and free show the registry's
// own cost per call. Mass properties are also timed with the library's fixed-order integration
// that the kernel's own replaces. Each direct row's label lists its steps; the cut and the prism
// are also timed as a plain program makes them (the library's default Boolean, nothing merged),
// and the cut through the kernel beside that plain cut in turns, so that the cost of the
// prescribed Boolean (fuzzy, parallel, same-domain faces merged after it) shows as a ratio.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GProp_GProps.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax2.hxx>

#include "best_time.h"
#include "kernel.h"
#include "mass_props.h"
#include "plovex_occt.h"

namespace {

TopoDS_Shape unify_directly(const TopoDS_Shape& shape) {
    ShapeUpgrade_UnifySameDomain unifier(shape, Standard_True, Standard_True, Standard_False);
    unifier.SetLinearTolerance(1e-5);
    unifier.SetAngularTolerance(1e-6);
    unifier.Build();
    return unifier.Shape();
}

// A 40 × 30 × 10 plate and a cylinder through it: a typical hole cut.
struct Inputs {
    int plate, tool, face;
    TopoDS_Shape plate_shape, tool_shape, face_shape;
    Inputs() {
        const double base[3] = {20, 15, -1}, axis[3] = {0, 0, 1};
        const std::vector<double> segs = {0, 4, 0,  0,  40, 0,  0, 4, 40, 0,  40, 30,
                                          0, 4, 40, 30, 0,  30, 0, 4, 0,  30, 0,  0};
        const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
        const int count = 4;
        face = px_face_from_loops(plane, 1, &count, segs.data());
        plate = px_prism(face, 0, 0, 10);
        tool = px_cylinder(base, axis, 4, 12);
        kernel::get(plate, plate_shape);
        kernel::get(tool, tool_shape);
        kernel::get(face, face_shape);
    }
};

const Inputs& inputs() {
    static const Inputs in;
    return in;
}

void Cut_px(benchmark::State& state) {
    const Inputs& in = inputs();
    for (auto _ : state) {
        const int id = px_boolean(in.plate, in.tool, 1);
        benchmark::DoNotOptimize(id);
        px_free(id);
    }
}

constexpr const char* kPrescribedCut =
    "twin: fuzzy 1e-5 parallel non-destructive cut, faces and edges merged after it, no checks";
constexpr const char* kPlainCut = "plain: default cut (one thread, no fuzzy value), nothing merged, no checks";
constexpr const char* kPrescribedPrism = "twin: prism, faces and edges merged after it, no checks";
constexpr const char* kPlainPrism = "plain: prism, nothing merged, no checks";

TopoDS_Shape cut_directly(const Inputs& in, bool plain) {
    BRepAlgoAPI_Cut cut;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(in.plate_shape);
    tools.Append(in.tool_shape);
    cut.SetArguments(arguments);
    cut.SetTools(tools);
    if (plain) {
        cut.Build();
        return cut.Shape();
    }
    cut.SetFuzzyValue(1e-5);
    cut.SetRunParallel(Standard_True);
    cut.SetNonDestructive(Standard_True);
    cut.Build();
    return unify_directly(cut.Shape());
}

void Cut_direct(benchmark::State& state) {
    const Inputs& in = inputs();
    for (auto _ : state) {
        TopoDS_Shape result = cut_directly(in, false);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(kPrescribedCut);
}

void Cut_plain(benchmark::State& state) {
    const Inputs& in = inputs();
    for (auto _ : state) {
        TopoDS_Shape result = cut_directly(in, true);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(kPlainCut);
}

// The kernel's cut, its direct twin and the plain cut in turns (best of each): what the
// prescribed Boolean costs over a plain one, and the kernel over its twin.
void Cut_px_VsTwinAndPlain(benchmark::State& state) {
    const Inputs& in = inputs();
    Took px, twin, plain;
    for (auto _ : state) {
        timed(px, [&] { px_free(px_boolean(in.plate, in.tool, 1)); });
        timed(twin, [&] { benchmark::DoNotOptimize(cut_directly(in, false)); });
        timed(plain, [&] { benchmark::DoNotOptimize(cut_directly(in, true)); });
    }
    state.SetLabel(std::string(kPrescribedCut) + "; " + kPlainCut);
    state.counters["px_ms"] = px.wall;
    state.counters["twin_ms"] = twin.wall;
    state.counters["plain_ms"] = plain.wall;
    state.counters["ratio"] = px.wall / twin.wall;
    state.counters["ratio_plain"] = px.wall / plain.wall;
    state.counters["twin_over_plain"] = twin.wall / plain.wall;
}

void Prism_px(benchmark::State& state) {
    const Inputs& in = inputs();
    for (auto _ : state) {
        const int id = px_prism(in.face, 0, 0, 10);
        benchmark::DoNotOptimize(id);
        px_free(id);
    }
}

void Prism_direct(benchmark::State& state) {
    const Inputs& in = inputs();
    for (auto _ : state) {
        BRepPrimAPI_MakePrism prism(in.face_shape, gp_Vec(0, 0, 10), Standard_True, Standard_True);
        TopoDS_Shape result = unify_directly(prism.Shape());
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(kPrescribedPrism);
}

void Prism_plain(benchmark::State& state) {
    const Inputs& in = inputs();
    for (auto _ : state) {
        BRepPrimAPI_MakePrism prism(in.face_shape, gp_Vec(0, 0, 10), Standard_True, Standard_True);
        TopoDS_Shape result = prism.Shape();
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(kPlainPrism);
}

void MassProps_px(benchmark::State& state) {
    const Inputs& in = inputs();
    double out[5];
    for (auto _ : state) {
        benchmark::DoNotOptimize(px_mass_props(in.plate, out));
    }
}

void MassProps_direct(benchmark::State& state) {
    const Inputs& in = inputs();
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel::mass_props(in.plate_shape));
    }
    state.SetLabel("twin: the kernel's integration called on the shape in hand");
}

// The library's own fixed-order integration, which the kernel's replaces, on the same plate.
void MassProps_library(benchmark::State& state) {
    const Inputs& in = inputs();
    for (auto _ : state) {
        GProp_GProps volume, surface;
        BRepGProp::VolumeProperties(in.plate_shape, volume, Standard_False, Standard_False, Standard_False);
        BRepGProp::SurfaceProperties(in.plate_shape, surface, Standard_False, Standard_False);
        benchmark::DoNotOptimize(volume.Mass() + surface.Mass());
    }
}

// The same pair on a body with spline faces: a closed chain of four Bezier spans extruded by 10.
const TopoDS_Shape& spline_prism() {
    static const TopoDS_Shape shape = [] {
        const std::vector<double> segs = {5,  26, 0,    0,    8,   -3.3, 16.2, -4.8, 20,   0,    22.8, 3.6, 23.1, 10.8,
                                          20, 15, 15.9, 20.6, 5.7, 21,   0,    15,   -4.3, 10.5, -6,   2.5, 0,    0};
        const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
        const int one = 1;
        const int face = px_face_from_loops(plane, 1, &one, segs.data());
        const int prism = px_prism(face, 0, 0, 10);
        TopoDS_Shape out;
        kernel::get(prism, out);
        px_free(face);
        px_free(prism);
        return out;
    }();
    return shape;
}

void MassPropsSpline_direct(benchmark::State& state) {
    const TopoDS_Shape& shape = spline_prism();
    for (auto _ : state) {
        benchmark::DoNotOptimize(kernel::mass_props(shape));
    }
}

void MassPropsSpline_library(benchmark::State& state) {
    const TopoDS_Shape& shape = spline_prism();
    for (auto _ : state) {
        GProp_GProps volume, surface;
        BRepGProp::VolumeProperties(shape, volume, Standard_False, Standard_False, Standard_False);
        BRepGProp::SurfaceProperties(shape, surface, Standard_False, Standard_False);
        benchmark::DoNotOptimize(volume.Mass() + surface.Mass());
    }
}

void Cylinder_px(benchmark::State& state) {
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    for (auto _ : state) {
        const int id = px_cylinder(base, axis, 4, 12);
        benchmark::DoNotOptimize(id);
        px_free(id);
    }
}

void Cylinder_direct(benchmark::State& state) {
    for (auto _ : state) {
        TopoDS_Shape s = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 4, 12).Shape();
        benchmark::DoNotOptimize(s);
    }
    state.SetLabel("twin: the cylinder primitive, no checks");
}

// The registry alone: one copy (lookup + registration) and one free per iteration.
void CopyAndFree_px(benchmark::State& state) {
    const Inputs& in = inputs();
    for (auto _ : state) {
        const int id = px_copy(in.plate);
        benchmark::DoNotOptimize(id);
        px_free(id);
    }
}

}  // namespace

BENCHMARK(Cut_px)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Cut_direct)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Cut_plain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Cut_px_VsTwinAndPlain)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();
BENCHMARK(Prism_px)->Unit(benchmark::kMicrosecond);
BENCHMARK(Prism_direct)->Unit(benchmark::kMicrosecond);
BENCHMARK(Prism_plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(MassProps_px)->Unit(benchmark::kMicrosecond);
BENCHMARK(MassProps_direct)->Unit(benchmark::kMicrosecond);
BENCHMARK(MassProps_library)->Unit(benchmark::kMicrosecond);
BENCHMARK(MassPropsSpline_direct)->Unit(benchmark::kMicrosecond);
BENCHMARK(MassPropsSpline_library)->Unit(benchmark::kMicrosecond);
BENCHMARK(Cylinder_px)->Unit(benchmark::kMicrosecond);
BENCHMARK(Cylinder_direct)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyAndFree_px)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
