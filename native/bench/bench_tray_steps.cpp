// What each step of a dressed tray costs inside the rebuild job, beside the same OpenCASCADE call
// made directly on the same input shape. The tray: a 120 × 80 × 30 box, its four upright edges
// rounded at r 8, shelled to a 2 mm wall open at the top, a Ø3.4 hole counterbored Ø6 × 1 through
// the floor, repeated 4 × 3 by a rectangular pattern, and a 0.5 chamfer on both rim loops (16
// edges picked one by one).
//
// The job's side is the replay's own dispatch (rebuild::apply) on a copy of the replay state just
// before the step: the picks are found again, the kernel works, the body list is updated. The
// direct side is the builder a program that holds its edges and faces already would call, on the
// very same input shape, with the merge of same-domain faces where the job's result has it. Both
// run in turns (the order switched every round) so that they meet the same load; the counters
// give the best of each by the wall clock and in CPU time of the whole process, their ratios and
// the goal (1.2). Each row's label lists what the direct call does; the Boolean steps are also
// timed as a plain program makes them, with the job's ratio to that. A step whose two results differ in volume or face
// count is reported as an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include "best_time.h"
#include "kernel.h"
#include "kernel_docs.h"
#include "model/document_reader.h"
#include "rebuild/apply.h"
#include "recipes.h"

namespace {

// ---- The tray as a kernel document ----

constexpr double kLength = 120, kWidth = 80, kHeight = 30;
constexpr double kRound = 8, kWall = 2, kChamfer = 0.5;
constexpr double kDrill = 3.4, kBore = 6, kBoreDepth = 1;
constexpr double kFirstHole[2] = {22.5, 20};
constexpr int kAcross = 4, kAlong = 3;
constexpr double kPitchX = 25, kPitchY = 20;

std::string pick(const kdoc::P3& p, const kdoc::P3& d) {
    return R"({"body":0,"p":)" + kdoc::p3(p) + R"(,"d":)" + kdoc::p3(d) + "}";
}

// The picks of one rim loop at the top: a point in the middle of each straight side along it,
// and a point at 45° on each corner arc with its axis, as the view stores a click on them.
void rim_loop(std::vector<std::string>& out, double inset) {
    const double r = kRound - inset, x0 = inset, y0 = inset, x1 = kLength - inset, y1 = kWidth - inset;
    out.push_back(pick({kLength / 2, y0, kHeight}, {1, 0, 0}));
    out.push_back(pick({kLength / 2, y1, kHeight}, {1, 0, 0}));
    out.push_back(pick({x0, kWidth / 2, kHeight}, {0, 1, 0}));
    out.push_back(pick({x1, kWidth / 2, kHeight}, {0, 1, 0}));
    const double s = r * std::sqrt(0.5);
    for (const auto& [cx, cy, sx, sy] : {std::array<double, 4>{kRound, kRound, -1, -1},
                                         {kLength - kRound, kRound, 1, -1},
                                         {kRound, kWidth - kRound, -1, 1},
                                         {kLength - kRound, kWidth - kRound, 1, 1}})
        out.push_back(pick({cx + sx * s, cy + sy * s, kHeight}, {0, 0, 1}));
}

std::string tray_document() {
    using namespace kdoc;
    std::vector<std::string> uprights, rims;
    for (const auto& c : {P2{0, 0}, P2{kLength, 0}, P2{0, kWidth}, P2{kLength, kWidth}})
        uprights.push_back(pick({c[0], c[1], kHeight / 2}, {0, 0, 1}));
    rim_loop(rims, 0);
    rim_loop(rims, kWall);
    return doc({
        rect_sketch("s", 0, 0, kLength, kWidth),
        extrude("box", "s", kHeight),
        feature("round", "fillet", R"("edges":)" + list(uprights) + R"(,"radius":)" + num(kRound)),
        feature(
            "hollow", "shell",
            R"("faces":[)" + pick({kLength / 2, kWidth / 2, kHeight}, {0, 0, 1}) + R"(],"thickness":)" + num(kWall)),
        feature("cb", "hole",
                R"("body":0,"positions":[)" + p3({kFirstHole[0], kFirstHole[1], kWall}) +
                    R"(],"normal":[0,0,1],"diameter":)" + num(kDrill) +
                    R"(,"depth":0,"through":true,"holeType":"counterbore","cbDiameter":)" + num(kBore) +
                    R"(,"cbDepth":)" + num(kBoreDepth)),
        feature("grid", "patternRect",
                R"("body":0,"features":["cb"],"dir1":[1,0,0],"count1":)" + std::to_string(kAcross) + R"(,"spacing1":)" +
                    num(kPitchX) + R"(,"dir2":[0,1,0],"count2":)" + std::to_string(kAlong) + R"(,"spacing2":)" +
                    num(kPitchY)),
        feature("rim", "chamfer", R"("edges":)" + list(rims) + R"(,"distance":)" + num(kChamfer)),
    });
}

// ---- The replay state before each step ----

struct Replayed {
    model::Document doc;
    std::vector<rebuild::Ctx> before;  // the state before each feature
    std::string error;
};

// The document replayed once through the job's dispatch, keeping a copy of the state before each
// feature.
const Replayed& replayed() {
    static const Replayed r = [] {
        Replayed out;
        auto doc = model::read_document(tray_document());
        if (!doc) {
            out.error = doc.error();
            return out;
        }
        out.doc = std::move(*doc);
        rebuild::Ctx ctx;
        for (const model::Feature& f : out.doc.features) {
            out.before.push_back(ctx);
            ctx.bodies.begin_feature();
            if (auto ok = rebuild::apply(f, ctx); !ok) {
                out.error = f.id + ": " + ok.error();
                return out;
            }
        }
        return out;
    }();
    return r;
}

std::size_t index_of(const Replayed& r, std::string_view id) {
    for (std::size_t i = 0; i < r.doc.features.size(); ++i)
        if (r.doc.features[i].id == id) return i;
    return r.doc.features.size();
}

TopoDS_Shape shape_of(const occt::Shape& s) {
    TopoDS_Shape out;
    kernel::get(s.id(), out);
    return out;
}

// ---- The direct calls, each on the input shape of its step ----

std::vector<TopoDS_Shape> of_kind(const TopoDS_Shape& s, TopAbs_ShapeEnum kind) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(s, kind, map);
    std::vector<TopoDS_Shape> out;
    for (int i = 1; i <= map.Extent(); ++i) out.push_back(map(i));
    return out;
}

