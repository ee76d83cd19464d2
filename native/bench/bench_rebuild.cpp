// What a rebuild costs: the warm-up part, a 30-feature bracket and a plate with 100 holes, each as
// the `rebuild` job does it (document text in, reply out: parse, replay, body properties,
// tessellation, packing) beside a program that makes the same shapes with direct OpenCASCADE calls
// and meshes them into the same display data (triangles, normals, edge polylines); a tray with
// fillets, a shell, counterbored holes and a 10 × 10 hole pattern, likewise beside its direct
// twin, meshed once by the plain library mesher and once by the kernel's mesh routine as the job
// is; how the job's time grows with the number of features (10, 100 and 300) and with the
// instances of a hole pattern (10, 100 and 1,000); and what an edit of the last or a middle
// feature of those chains costs when the rebuild starts from the checkpoints of the ones before.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <expected>
#include <limits>
#include <string>
#include <vector>

#include <BRepBndLib.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include "best_time.h"
#include "kernel_docs.h"
#include "lib/rebuild_reply.h"
#include "recipes.h"

namespace {

using namespace recipe;

// ---- The benchmark parts ----

// The warm-up part: a 20 mm square with a Ø8 hole, extruded 10 mm.
std::vector<Step> warm_up() { return {{kXY, {{rect(0, 0, 20, 20), circle(10, 10, 4)}}, 10, "new"}}; }

// A bracket of 30 features: base plate, upright wall, bosses on the wall, holes in both.
std::vector<Step> bracket() {
    std::vector<Step> s;
    s.push_back({kXY, {{rect(0, 0, 100, 60)}}, 8, "new"});
    s.push_back({kXZ, {{rect(0, -60, 100, 0)}}, -8, "join"});  // the wall stands at y 0..8
    for (double x : {20.0, 80.0}) s.push_back({kXZ, {{circle(x, -40, 9)}}, -14, "join"});
    for (int i = 0; i < 6; ++i) s.push_back({lifted(8), {{circle(15 + 14 * i, 40, 3)}}, -8, "cut"});
    for (double x : {20.0, 80.0}) s.push_back({kXZ, {{circle(x, -40, 4)}}, -14, "cut"});
    for (double x : {40.0, 60.0}) s.push_back({kXZ, {{circle(x, -20, 3)}}, -8, "cut"});
    s.push_back({lifted(8), {{rect(30, 20, 70, 30)}}, -3, "cut"});  // a pocket in the base
    return s;                                                       // 15 sketches and 15 extrusions
}

// A 300 × 300 plate with a 10 × 10 grid of Ø8 holes, all in one sketch.
std::vector<Step> plate_100_holes() {
    std::vector<Loop> region = {rect(0, 0, 300, 300)};
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) region.push_back(circle(15 + 30 * i, 15 + 30 * j, 4));
    return {{kXY, {region}, 6, "new"}};
}

// ---- A dressed part: the tray (recipes.h) ----

TopoDS_Shape cylinder_at(double x, double y, double z0, double r, double h) {
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, z0), gp_Dir(0, 0, 1)), r, h).Shape();
}

// The tray made directly: the fillet on the upright edges, the shell by joined offsets, and every
// hole cut in one Boolean with all the drills as tools.
TopoDS_Shape direct_tray() {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(200, 200, 20).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(box, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        TopoDS_Vertex a, b;
        TopExp::Vertices(TopoDS::Edge(edges(i)), a, b);
        const gp_Pnt pa = BRep_Tool::Pnt(a), pb = BRep_Tool::Pnt(b);
        if (std::abs(pa.X() - pb.X()) < 1e-9 && std::abs(pa.Y() - pb.Y()) < 1e-9)
            fillet.Add(10, TopoDS::Edge(edges(i)));
    }
    const TopoDS_Shape rounded = fillet.Shape();
    TopTools_ListOfShape open;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(rounded, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
        Bnd_Box b;
        BRepBndLib::Add(faces(i), b);
        double x0, y0, z0, x1, y1, z1;
        b.Get(x0, y0, z0, x1, y1, z1);
        if (z0 > 20 - 1e-3) open.Append(faces(i));
    }
    BRepOffsetAPI_MakeThickSolid shell;
    shell.MakeThickSolidByJoin(rounded, open, -4, 1e-3);
    TopTools_ListOfShape drills;
    for (const auto& c : kTrayCorners) {
        drills.Append(cylinder_at(c[0], c[1], -1, 3.3, 6));
        drills.Append(cylinder_at(c[0], c[1], 2, 5.5, 3));
    }
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) drills.Append(cylinder_at(30 + 15 * i, 30 + 15 * j, -1, 2, 6));
    return boolean(shell.Shape(), drills, true);
}

