// What drawing views of a curved part cost: a part of 17 bodies (a rod with a modelled thread, four
// coils and twelve plain pins) seen from the front with hidden lines. The exact hidden-line
// removal the views use (each body hidden in a run of its own with the bodies that may hide it, a
// costly run's edges cut into groups, all side by side on threads; one view, the view without the
// edge groups beside it, and two views on one and on two threads), the same
// algorithm in one pass over the whole part as it ran before, a re-entry answered from the
// view cache, and OpenCASCADE's polygonal algorithm (HLRBRep_PolyAlgo on a meshed copy at the views'
// deflection) beside them. The shared-out and the polygonal drawings are compared with the one-pass
// drawing at the sheet's resolution: both are rasterised into 0.1 mm cells and the counters give
// the share of line cells of each that have no line cell of the other within one cell. The replay
// that makes the part is not timed (except in the re-entry, whose replay is most of it). Each case
// runs once: a view takes seconds. The last line sets the view's figures side by side with the goal
// of 10 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <HLRBRep_PolyHLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include "hlr.h"
#include "kernel.h"
#include "kernel_docs.h"
#include "lib/parse.h"
#include "lib/project_views.h"
#include "lib/view_cache.h"
#include "rebuild/replay.h"
#include "rebuild/scene.h"

namespace {

// The rod (body 0) threaded over 30 of its 40 mm, four coils of five turns beside it and a row of
// twelve pins behind them.
std::string threaded_part() {
    using namespace kdoc;
    std::vector<std::string> f;
    f.push_back(circle_sketch("rod_s", {0, 0}, 10));
    f.push_back(extrude("rod", "rod_s", 40));
    f.push_back(feature("thr", "thread",
                        R"("body":0,"origin":[0,0,5],"axis":[0,0,1],"radius":10,"pitch":1.5,"length":30,)"
                        R"("external":true,"modeled":true)"));
    for (int k = 0; k < 4; ++k) {
        const std::string id = std::to_string(k);
        const Plane at{{40.0 + 25 * k, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        f.push_back(sketch("coil_s" + id, at, {line("ax", {0, 0}, {0, -10}, true), circle("o", {8, 0}, 1.2)},
                           {region({{seg_circle({8, 0}, 1.2)}})}, ""));
        f.push_back(feature("coil" + id, "coil",
                            R"("sketch":"coil_s)" + id +
                                R"(","regions":[],"axis":"ax","pitch":4,"turns":5,"clockwise":false,)"
                                R"("reverse":false,"operation":"new")"));
    }
    for (int i = 0; i < 12; ++i) {
        const std::string id = std::to_string(i);
        f.push_back(circle_sketch("pin_s" + id, {-20.0 + 12 * i, 40}, 5));
        f.push_back(extrude("pin" + id, "pin_s" + id, 15));
    }
    return doc(f);
}

const lib::ViewReq kFront{{0, -1, 0}, {1, 0, 0}, std::nullopt};
// The front and the back: the same work twice, so that two threads should take the time of one.
const std::vector<lib::ViewReq> kTwo = {kFront, {{0, 1, 0}, {-1, 0, 0}, std::nullopt}};
const std::string kFrontJson = R"([{"dir":[0,-1,0],"x":[1,0,0]}])";

struct Part {
    std::string doc;
    rebuild::Model model;
    occt::Shape whole;
    TopoDS_Shape body;
    double deflection = 0;
    Part() : doc(threaded_part()) {
        model = rebuild::rebuild_depth(*lib::parse(doc), 0);
        if (model.shapes.size() != 17) return;
        whole = *occt::compound(model.shapes);
        kernel::get(whole.id(), body);
        deflection = lib::projection_deflection(rebuild::scene_size(model.shapes, model.measures));
    }
};

const Part& the_part() {
    static const Part part;
    return part;
}

bool usable(benchmark::State& state) {
    if (!the_part().body.IsNull()) return true;
    state.SkipWithError(
        ("the part did not rebuild into 17 bodies but " + std::to_string(the_part().model.shapes.size())).c_str());
    return false;
}

// One view with OpenCASCADE's polygonal algorithm on a meshed copy, sorted into the same kinds.
std::vector<occt::ViewPolyline> poly_view(const TopoDS_Shape& body, const lib::ViewReq& view, double deflection) {
    const TopoDS_Shape copy = BRepBuilderAPI_Copy(body, Standard_True, Standard_False).Shape();
    BRepMesh_IncrementalMesh(copy, deflection, Standard_False, 0.5, Standard_True);
    const gp_Ax2 frame(gp::Origin(), gp_Dir(view.dir[0], view.dir[1], view.dir[2]),
                       gp_Dir(view.x[0], view.x[1], view.x[2]));
    Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
    algo->Load(copy);
    algo->Projector(HLRAlgo_Projector(frame));
    algo->Update();
    HLRBRep_PolyHLRToShape results;
    results.Update(algo);
    const std::pair<TopoDS_Shape, std::uint32_t> compounds[] = {
        {results.VCompound(), 0}, {results.Rg1LineVCompound(), 1}, {results.OutLineVCompound(), 2},
        {results.HCompound(), 3}, {results.OutLineHCompound(), 3},
    };
    std::vector<occt::ViewPolyline> lines;
    for (const auto& [compound, kind] : compounds) {
        if (compound.IsNull()) continue;
        for (TopExp_Explorer edges(compound, TopAbs_EDGE); edges.More(); edges.Next()) {
            const BRepAdaptor_Curve curve(TopoDS::Edge(edges.Current()));
            const GCPnts_TangentialDeflection points(curve, 0.15, deflection, 2, 1e-9, 1e-7);
            occt::ViewPolyline line{kind, {}};
            for (int i = 1; i <= points.NbPoints(); ++i)
                line.points.push_back({float(points.Value(i).X()), float(points.Value(i).Y())});
            if (line.points.size() >= 2) lines.push_back(std::move(line));
        }
    }
    return lines;
}

// The wall-clock seconds of the cases that the summary line sets side by side (negative: not run).
struct Figures {
    double exact = -1, single_pass = -1, poly = -1;
};
Figures figures;

template <class Work>
double seconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The front view as the one-pass algorithm drew it, in the projection's own line type.
std::vector<occt::ViewPolyline> single_pass_front() {
    const Part& part = the_part();
    const gp_Ax2 frame(gp::Origin(), gp_Dir(0, -1, 0), gp_Dir(1, 0, 0));
    std::vector<occt::ViewPolyline> lines;
    for (const kernel::ViewLine& line : kernel::viewLines(part.body, frame, part.deflection, {.single_pass = true})) {
        occt::ViewPolyline& out = lines.emplace_back();
        out.kind = line.kind;
        for (std::size_t i = 0; i + 1 < line.xy.size(); i += 2) out.points.push_back({line.xy[i], line.xy[i + 1]});
    }
    return lines;
}

using Cells = std::set<std::pair<std::int64_t, std::int64_t>>;
constexpr double kCell = 0.1;  // mm on the sheet at 1:1

// The cells the lines of one family (visible, or hidden) pass through.
Cells raster(const std::vector<occt::ViewPolyline>& lines, bool hidden) {
    Cells cells;
    for (const auto& line : lines) {
        if ((line.kind == 3) != hidden) continue;
        for (std::size_t i = 1; i < line.points.size(); ++i) {
            const double x0 = line.points[i - 1][0], y0 = line.points[i - 1][1];
            const double dx = line.points[i][0] - x0, dy = line.points[i][1] - y0;
            const int steps = 1 + int(std::hypot(dx, dy) / (kCell / 4));
            for (int s = 0; s <= steps; ++s) {
                const double t = double(s) / steps;
                cells.insert(
                    {std::int64_t(std::floor((x0 + t * dx) / kCell)), std::int64_t(std::floor((y0 + t * dy) / kCell))});
            }
        }
    }
    return cells;
}

// The share of the cells of `a` with no cell of `b` among their eight neighbours or themselves.
double unmatched(const Cells& a, const Cells& b) {
    if (a.empty()) return 0;
    std::size_t alone = 0;
    for (const auto& [x, y] : a) {
        bool near = false;
        for (int i = -1; i <= 1 && !near; ++i)
            for (int j = -1; j <= 1 && !near; ++j) near = b.count({x + i, y + j}) > 0;
        alone += !near;
    }
    return double(alone) / double(a.size());
}

std::vector<occt::ViewPolyline> exact_front() {
    const Part& part = the_part();
    return lib::project_shape(part.whole, std::vector<lib::ViewReq>{kFront}, part.deflection, 1).at(0).lines;
}

// Sets the share of unmatched line cells of `drawing` and of `reference` (each against the other).
void compare(benchmark::State& state, const std::string& name, const std::vector<occt::ViewPolyline>& drawing,
             const std::vector<occt::ViewPolyline>& reference) {
    for (const bool hidden : {false, true}) {
        const Cells d = raster(drawing, hidden), r = raster(reference, hidden);
        const std::string family = hidden ? "hidden" : "visible";
        state.counters[family + "_onepass_not_in_" + name] = unmatched(r, d);
        state.counters[family + "_" + name + "_not_in_onepass"] = unmatched(d, r);
    }
}

const std::vector<occt::ViewPolyline>& one_pass_drawing() {
    static const std::vector<occt::ViewPolyline> lines = single_pass_front();
    return lines;
}

void BM_ExactView_Threaded17(benchmark::State& state) {
    if (!usable(state)) return;
    std::vector<occt::ViewPolyline> lines;
    for (auto _ : state) figures.exact = seconds([&] { lines = exact_front(); });
    state.counters["polylines"] = double(lines.size());
    compare(state, "split", lines, one_pass_drawing());
}

// The front view by body runs alone (every run's edges in one group, as the views were drawn
// before the groups) and by runs cut into edge groups as the plan chooses, taken in turn twice each
// in this process: the best of each and their ratio, so that the load of a shared machine weighs on
// both alike.
void BM_EdgeGroupsTwin_Threaded17(benchmark::State& state) {
    if (!usable(state)) return;
    const Part& part = the_part();
    const gp_Ax2 frame(gp::Origin(), gp_Dir(0, -1, 0), gp_Dir(1, 0, 0));
    double runs_only = 1e300, grouped = 1e300;
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round) {
            runs_only = std::min(
                runs_only, seconds([&] {
                    benchmark::DoNotOptimize(kernel::viewLines(part.body, frame, part.deflection,
                                                               {.edge_groups = 1, .shared_bodies = false}));
                }));
            grouped = std::min(grouped, seconds([&] {
                                   benchmark::DoNotOptimize(kernel::viewLines(part.body, frame, part.deflection, {}));
                               }));
        }
    }
    state.counters["runs_only_s"] = runs_only;
    state.counters["edge_groups_s"] = grouped;
    state.counters["groups_over_runs"] = grouped / runs_only;
    state.SetLabel("twin: the kernel's exact view with the edges in runs only, one group, bodies not shared");
}