bool upright(const TopoDS_Shape& e) {
    TopoDS_Vertex a, b;
    TopExp::Vertices(TopoDS::Edge(e), a, b);
    const gp_Pnt pa = BRep_Tool::Pnt(a), pb = BRep_Tool::Pnt(b);
    return std::abs(pa.X() - pb.X()) < 1e-6 && std::abs(pa.Y() - pb.Y()) < 1e-6 && std::abs(pa.Z() - pb.Z()) > 1;
}

bool on_top(const TopoDS_Shape& s) {
    for (const TopoDS_Shape& v : of_kind(s, TopAbs_VERTEX))
        if (std::abs(BRep_Tool::Pnt(TopoDS::Vertex(v)).Z() - kHeight) > 1e-6) return false;
    return true;
}

template <class Builder>
TopoDS_Shape dress(const TopoDS_Shape& body, const std::vector<TopoDS_Shape>& edges, double value) {
    Builder builder(body);
    for (const TopoDS_Shape& e : edges) builder.Add(value, TopoDS::Edge(e));
    builder.Build();
    return builder.IsDone() ? builder.Shape() : TopoDS_Shape();
}

TopoDS_Shape hollow(const TopoDS_Shape& body, const TopTools_ListOfShape& open) {
    BRepOffsetAPI_MakeThickSolid maker;
    maker.MakeThickSolidByJoin(body, open, -kWall, 1e-4);
    maker.Build();
    return maker.IsDone() ? recipe::unify(maker.Shape()) : TopoDS_Shape();
}

// The counterbored drill at (x, y), down through the floor from just above it.
void drill_at(TopTools_ListOfShape& tools, double x, double y) {
    const gp_Ax2 axis(gp_Pnt(x, y, kWall + 0.01), gp_Dir(0, 0, -1));
    tools.Append(BRepPrimAPI_MakeCylinder(axis, kDrill / 2, 2 * kWall).Shape());
    tools.Append(BRepPrimAPI_MakeCylinder(axis, kBore / 2, kBoreDepth + 0.01).Shape());
}

// One step: the job's feature, what its direct call does and the call with what it is given
// ready; for a Boolean step also the same Boolean as a plain program makes it (the library's
// default Boolean, nothing merged), to show what the prescribed one costs.
using Prepared = std::function<std::function<TopoDS_Shape()>(const TopoDS_Shape& input)>;
struct Twin {
    const char* feature;
    const char* steps;
    Prepared prepare;
    Prepared prepare_plain = {};
};

constexpr const char* kDressSteps = "twin: builder on the edges in hand, nothing merged, no checks";
constexpr const char* kHollowSteps =
    "twin: thick solid by join on the faces in hand, faces and edges merged, no checks";

TopoDS_Shape counterbores(const TopoDS_Shape& input, bool first_only, recipe::Twin twin) {
    TopTools_ListOfShape tools;
    for (int i = 0; i < kAcross; ++i)
        for (int j = 0; j < kAlong; ++j)
            if ((i == 0 && j == 0) == first_only)
                drill_at(tools, kFirstHole[0] + kPitchX * i, kFirstHole[1] + kPitchY * j);
    return recipe::boolean(input, tools, true, twin);
}