void run_job_text(benchmark::State& state, const std::string& doc) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto reply = lib::rebuild_blob(doc, nullptr, std::nullopt, {}, nullptr);
        if (!reply) {
            state.SkipWithError(reply.error().c_str());
            return;
        }
        bytes = reply->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["reply_bytes"] = double(bytes);
}

void run_job(benchmark::State& state, const std::vector<Step>& steps) {
    const std::string doc = document(steps);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto reply = lib::rebuild_blob(doc, nullptr, std::nullopt, {}, nullptr);
        if (!reply) {
            state.SkipWithError(reply.error().c_str());
            return;
        }
        bytes = reply->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["features"] = double(2 * steps.size());
    state.counters["reply_bytes"] = double(bytes);
}

void run_direct(benchmark::State& state, const std::vector<Step>& steps, Twin twin = Twin::prescribed) {
    for (auto _ : state) benchmark::DoNotOptimize(mesh_direct(direct(steps, twin)));
    state.SetLabel(twin == Twin::plain ? kPlainSteps : kPrescribedSteps);
}

// An edit of one feature of the chain, rebuilt through the checkpoints of the rebuilds before it,
// as the service rebuilds after every edit: eight versions of the part, each with its own value
// for the edited extrusion (more than the cache remembers, so every rebuild is an edit, never a
// repeat), in turns. The counters give the best edit and the best replay from nothing in ms, by
// the wall clock and in CPU time of the whole process (the kernel's Booleans run on several
// threads), and their ratios (goal for the last feature: at most 0.25).
void run_edit(benchmark::State& state, int features, bool middle) {
    const std::vector<Step> base = chain(features);
    std::vector<std::string> versions;
    for (int v = 0; v < 8; ++v) {
        std::vector<Step> steps = base;
        steps[middle ? steps.size() / 2 : steps.size() - 1].distance = 4.5 + 0.25 * v;
        versions.push_back(document(steps));
    }
    Took full, edit;
    for (int i = 0; i < 2; ++i)
        timed(full,
              [&] { benchmark::DoNotOptimize(lib::rebuild_blob(versions[0], nullptr, std::nullopt, {}, nullptr)); });
    rebuild::PrefixCache cache(4, std::size_t(64) << 20);
    benchmark::DoNotOptimize(lib::rebuild_blob(versions[0], nullptr, std::nullopt, {}, &cache));
    std::size_t turn = 1;
    for (auto _ : state) {
        std::expected<std::string, std::string> reply;
        timed(edit, [&] {
            reply = lib::rebuild_blob(versions[turn++ % versions.size()], nullptr, std::nullopt, {}, &cache);
        });
        if (!reply) {
            state.SkipWithError(reply.error().c_str());
            return;
        }
    }
    state.counters["edit_ms"] = edit.wall;
    state.counters["full_ms"] = full.wall;
    state.counters["ratio"] = edit.wall / full.wall;
    state.counters["edit_cpu_ms"] = edit.cpu;
    state.counters["full_cpu_ms"] = full.cpu;
    state.counters["ratio_cpu"] = edit.cpu / full.cpu;
    if (!middle) state.counters["goal"] = 0.25;
}

