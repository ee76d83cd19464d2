// The three peer parts, each rebuilt by the `rebuild` job (document text in, reply out) beside a
// program that makes the same shape with direct OpenCASCADE calls and meshes it into the same
// display data, once with the library's mesher and once with the kernel's own: the start-up warm-up part with its
// filleted edge, a 200 × 200 × 5 plate with a 10 × 10 grid of Ø8 holes, and a 300 × 40 × 10 plate with 29 alternating
// Ø6 × 5 bosses and Ø4 × 6 pockets along its top. The two run in turns within one benchmark, and the best time of each
// and their ratio are its counters. The same parts, and the designer's plate before and after an
// edit under its picks, also give the cost of finding their picks again against the rebuild; face
// picks on form, loft and sheet bodies are found again beside the peer parts' picks, and a corpus
// of form cubes shelled at a picked face is replayed beside the same shells called directly.
//
// Two small parts, a plate with four bosses (ten features) and a plate with a row of ten holes, are
// also rebuilt through the service as the page asks for them (an HTTP request to the reply's last
// byte), beside the job called in the process, the direct program and FreeCAD's recompute and
// meshing of the same part (peer_freecad.py, when freecadcmd is installed); and their rebuild is
// taken apart into where each millisecond goes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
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
#include "bridge/mesh.h"
#include "edited_parts.h"
#include "kernel.h"
#include "kernel_docs.h"
#include "lib/args.h"
#include "lib/parse.h"
#include "lib/rebuild_reply.h"
#include "mesh.h"
#include "model/kind.h"
#include "model/report_writer.h"
#include "pick_timing.h"
#include "plovex_occt.h"
#include "rebuild/replay.h"
#include "rebuild/scene.h"
#include "recipes.h"
#include "service_client.h"