const std::vector<Twin>& twins() {
    static const std::vector<Twin> all = {
        {"round", kDressSteps,
         [](const TopoDS_Shape& input) {
             std::vector<TopoDS_Shape> edges;
             for (const TopoDS_Shape& e : of_kind(input, TopAbs_EDGE))
                 if (upright(e)) edges.push_back(e);
             return [input, edges] { return dress<BRepFilletAPI_MakeFillet>(input, edges, kRound); };
         }},
        {"hollow", kHollowSteps,
         [](const TopoDS_Shape& input) {
             TopTools_ListOfShape open;
             for (const TopoDS_Shape& f : of_kind(input, TopAbs_FACE))
                 if (on_top(f)) open.Append(f);
             return [input, open] { return hollow(input, open); };
         }},
        {"cb", recipe::kPrescribedSteps,
         [](const TopoDS_Shape& input) {
             return [input] { return counterbores(input, true, recipe::Twin::prescribed); };
         },
         [](const TopoDS_Shape& input) { return [input] { return counterbores(input, true, recipe::Twin::plain); }; }},
        {"grid", recipe::kPrescribedSteps,
         [](const TopoDS_Shape& input) {
             return [input] { return counterbores(input, false, recipe::Twin::prescribed); };
         },
         [](const TopoDS_Shape& input) { return [input] { return counterbores(input, false, recipe::Twin::plain); }; }},
        {"rim", kDressSteps,
         [](const TopoDS_Shape& input) {
             std::vector<TopoDS_Shape> edges;
             for (const TopoDS_Shape& e : of_kind(input, TopAbs_EDGE))
                 if (on_top(e)) edges.push_back(e);
             return [input, edges] { return dress<BRepFilletAPI_MakeChamfer>(input, edges, kChamfer); };
         }},
    };
    return all;
}

// ---- Timing ----

double volume(const TopoDS_Shape& s) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(s, props);
    return props.Mass();
}

void BM_TrayStep_JobVsDirect(benchmark::State& state) {
    const Twin& twin = twins()[std::size_t(state.range(0))];
    state.SetLabel(std::string(twin.feature) + "; " + twin.steps +
                   (twin.prepare_plain ? std::string("; ") + recipe::kPlainSteps : ""));
    const Replayed& r = replayed();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    const std::size_t at = index_of(r, twin.feature);
    const model::Feature& feature = r.doc.features[at];
    const TopoDS_Shape input = shape_of(r.before[at].bodies[0]);
    const auto direct = twin.prepare(input);
    const auto plain = twin.prepare_plain ? twin.prepare_plain(input) : std::function<TopoDS_Shape()>();
    Took job, own, plain_took;
    TopoDS_Shape job_result, direct_result;
    bool job_first = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == job_first) {
                // A fresh copy of the state: new shape ids, so nothing measured of the input before
                // is remembered, as in a replay that reaches this step.
                rebuild::Ctx ctx = r.before[at];
                rebuild::Outcome outcome;
                timed(job, [&] {
                    ctx.bodies.begin_feature();
                    outcome = rebuild::apply(feature, ctx);
                });
                if (!outcome) {
                    state.SkipWithError(outcome.error().c_str());
                    return;
                }
                job_result = shape_of(ctx.bodies[0]);
            } else {
                timed(own, [&] { direct_result = direct(); });
                if (plain) timed(plain_took, [&] { benchmark::DoNotOptimize(plain()); });
            }
        }
        job_first = !job_first;
    }
    if (direct_result.IsNull()) {
        state.SkipWithError("the direct call failed");
        return;
    }
    const double vj = volume(job_result), vd = volume(direct_result);
    const auto fj = of_kind(job_result, TopAbs_FACE).size(), fd = of_kind(direct_result, TopAbs_FACE).size();
    if (std::abs(vj - vd) > 1e-6 * std::abs(vd) || fj != fd) {
        const std::string why = "job and direct differ: volume " + std::to_string(vj) + " / " + std::to_string(vd) +
                                ", faces " + std::to_string(fj) + " / " + std::to_string(fd);
        state.SkipWithError(why.c_str());
        return;
    }
    state.counters["job_ms"] = job.wall;
    state.counters["direct_ms"] = own.wall;
    state.counters["ratio"] = job.wall / own.wall;
    state.counters["job_cpu_ms"] = job.cpu;
    state.counters["direct_cpu_ms"] = own.cpu;
    state.counters["ratio_cpu"] = job.cpu / own.cpu;
    state.counters["goal"] = 1.2;
    if (plain) {
        state.counters["plain_ms"] = plain_took.wall;
        state.counters["ratio_plain"] = job.wall / plain_took.wall;
        state.counters["ratio_plain_cpu"] = job.cpu / plain_took.cpu;
    }
    state.counters["faces"] = double(fj);
}

BENCHMARK(BM_TrayStep_JobVsDirect)->DenseRange(0, 4)->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
