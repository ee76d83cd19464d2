// The three peer parts, each rebuilt by the `rebuild` job (document text in, reply out) beside a
// program that makes the same shape with direct OpenCASCADE calls and meshes it into the same
// display data, once with the library's mesher and once with the kernel's own: the start-up warm-up part with its
// filleted edge, a 200 × 200 × 5 plate with a 10 × 10 grid of Ø8 holes, and a 300 × 40 × 10 plate with 29 alternating
// Ø6 × 5 bosses and Ø4 × 6 pockets along its top. The two run in turns within one benchmark, and the best time of each
// and their ratio are its counters. The same parts, and the designer's plate before and after an
// edit under its picks, also give the cost of finding their picks again against the rebuild.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include "../tests/rebuild/blob_reader.h"
#include "edited_parts.h"
#include "kernel_docs.h"
#include "lib/rebuild_reply.h"
#include "pick_timing.h"
#include "recipes.h"

namespace {

using namespace recipe;

// ---- The warm-up part ----

constexpr double kWarmFillet = 1;

std::vector<Step> warm_plate() { return {{kXY, {{rect(0, 0, 20, 20), circle(10, 10, 4)}}, 10, "new"}}; }

// The warm-up's sketch (a 20 mm square around a Ø8 circle: the holed square and the disc), its
// extrusion of the holed square, and with a point given, the fillet of the edge through it.
std::string warm_document(const std::optional<kdoc::P3>& edge_point) {
    using namespace kdoc;
    const std::vector<std::string> geom = {line("warm-l1", {0, 0}, {20, 0}), line("warm-l2", {20, 0}, {20, 20}),
                                           line("warm-l3", {20, 20}, {0, 20}), line("warm-l4", {0, 20}, {0, 0}),
                                           circle("warm-c1", {10, 10}, 4)};
    const std::vector<std::string> regions = {region({rect_loop(0, 0, 20, 20), {seg_circle({10, 10}, 4)}}),
                                              region({{seg_circle({10, 10}, 4)}})};
    std::vector<std::string> features = {
        sketch("warm-s", kdoc::kXY, geom, regions),
        feature("warm-e", "extrude",
                R"("sketch":"warm-s","regions":[0],"distance":10,"distance2":0,"direction":"one",)"
                R"("through":false,"reverse":false,"operation":"new")")};
    if (edge_point) {
        features.push_back(
            feature("warm-f", "fillet",
                    R"("radius":)" + num(kWarmFillet) + R"(,"edges":[{"body":0,"p":)" + p3(*edge_point) + "}]"));
    }
    return doc(features);
}

// As the start-up does it: the point near the middle of the first edge polyline of the plate's
// reply.
kdoc::P3 warm_edge_point() {
    const auto reply = lib::rebuild_blob(warm_document(std::nullopt), nullptr, std::nullopt, {}, nullptr);
    if (!reply) return {0, 0, 0};
    const rt::ReplyRec r = rt::read_reply(*reply);
    const std::vector<float>& edge = r.meshes.at(0).edges.at(0);
    const std::size_t m = edge.size() / 6 * 3;
    return {edge[m], edge[m + 1], edge[m + 2]};
}

// The place of the edge through the point among the plate's edges; the direct program's plate has
// the same topology every time, so the place found once serves every run.
int warm_edge_index(const TopoDS_Shape& plate, const kdoc::P3& p) {
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(plate, TopAbs_EDGE, edges);
    const TopoDS_Vertex v = BRepBuilderAPI_MakeVertex(gp_Pnt(p[0], p[1], p[2]));
    int best = 0;
    double nearest = std::numeric_limits<double>::max();
    for (int i = 1; i <= edges.Extent(); ++i) {
        BRepExtrema_DistShapeShape d(v, edges(i));
        if (d.IsDone() && d.Value() < nearest) nearest = d.Value(), best = i;
    }
    return best;
}

TopoDS_Shape direct_warm(int edge_index) {
    const TopoDS_Shape plate = direct(warm_plate());
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(plate, TopAbs_EDGE, edges);
    BRepFilletAPI_MakeFillet fillet(plate);
    fillet.Add(kWarmFillet, TopoDS::Edge(edges(edge_index)));
    return fillet.Shape();
}

// ---- The plates ----

std::vector<Step> grid_plate() {
    std::vector<Loop> region = {rect(0, 0, 200, 200)};
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) region.push_back(circle(10 + 20 * i, 10 + 20 * j, 4));
    return {{kXY, {region}, 5, "new"}};
}

// The plate, then bosses and pockets in turn at 10 mm steps along the middle of its top.
std::vector<Step> bosses_and_pockets() {
    std::vector<Step> s = {{kXY, {{rect(0, 0, 300, 40)}}, 10, "new"}};
    for (int i = 0; i < 29; ++i) {
        const double x = 10 + 10 * i;
        if (i % 2 == 0) {
            s.push_back({lifted(10), {{circle(x, 20, 3)}}, 5, "join"});
        } else {
            s.push_back({lifted(10), {{circle(x, 20, 2)}}, -6, "cut"});
        }
    }
    return s;
}

// ---- Runs ----