namespace {

using namespace recipe;

// ---- The warm-up part ----

constexpr double kWarmFillet = 1;

std::vector<Step> warm_plate() { return {{kXY, {{rect(0, 0, 20, 20), circle(10, 10, 4)}}, 10, "new"}}; }

// The warm-up's sketch (a 20 mm square around a Ø8 circle: the holed square and the disc), its
// extrusion of the holed square, and with a point given, the fillet of the edge through it; all of
// it moved by dx along x.
std::string warm_document(const std::optional<kdoc::P3>& edge_point, double dx = 0) {
    using namespace kdoc;
    const std::vector<std::string> geom = {line("warm-l1", {0, 0}, {20, 0}), line("warm-l2", {20, 0}, {20, 20}),
                                           line("warm-l3", {20, 20}, {0, 20}), line("warm-l4", {0, 20}, {0, 0}),
                                           circle("warm-c1", {10, 10}, 4)};
    const std::vector<std::string> regions = {region({rect_loop(0, 0, 20, 20), {seg_circle({10, 10}, 4)}}),
                                              region({{seg_circle({10, 10}, 4)}})};
    std::vector<std::string> features = {
        sketch("warm-s", kdoc::Plane{.origin = {dx, 0, 0}}, geom, regions),
        feature("warm-e", "extrude",
                R"("sketch":"warm-s","regions":[0],"distance":10,"distance2":0,"direction":"one",)"
                R"("through":false,"reverse":false,"operation":"new")")};
    if (edge_point) {
        features.push_back(feature("warm-f", "fillet",
                                   R"("radius":)" + num(kWarmFillet) + R"(,"edges":[{"body":0,"p":)" +
                                       p3({(*edge_point)[0] + dx, (*edge_point)[1], (*edge_point)[2]}) + "}]"));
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
// A part built from prisms and Booleans alone is also built as a plain program builds it (`plain`:
// the library's default Booleans, nothing merged), so that the cost of the prescribed Boolean shows.
void run_pair(benchmark::State& state, const std::string& doc, const std::function<TopoDS_Shape()>& make,
              const char* steps, const std::function<TopoDS_Shape()>& plain = {}) {
    double job = std::numeric_limits<double>::max(), direct = job, same = job, plain_best = job, job_tris = 0,
           direct_tris = 0;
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
        if (plain) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(mesh_direct(plain(), Mesher::library));
            plain_best = std::min(plain_best, millis_since(start));
        }
    }
    state.SetLabel(plain ? std::string(steps) + "; " + recipe::kPlainSteps : std::string(steps));
    if (plain) {
        state.counters["plain_ms"] = plain_best;
        state.counters["ratio_plain"] = job / plain_best;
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
    run_pair(
        s, warm_document(point), [edge] { return direct_warm(edge); },
        "twin: the plate with fuzzy 1e-5 parallel Booleans and faces merged after each, then the fillet builder on "
        "the edge in hand, nothing merged after it, no checks");
}
void BM_Peer_GridPlate(benchmark::State& s) {
    run_pair(
        s, document(grid_plate()), [] { return direct(grid_plate()); }, recipe::kPrescribedSteps,
        [] { return direct(grid_plate(), Twin::plain); });
}
void BM_Peer_BossesPockets(benchmark::State& s) {
    run_pair(
        s, document(bosses_and_pockets()), [] { return direct(bosses_and_pockets()); }, recipe::kPrescribedSteps,
        [] { return direct(bosses_and_pockets(), Twin::plain); });
}

// ---- Small parts through the service ----

// The 400 × 400 × 5 plate with its ten Ø4 holes, made directly: the plate, then the ten drills cut
// in one Boolean.
std::vector<Step> ten_holes() {
    std::vector<std::vector<Loop>> drills;
    for (int i = 0; i < 10; ++i) drills.push_back({circle(5 + 9 * i, 5, 2)});
    return {{kXY, {{rect(0, 0, 400, 400)}}, 5, "new"}, {lifted(-1), drills, 7, "cut"}};
}

struct SmallPart {
    const char* name;                                // as peer_freecad.py names it
    std::function<std::string(double dx)> document;  // the part moved by dx along x
    std::function<TopoDS_Shape()> direct;
};

const SmallPart kTenFeatures{"TenFeatures", [](double dx) { return document(shifted(chain(10), dx)); },
                             [] { return direct(chain(10)); }};
const SmallPart kTenHoles{"TenHoles", [](double dx) { return hole_pattern_document(10, dx); },
                          [] { return direct(ten_holes()); }};

// The service keeps checkpoints of its last eight rebuilds and resumes a document it has seen
// from them; nine placings of the part, asked for in turn, are each a rebuild from nothing.
constexpr int kPlacings = 9;

double load_average() {
    std::ifstream in("/proc/loadavg");
    double load = -1;
    in >> load;
    return load;
}

// FreeCAD's best time and triangle count for the part (peer_freecad.py, best of `runs` in its own
// process); nothing when freecadcmd is missing or printed no figure for it.
struct PeerFigure {
    double ms = 0, triangles = 0;
};
std::optional<PeerFigure> freecad_figure(const std::string& part, int runs) {
    const std::string command = "PEER_PARTS=" + part + " PEER_RUNS=" + std::to_string(runs) +
                                " freecadcmd " PEER_FREECAD_SCRIPT " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    std::array<char, 4096> buffer;
    while (std::fgets(buffer.data(), int(buffer.size()), pipe)) out += buffer.data();
    pclose(pipe);
    // "freecad <part>: best of N X ms, T triangles, volume V"; freecadcmd's console may put
    // carriage returns and tabs around it.
    const std::string tag = "freecad " + part + ": best of ";
    const auto at = out.find(tag);
    if (at == std::string::npos) return std::nullopt;
    int n = 0;
    PeerFigure f;
    if (std::sscanf(out.c_str() + at + tag.size(), "%d %lf ms, %lf triangles", &n, &f.ms, &f.triangles) != 3)
        return std::nullopt;
    return f;
}

// Each iteration rebuilds the part through the service, through the job in this process and by the
// direct program (meshed by the kernel's mesher, as the reply is), in turns, and keeps the best of
// each; halfway, FreeCAD recomputes and meshes the same part, best of ten. The counters give the
// bests in ms, the service's ratio to FreeCAD beside its goal (0.5), the job's ratio to the direct
// program, the triangles of each side and the load average before and after.
void run_small(benchmark::State& state, const SmallPart& part) {
    std::string why;
    if (!bench_service::start(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<std::string> args, docs;
    for (int v = 0; v < kPlacings; ++v) {
        docs.push_back(part.document(double(v)));
        args.push_back(bench_service::rebuild_args(docs.back(), "bench"));
    }
    const double load_before = load_average();
    double service = std::numeric_limits<double>::max(), job = service, direct_best = service, service_tris = 0,
           direct_tris = 0;
    std::optional<PeerFigure> peer;
    int round = 0;
    for (auto _ : state) {
        if (round == int(state.max_iterations / 2)) peer = freecad_figure(part.name, 10);
        for (int turn = 0; turn < 3; ++turn) {
            const int which = (round + turn) % 3;
            const std::size_t v = std::size_t(round % kPlacings);
            const auto start = std::chrono::steady_clock::now();
            if (which == 0) {
                const bench_service::Answer answer = bench_service::call("rebuild", args[v]);
                service = std::min(service, millis_since(start));
                if (answer.status != 200) {
                    state.SkipWithError(
                        ("the service answered " + std::to_string(answer.status) + ": " + answer.body).c_str());
                    return;
                }
                service_tris = job_triangles(answer.body);
            } else if (which == 1) {
                auto reply = lib::rebuild_blob(docs[v], nullptr, std::nullopt, {}, nullptr);
                job = std::min(job, millis_since(start));
                if (!reply) {
                    state.SkipWithError(reply.error().c_str());
                    return;
                }
            } else {
                const TopoDS_Shape shape = part.direct();
                benchmark::DoNotOptimize(mesh_direct(shape, Mesher::kernel));
                direct_best = std::min(direct_best, millis_since(start));
                direct_tris = direct_triangles(shape);
            }
        }
        ++round;
    }
    state.counters["service_ms"] = service;
    state.counters["job_ms"] = job;
    state.counters["direct_ms"] = direct_best;
    state.counters["ratio_job_to_direct"] = job / direct_best;
    state.SetLabel(recipe::kPrescribedSteps);
    state.counters["service_tris"] = service_tris;
    state.counters["direct_tris"] = direct_tris;
    if (peer) {
        state.counters["freecad_ms"] = peer->ms;
        state.counters["freecad_tris"] = peer->triangles;
        state.counters["ratio_to_freecad"] = service / peer->ms;
        state.counters["goal"] = 0.5;
    }
    state.counters["load_before"] = load_before;
    state.counters["load_after"] = load_average();
}

void BM_Small_TenFeatures(benchmark::State& s) { run_small(s, kTenFeatures); }
void BM_Small_TenHoles(benchmark::State& s) { run_small(s, kTenHoles); }

// ---- Where the milliseconds of a small rebuild go ----

// The best time of `work` over the rounds, kept in `best`.
template <class F>
void best_of(double& best, F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, millis_since(start));
}

// The rebuild of a small part taken apart, each stage timed on its own, best of the iterations:
// the service's round trip and the job in the process (their difference is HTTP, the request's
// arguments and the hand-over to a worker), reading the request's arguments, parsing the document,
// each feature (the replay of the first k features less that of the first k - 1), the bodies'
// volumes, areas and boxes for the report, writing the report, meshing, and the normals, edge
// polylines and blob written from the mesh (the tessellation less the meshing). The replay
// includes the bodies' measures; the whole job is about parse + replay + report + tessellation.
void run_breakdown(benchmark::State& state, const SmallPart& part) {
    std::string why;
    if (!bench_service::start(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<std::string> args;
    for (int v = 0; v < kPlacings; ++v) args.push_back(bench_service::rebuild_args(part.document(double(v)), "bench"));
    const std::string doc = part.document(0);
    const std::vector<lib::ArgSpec> specs = {
        {"doc", lib::ArgType::Text}, {"lane", lib::ArgType::Text, true}, {"path", lib::ArgType::Text, true}};
    auto parsed = lib::parse(doc);
    if (!parsed) {
        state.SkipWithError(parsed.error().c_str());
        return;
    }
    const std::size_t n = parsed->features.size();
    std::vector<model::Document> prefixes(n + 1);
    for (std::size_t k = 0; k <= n; ++k) {
        prefixes[k] = *parsed;
        prefixes[k].features.resize(k);
    }
    constexpr double kNone = std::numeric_limits<double>::max();
    double service = kNone, job = kNone, read = kNone, parse = kNone, replay = kNone, mass = kNone, report = kNone,
           mesh = kNone, tessellate = kNone;
    std::vector<double> upto(n + 1, kNone);
    const double load_before = load_average();
    int round = 0;
    for (auto _ : state) {
        best_of(service, [&] { benchmark::DoNotOptimize(bench_service::call("rebuild", args[round % kPlacings])); });
        best_of(job, [&] { benchmark::DoNotOptimize(lib::rebuild_blob(doc, nullptr, std::nullopt, {}, nullptr)); });
        best_of(read, [&] { benchmark::DoNotOptimize(lib::read_args("rebuild", specs, args[0])); });
        best_of(parse, [&] { benchmark::DoNotOptimize(lib::parse(doc)); });
        for (std::size_t k = 1; k <= n; ++k)
            best_of(upto[k],
                    [&] { benchmark::DoNotOptimize(rebuild::rebuild_depth(prefixes[k], 0, nullptr, {}, nullptr)); });
        rebuild::Model model;
        best_of(replay, [&] { model = rebuild::rebuild_depth(*parsed, 0, nullptr, {}, nullptr); });
        best_of(mass, [&] {
            rebuild::Measures fresh;
            for (const auto& body : model.shapes) benchmark::DoNotOptimize(rebuild::body_info(body, {}, fresh));
        });
        best_of(report, [&] {
            std::string out;
            model::write_report(model.report, out);
            benchmark::DoNotOptimize(out);
        });
        const lib::MeshTolerance tol = lib::reply_tolerance(rebuild::scene_size(model.shapes, model.measures));
        best_of(mesh, [&] {
            for (const auto& body : model.shapes) {
                TopoDS_Shape shape;
                if (kernel::get(body.id(), shape)) benchmark::DoNotOptimize(kernel::mesh_copy(shape, tol.lin, tol.ang));
            }
        });
        best_of(tessellate, [&] {
            for (const auto& body : model.shapes) benchmark::DoNotOptimize(occt::tessellate(body, tol.lin, tol.ang));
        });
        ++round;
    }
    upto[0] = 0;
    state.counters["service_ms"] = service;
    state.counters["job_ms"] = job;
    state.counters["http_and_handover_ms"] = service - job;
    state.counters["args_ms"] = read;
    state.counters["parse_ms"] = parse;
    state.counters["replay_ms"] = replay;
    for (std::size_t k = 1; k <= n; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "f%02zu_%s_ms", k,
                      std::string(model::kind_tags[parsed->features[k - 1].kind.index()]).c_str());
        state.counters[name] = upto[k] - upto[k - 1];
    }
    state.counters["mass_props_ms"] = mass;
    state.counters["report_ms"] = report;
    state.counters["mesh_ms"] = mesh;
    state.counters["normals_edges_blob_ms"] = tessellate - mesh;
    state.counters["rest_of_job_ms"] = job - parse - replay - report - tessellate;
    state.counters["load_before"] = load_before;
    state.counters["load_after"] = load_average();
}

// The start-up's warm-up part with its filleted edge (no FreeCAD figure: taken apart only).
const SmallPart& warm_up_part() {
    static const SmallPart part{
        "WarmUp", [point = warm_edge_point()](double dx) { return warm_document(point, dx); }, {}};
    return part;
}

void BM_SmallBreakdown_WarmUp(benchmark::State& s) { run_breakdown(s, warm_up_part()); }
void BM_SmallBreakdown_TenFeatures(benchmark::State& s) { run_breakdown(s, kTenFeatures); }
void BM_SmallBreakdown_TenHoles(benchmark::State& s) { run_breakdown(s, kTenHoles); }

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

// ---- Picks on faces of other surfaces ----

// Face picks on form, loft and sheet bodies (the form cube creased and smooth, the barrel and the
// sheet, each as picked and after an edit under its picks) beside the peer parts' picks, found
// again by the same search in turns: per pick, best of the turns (ms), and the ratio of the one to
// the other.
void BM_FreeFormPicks_BesidePeers(benchmark::State& state) {
    std::vector<picks::Pick> free_form, peers;
    for (const std::string& doc :
         {kdoc::form_doc({}, {}), kdoc::form_doc({.top = 8}, {}), kdoc::form_doc({.creased = false}, {}),
          kdoc::form_doc({.top = 8, .creased = false}, {}), kdoc::barrel_doc({}, {}),
          kdoc::barrel_doc({.middle = 9}, {}), kdoc::sheet_doc({}, {}), kdoc::sheet_doc({.width = 120}, {})})
        for (picks::Pick& p : picks::of(doc)) free_form.push_back(std::move(p));
    for (const std::string& doc :
         {warm_document(warm_edge_point()), document(grid_plate()), document(bosses_and_pockets())})
        for (picks::Pick& p : picks::of(doc)) peers.push_back(std::move(p));
    double mine = std::numeric_limits<double>::max(), theirs = mine;
    for (auto _ : state) {
        mine = std::min(mine, picks::find_ms(free_form));
        theirs = std::min(theirs, picks::find_ms(peers));
    }
    const double per_free_form = mine / double(free_form.size()), per_peer = theirs / double(peers.size());
    state.counters["free_form_picks"] = double(free_form.size());
    state.counters["peer_picks"] = double(peers.size());
    state.counters["free_form_ms_per_pick"] = per_free_form;
    state.counters["peer_ms_per_pick"] = per_peer;
    state.counters["ratio"] = per_free_form / per_peer;
}

// The form shell corpus: form cubes (creased and smooth, as picked and raised under their picks)
// shelled open at the top, replayed, beside the form alone replayed plus the shell called directly
// on its body at a point of its top and the hollow body measured as the report measures it (best
// of the turns, ms, summed over the corpus).
void BM_FormShellCorpus(benchmark::State& state) {
    struct Entry {
        std::string with_shell, form_only;
        kdoc::P3 top;
    };
    std::vector<Entry> corpus;
    for (bool creased : {true, false}) {
        for (double top : {5.0, 7.0}) {
            const std::string form = kdoc::feature(
                "cube", "form",
                R"("verts":[[-5,-5,-5],[-5,5,-5],[-5,5,)" + kdoc::num(top) + R"(],[-5,-5,)" + kdoc::num(top) +
                    R"(],[5,-5,-5],[5,5,-5],[5,5,)" + kdoc::num(top) + R"(],[5,-5,)" + kdoc::num(top) +
                    R"(]],"faces":[[3,2,1,0],[4,5,6,7],[4,7,3,0],[1,2,6,5],[1,5,4,0],[3,7,6,2]])" +
                    (creased ? R"(,"creases":[[2,3],[1,2],[0,1],[0,3],[4,5],[5,6],[6,7],[4,7],[3,7],[0,4],[2,6],[1,5]])"
                             : ""));
            const std::string shell = kdoc::feature("sh", "shell",
                                                    R"("faces":[{"body":0,"p":[0,0,5],"d":[0,0,1]}],"thickness":1)");
            // The direct call is given a point on the top itself, found before the timing starts.
            auto form_doc = lib::parse(kdoc::doc({form}));
            const rebuild::Model m = rebuild::rebuild_depth(*form_doc, 0);
            const double above[3] = {0, 0, top + 20}, up[3] = {0, 0, 1};
            double on_top[3];
            if (m.shapes.empty() || px_find_pick(m.shapes[0].id(), 1, above, up, 0, 40, on_top) != 1) {
                state.SkipWithError("the form's top is not found");
                return;
            }
            corpus.push_back({kdoc::doc({form, shell}), kdoc::doc({form}), {on_top[0], on_top[1], on_top[2]}});
        }
    }
    double job = std::numeric_limits<double>::max(), direct = job;
    for (auto _ : state) {
        double job_turn = 0, direct_turn = 0;
        for (const Entry& e : corpus) {
            auto with_shell = lib::parse(e.with_shell);
            auto form_only = lib::parse(e.form_only);
            auto start = std::chrono::steady_clock::now();
            const rebuild::Model shelled = rebuild::rebuild_depth(*with_shell, 0);
            job_turn += millis_since(start);
            if (!shelled.report.features.back().ok) {
                state.SkipWithError(shelled.report.features.back().error->c_str());
                return;
            }
            start = std::chrono::steady_clock::now();
            const rebuild::Model form = rebuild::rebuild_depth(*form_only, 0);
            const occt::Vec3 top{e.top[0], e.top[1], e.top[2]};
            const auto hollow = form.shapes.at(0).shell(std::vector{top}, 1);
            // and measured as the report measures a body
            const bool measured = hollow && hollow->mass_props() && hollow->bbox();
            direct_turn += millis_since(start);
            if (!measured) {
                state.SkipWithError(hollow ? "the hollow body cannot be measured" : hollow.error().c_str());
                return;
            }
        }
        job = std::min(job, job_turn);
        direct = std::min(direct, direct_turn);
    }
    state.counters["documents"] = double(corpus.size());
    state.counters["rebuild_ms"] = job;
    state.counters["direct_ms"] = direct;
    state.counters["ratio"] = job / direct;
}

// Best of five pairs; the small part runs more pairs, as its times are short.
BENCHMARK(BM_Peer_WarmUpFillet)->Iterations(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_GridPlate)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Peer_BossesPockets)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Small_TenFeatures)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Small_TenHoles)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallBreakdown_WarmUp)->Iterations(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallBreakdown_TenFeatures)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallBreakdown_TenHoles)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerPicks_WarmUpFillet)->Iterations(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerPicks_GridPlate)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerPicks_BossesPockets)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerPicks_Plate)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeFormPicks_BesidePeers)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormShellCorpus)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerPicks_PlateDeepened)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
