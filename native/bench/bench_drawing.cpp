// What drawing views cost: the rebuild benchmark's 30-feature bracket (base plate, upright wall,
// bosses on the wall, holes in both, a pocket) projected into three standard views (front, top,
// right) through project_shape, beside the same hidden-line removal and the same discretisation
// called on OpenCASCADE directly. The replay that makes the body is not timed. And FreeCAD's
// TechDraw.projectEx on the same body (read from a STEP file), timed inside FreeCAD itself.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include "bridge/exchange.h"
#include "kernel.h"
#include "kernel_docs.h"
#include "lib/parse.h"
#include "lib/project_views.h"
#include "rebuild/replay.h"
#include "rebuild/scene.h"

namespace {

// The 30-feature bracket: 15 sketches, each extruded once.
std::string bracket() {
    using namespace kdoc;
    std::vector<std::string> f;
    int k = 0;
    // Each add pushes a sketch and then its extrusion. The argument next() is read before add
    // raises k, so the names pair up: on the first call next() gives "s0", add builds "e0" on
    // "s0", and k becomes 1.
    const auto add = [&](const std::string& sketch_feature, double distance, const char* op) {
        const std::string id = std::to_string(k++);
        f.push_back(sketch_feature);
        f.push_back(extrude("e" + id, "s" + id, distance, R"("direction":"one","operation":)" + quoted(op)));
    };
    const auto next = [&] { return "s" + std::to_string(k); };
    // Its origin sits at z = 8, the top of the 8 mm base plate, so the cuts of -8 below it and the
    // pocket of -3 start from the plate's top face.
    const Plane lifted{{0, 0, 8}, {1, 0, 0}, {0, 0, 1}};
    // The counts are 1 + 1 + 2 + 6 + 2 + 2 + 1 = 15 sketches, each with one extrusion, which gives
    // the 30 features.
    add(rect_sketch(next(), 0, 0, 100, 60), 8, "new");
    add(rect_sketch(next(), 0, -60, 100, 0, kXZ), -8, "join");
    for (double x : {20.0, 80.0}) add(circle_sketch(next(), {x, -40}, 9, kXZ), -14, "join");
    // The holes sit at x = 15, 29, 43, 57, 71 and 85, all at y = 40 with radius 3.
    for (int i = 0; i < 6; ++i) add(circle_sketch(next(), {15.0 + 14 * i, 40}, 3, lifted), -8, "cut");
    for (double x : {20.0, 80.0}) add(circle_sketch(next(), {x, -40}, 4, kXZ), -14, "cut");
    for (double x : {40.0, 60.0}) add(circle_sketch(next(), {x, -20}, 3, kXZ), -8, "cut");
    add(rect_sketch(next(), 30, 20, 70, 30, lifted), -3, "cut");
    return doc(f);
}

// Each entry gives the view direction and then the drawing's x axis; front looks along -Y with
// world X to the right.
const std::vector<lib::ViewReq> kViews = {
    {{0, -1, 0}, {1, 0, 0}, std::nullopt},  // front
    {{0, 0, 1}, {1, 0, 0}, std::nullopt},   // top
    {{1, 0, 0}, {0, 1, 0}, std::nullopt},   // right
};

struct Part {
    rebuild::Model model;
    TopoDS_Shape body;
    double deflection = 0;
    Part() {
        auto parsed = lib::parse(bracket());
        model = rebuild::rebuild_depth(*parsed, 0);
        // When the replay gives other than one shape, body stays null and deflection stays 0, and
        // the benchmarks skip on that null body.
        if (model.shapes.size() != 1) return;
        kernel::get(model.shapes[0].id(), body);
        // The projection and the direct twin both sample with this one deflection, so their line
        // densities can be compared.
        deflection = lib::projection_deflection(rebuild::scene_size(model.shapes, model.measures));
    }
};

const Part& the_part() {
    // The static local builds the part once, on the first benchmark's first call, which happens
    // before any timing loop, so the replay is never timed.
    static const Part part;
    return part;
}

// One view with OpenCASCADE alone: the same algorithm, result compounds and sampler.
std::size_t direct_view(const TopoDS_Shape& body, const lib::ViewReq& view, double deflection) {
    const gp_Dir z(view.dir[0], view.dir[1], view.dir[2]);
    const gp_Ax2 frame(gp::Origin(), z, gp_Dir(view.x[0], view.x[1], view.x[2]));
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    // The 0 asks for no isoparametric lines, so only real edges are projected.
    algo->Add(body, 0);
    algo->Projector(HLRAlgo_Projector(frame));
    algo->Update();
    // Hide needs the data that Update prepares, so the order of these two calls must stay.
    algo->Hide();
    HLRBRep_HLRToShape results(algo);
    std::vector<float> xy;
    // Visible sharp, smooth and outline edges, then hidden and hidden outline edges: five
    // compounds in all.
    for (const TopoDS_Shape& compound : {results.VCompound(), results.Rg1LineVCompound(), results.OutLineVCompound(),
                                         results.HCompound(), results.OutLineHCompound()}) {
        // A compound is null when its class of edge has no members in this view.
        if (compound.IsNull()) continue;
        for (TopExp_Explorer edges(compound, TopAbs_EDGE); edges.More(); edges.Next()) {
            const BRepAdaptor_Curve curve(TopoDS::Edge(edges.Current()));
            // The sampler uses an angular deflection of 0.15 rad, the part's curvature deflection
            // and at least 2 points per edge.
            const GCPnts_TangentialDeflection points(curve, 0.15, deflection, 2, 1e-9, 1e-7);
            for (int i = 1; i <= points.NbPoints(); ++i) {
                // Only X and Y are kept, because the result edges lie in the projection's plane.
                xy.push_back(float(points.Value(i).X()));
                xy.push_back(float(points.Value(i).Y()));
            }
        }
    }
    // The count is of floats, two per point; it only keeps the work from being optimised away.
    return xy.size();
}

void BM_ProjectShape_Bracket30(benchmark::State& state) {
    const Part& part = the_part();
    if (part.body.IsNull()) {
        state.SkipWithError("the bracket did not rebuild into one body");
        return;
    }
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto views = lib::project_shape(part.model.shapes[0], kViews, part.deflection);
        // The count is reset on each iteration, so the counter reports one pass over the three
        // views, not a running total.
        lines = 0;
        for (const auto& v : views) {
            // The first view that reports an error ends the whole benchmark with that error's
            // message.
            if (v.error) {
                state.SkipWithError(v.error->c_str());
                return;
            }
            lines += v.lines.size();
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["polylines"] = double(lines);
}

void BM_DirectHlr_Bracket30(benchmark::State& state) {
    const Part& part = the_part();
    if (part.body.IsNull()) {
        state.SkipWithError("the bracket did not rebuild into one body");
        return;
    }
    for (auto _ : state) {
        std::size_t values = 0;
        // The three views are summed so the work of every view stays observable.
        for (const auto& view : kViews) values += direct_view(part.body, view, part.deflection);
        benchmark::DoNotOptimize(values);
    }
    state.SetLabel(
        "twin: exact hidden-line removal of the body per view, visible, smooth, outline and hidden edges sampled by "
        "tangential deflection, one thread, no cache, no checks");
}

// FreeCAD (freecadcmd, Debian's freecad-python3) projecting the bracket into the same three views
// with TechDraw.projectEx; the script times only the projections, so start-up and reading are out.
void BM_FreeCadProjectEx_Bracket30(benchmark::State& state) {
    // The shell's command -v exits nonzero when freecadcmd is not on the PATH.
    if (std::system("command -v freecadcmd >/dev/null 2>&1") != 0) {
        state.SkipWithError("freecadcmd is not installed (Debian package freecad-python3)");
        return;
    }
    const Part& part = the_part();
    const auto temp = std::filesystem::temp_directory_path();
    // The process id keeps the file names of runs going side by side from clashing.
    const std::string tag = "plovex-bench-" + std::to_string(getpid());
    const std::string step = (temp / (tag + "-bracket.step")).string(),
                      script = (temp / (tag + "-project.py")).string();
    const std::vector<std::string> names = {"Bracket"};
    // The false selects STEP rather than IGES.
    if (!occt::export_cad(part.model.shapes, names, {}, "Bracket", false, step)) {
        state.SkipWithError("the bracket could not be written as STEP");
        return;
    }
    {
        std::ofstream out(script);
        // The script runs five rounds of the three projections and prints the best round in ms
        // after a fixed tag; its directions match kViews.
        out << "import time, FreeCAD, Part, TechDraw\nshape = Part.read('" << step << "')\nbest = None\n"
            << "for _ in range(5):\n    t = time.perf_counter()\n"
            << "    for d in [(0, -1, 0), (0, 0, 1), (1, 0, 0)]:\n"
            << "        TechDraw.projectEx(shape, FreeCAD.Vector(*d))\n"
            << "    ms = (time.perf_counter() - t) * 1000\n    best = ms if best is None else min(best, ms)\n"
            << "print('PROJECTEX_MS', best)\n";
    }
    // A value of -1 stays only if no output line matched the tag.
    double ms = -1;
    for (auto _ : state) {
        FILE* pipe = popen(("freecadcmd " + script + " 2>/dev/null").c_str(), "r");
        char line[512];
        // Reading stops at the first line with the tag; pclose then waits for the child to exit.
        while (pipe && std::fgets(line, sizeof line, pipe))
            if (std::sscanf(line, "PROJECTEX_MS %lf", &ms) == 1) break;
        if (pipe) pclose(pipe);
    }
    // The temporary files are removed before ms is checked, so a failed run leaves none behind.
    std::filesystem::remove(step);
    std::filesystem::remove(script);
    if (ms < 0) {
        state.SkipWithError("freecadcmd did not report a time");
        return;
    }
    state.counters["projectEx_ms"] = ms;
}

BENCHMARK(BM_ProjectShape_Bracket30)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DirectHlr_Bracket30)->Unit(benchmark::kMillisecond)->MinTime(2);
// There is a single iteration because each one starts FreeCAD; the timed figure includes its
// start-up, while projectEx_ms holds only the projections.
BENCHMARK(BM_FreeCadProjectEx_Bracket30)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