double job_triangles(const std::string& reply) {
    double triangles = 0;
    for (const auto& mesh : rt::read_reply(reply).meshes) triangles += double(mesh.tri_face.size());
    return triangles;
}

double direct_triangles(const TopoDS_Shape& meshed) {
    double triangles = 0;
    for (TopExp_Explorer ex(meshed, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
        if (!tri.IsNull()) triangles += tri->NbTriangles();
    }
    return triangles;
}

double millis_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration runs the job, the direct program meshed by the library's mesher and the direct
// program meshed by the kernel's own mesher (as the job's display data is) once each, taking turns
// at going first, so that all meet the same load on a shared machine; the best time of each is
// kept. The counters give the bests in ms, the job's ratio to each direct program and the
// triangles each side made (they must agree).
void run_pair(benchmark::State& state, const std::string& doc, const std::function<TopoDS_Shape()>& make) {
    double job = std::numeric_limits<double>::max(), direct = job, same = job, job_tris = 0, direct_tris = 0;
    int first = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 3; ++turn) {
            const int which = (first + turn) % 3;
            const auto start = std::chrono::steady_clock::now();
            if (which == 0) {
                auto reply = lib::rebuild_blob(doc, nullptr, std::nullopt, {}, nullptr);
                job = std::min(job, millis_since(start));
                if (!reply) {
                    state.SkipWithError(reply.error().c_str());
                    return;
                }
                job_tris = job_triangles(*reply);
            } else {
                const TopoDS_Shape shape = make();
                benchmark::DoNotOptimize(mesh_direct(shape, which == 1 ? Mesher::library : Mesher::kernel));
                double& best = which == 1 ? direct : same;
                best = std::min(best, millis_since(start));
                if (which == 1) direct_tris = direct_triangles(shape);
            }
        }
        first = (first + 1) % 3;
    }
    state.counters["job_ms"] = job;
    state.counters["direct_ms"] = direct;
    state.counters["same_mesher_ms"] = same;
    state.counters["ratio"] = job / direct;
    state.counters["ratio_same_mesher"] = job / same;
    state.counters["job_tris"] = job_tris;
    state.counters["direct_tris"] = direct_tris;
}

void BM_Peer_WarmUpFillet(benchmark::State& s) {
    const kdoc::P3 point = warm_edge_point();
    const int edge = warm_edge_index(direct(warm_plate()), point);
    run_pair(s, warm_document(point), [edge] { return direct_warm(edge); });
}
void BM_Peer_GridPlate(benchmark::State& s) {
    run_pair(s, document(grid_plate()), [] { return direct(grid_plate()); });
}
void BM_Peer_BossesPockets(benchmark::State& s) {
    run_pair(s, document(bosses_and_pockets()), [] { return direct(bosses_and_pockets()); });
}

// ---- Finding picks again ----

// The rebuild job of a part beside the finding of its picks, each timed on its own in turns: the
// job as it is (its picks found by the sound search), the sound search alone and the nearest-element
// snap the rebuild used before. The rebuild as it was is the job less the one plus the other; the
// counters give both rebuilds (best times, ms) and the ratio of now to before.
void run_picks(benchmark::State& state, const std::string& doc) {
    const std::vector<picks::Pick> all = picks::of(doc);
    double job = std::numeric_limits<double>::max(), found = job, snapped = job;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto reply = lib::rebuild_blob(doc, nullptr, std::nullopt, {}, nullptr);
        job = std::min(job, millis_since(start));
        if (!reply) {
            state.SkipWithError(reply.error().c_str());
            return;
        }
        found = std::min(found, picks::find_ms(all));
        snapped = std::min(snapped, picks::snap_ms(all));
    }
    const double before = job - found + snapped;
    state.counters["picks"] = double(all.size());
    state.counters["rebuild_ms"] = job;
    state.counters["rebuild_before_ms"] = before;
    state.counters["find_ms"] = found;
    state.counters["snap_before_ms"] = snapped;
    state.counters["ratio_to_before"] = job / before;
}

void BM_PeerPicks_WarmUpFillet(benchmark::State& s) { run_picks(s, warm_document(warm_edge_point())); }
void BM_PeerPicks_GridPlate(benchmark::State& s) { run_picks(s, document(grid_plate())); }
void BM_PeerPicks_BossesPockets(benchmark::State& s) { run_picks(s, document(bosses_and_pockets())); }
// The designer's plate (sketch, extrusion, fillets, counterbored hole, pattern, chamfer, shell) as
// picked, and after its extrusion was deepened from 10 to 16 under its picks.
void BM_PeerPicks_Plate(benchmark::State& s) { run_picks(s, kdoc::plate_doc({}, {})); }
void BM_PeerPicks_PlateDeepened(benchmark::State& s) { run_picks(s, kdoc::plate_doc({.depth = 16}, {})); }

// Best of five pairs; the small part runs more pairs, as its times are short.
BENCHMARK(BM_Peer_WarmUpFillet)->Iterations(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_GridPlate)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_BossesPockets)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerPicks_WarmUpFillet)->Iterations(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerPicks_GridPlate)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerPicks_BossesPockets)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerPicks_Plate)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerPicks_PlateDeepened)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