// The same view with the whole part handed to one algorithm, as the views were drawn before.
void BM_SinglePassView_Threaded17(benchmark::State& state) {
    if (!usable(state)) return;
    std::size_t lines = 0;
    for (auto _ : state) figures.single_pass = seconds([&] { lines = single_pass_front().size(); });
    state.counters["polylines"] = double(lines);
}

// Two views on one thread, then on two.
void BM_ExactTwoViews_Threaded17(benchmark::State& state) {
    if (!usable(state)) return;
    const Part& part = the_part();
    const auto workers = static_cast<unsigned>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(lib::project_shape(part.whole, kTwo, part.deflection, workers));
}

void BM_PolyView_Threaded17(benchmark::State& state) {
    if (!usable(state)) return;
    const Part& part = the_part();
    std::vector<occt::ViewPolyline> poly;
    for (auto _ : state) figures.poly = seconds([&] { poly = poly_view(part.body, kFront, part.deflection); });
    compare(state, "poly", poly, one_pass_drawing());
    state.counters["polylines"] = double(poly.size());
    state.SetLabel("twin: copy meshed, polygonal hidden-line removal, one thread, no checks");
}

// Re-entering the drawing with the part unchanged: the replay and the fingerprint, no projection.
void BM_CachedReentry_Threaded17(benchmark::State& state) {
    if (!usable(state)) return;
    const Part& part = the_part();
    lib::view_cache().clear();
    if (!lib::project_views_sync(part.doc, kFrontJson)) {
        state.SkipWithError("the view could not be projected");
        return;
    }
    const std::uint64_t before = lib::view_projections();
    for (auto _ : state) benchmark::DoNotOptimize(lib::project_views_sync(part.doc, kFrontJson));
    state.counters["projections"] = double(lib::view_projections() - before);
}

BENCHMARK(BM_ExactView_Threaded17)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_EdgeGroupsTwin_Threaded17)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SinglePassView_Threaded17)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExactTwoViews_Threaded17)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_PolyView_Threaded17)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CachedReentry_Threaded17)->Unit(benchmark::kMillisecond)->Iterations(1);

std::string figure(double s) {
    if (s < 0) return "not run";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf(
        "17-body threaded part, one front view with hidden lines: exact %s (one pass %s), polygonal %s; "
        "goal 10 s\n",
        figure(figures.exact).c_str(), figure(figures.single_pass).c_str(), figure(figures.poly).c_str());
    return 0;
}