// The chain replayed from nothing (no checkpoints) beside its direct twin, in turns so that both
// meet the same load, each iteration one round of both with the order switched every round. The
// counters give the best of each by the wall clock and in CPU time of the whole process (the
// Booleans and the mesher run on several threads), their ratios and the goal for both (1.10).
void BM_Chain_JobVsDirect(benchmark::State& state) {
    const std::vector<Step> steps = chain(int(state.range(0)));
    const std::string doc = document(steps);
    Took job, twin, plain;
    bool job_first = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == job_first) {
                std::expected<std::string, std::string> reply;
                timed(job, [&] { reply = lib::rebuild_blob(doc, nullptr, std::nullopt, {}, nullptr); });
                if (!reply) {
                    state.SkipWithError(reply.error().c_str());
                    return;
                }
            } else {
                timed(twin, [&] { benchmark::DoNotOptimize(mesh_direct(direct(steps))); });
                timed(plain, [&] { benchmark::DoNotOptimize(mesh_direct(direct(steps, Twin::plain))); });
            }
        }
        job_first = !job_first;
    }
    state.SetLabel(std::string(kPrescribedSteps) + "; " + kPlainSteps);
    state.counters["plain_ms"] = plain.wall;
    state.counters["ratio_plain"] = job.wall / plain.wall;
    state.counters["ratio_plain_cpu"] = job.cpu / plain.cpu;
    state.counters["job_ms"] = job.wall;
    state.counters["direct_ms"] = twin.wall;
    state.counters["ratio"] = job.wall / twin.wall;
    state.counters["job_cpu_ms"] = job.cpu;
    state.counters["direct_cpu_ms"] = twin.cpu;
    state.counters["ratio_cpu"] = job.cpu / twin.cpu;
    state.counters["goal"] = 1.10;
}

void BM_Job_Features_EditLast(benchmark::State& s) { run_edit(s, int(s.range(0)), false); }
void BM_Job_Features_EditMiddle(benchmark::State& s) { run_edit(s, int(s.range(0)), true); }

void BM_Job_Tray(benchmark::State& s) { run_job_text(s, tray_document()); }
void BM_Direct_Tray(benchmark::State& s) {
    for (auto _ : s) benchmark::DoNotOptimize(mesh_direct(direct_tray()));
    s.SetLabel(kPrescribedSteps);
}
// The same twin meshed by the kernel's mesh routine, as the job's display data is.
void BM_Direct_Tray_SameMesher(benchmark::State& s) {
    for (auto _ : s) benchmark::DoNotOptimize(mesh_direct(direct_tray(), Mesher::kernel));
    s.SetLabel(kPrescribedSteps);
}
void BM_Job_HolePattern(benchmark::State& s) { run_job_text(s, hole_pattern_document(int(s.range(0)))); }

void BM_Job_WarmUp(benchmark::State& s) { run_job(s, warm_up()); }
void BM_Direct_WarmUp(benchmark::State& s) { run_direct(s, warm_up()); }
void BM_Job_Bracket30(benchmark::State& s) { run_job(s, bracket()); }
void BM_Direct_Bracket30(benchmark::State& s) { run_direct(s, bracket()); }
void BM_Plain_Bracket30(benchmark::State& s) { run_direct(s, bracket(), Twin::plain); }
void BM_Job_Plate100Holes(benchmark::State& s) { run_job(s, plate_100_holes()); }
void BM_Direct_Plate100Holes(benchmark::State& s) { run_direct(s, plate_100_holes()); }
void BM_Job_Features(benchmark::State& s) { run_job(s, chain(int(s.range(0)))); }
void BM_Direct_Features(benchmark::State& s) { run_direct(s, chain(int(s.range(0)))); }

BENCHMARK(BM_Job_WarmUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct_WarmUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Job_Bracket30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct_Bracket30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain_Bracket30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Job_Plate100Holes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct_Plate100Holes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Job_Tray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct_Tray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct_Tray_SameMesher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Job_HolePattern)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Job_Features)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct_Features)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain_JobVsDirect)->Arg(10)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain_JobVsDirect)->Arg(100)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain_JobVsDirect)->Arg(300)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Job_Features_EditLast)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Job_Features_EditMiddle)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
