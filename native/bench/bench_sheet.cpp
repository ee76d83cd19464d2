// What sheet metal costs: the replay of a comb plate (10 tabs, a 90° flange on each) with its flat
// pattern, beside a twin that makes the same plates, bend solids, fuses, flat faces and hidden-line
// projection by direct OpenCASCADE calls with the kernel's required settings, and beside a plain
// twin with the library's defaults; and the replay of 50 flanged tabs with 200 holes cut into the
// spine. A peer figure from FreeCAD's SheetMetal workbench is not taken: it is not packaged.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include "best_time.h"
#include "kernel_docs.h"
#include "lib/parse.h"
#include "rebuild/replay.h"

namespace {

using namespace kdoc;

constexpr double kPitch = 30, kTab = 20, kSpine = 50, kReach = 80, kT = 2, kR = 2, kK = 0.44, kFlange = 20;

// The comb's outline: a spine 50 deep with n tabs 20 wide reaching to y = 80, 10 apart.
std::vector<P2> comb_outline(int n) {
    const double w = kPitch * n - (kPitch - kTab);
    std::vector<P2> pts = {{0, 0}, {w, 0}};
    for (int i = n - 1; i >= 0; --i) {
        const double x0 = kPitch * i, x1 = x0 + kTab;
        pts.insert(pts.end(), {{x1, kSpine}, {x1, kReach}, {x0, kReach}, {x0, kSpine}});
    }
    return pts;
}

std::string comb_doc(int tabs, int hole_rows) {
    const auto pts = comb_outline(tabs);
    std::vector<std::string> geom, loop;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const P2 a = pts[i], b = pts[(i + 1) % pts.size()];
        geom.push_back(line("l" + std::to_string(i), a, b));
        loop.push_back(seg_line(a, b));
    }
    std::vector<std::string> f = {
        sketch("s", kXY, geom, {region({loop})}),
        feature("face", "smFace",
                R"("sketch":"s","regions":[],"thickness":2,"bendRadius":2,"kFactor":0.44,"reverse":false)"),
    };
    for (int i = 0; i < tabs; ++i)
        f.push_back(feature(
            "fl" + std::to_string(i), "smFlange",
            R"("edge":{"body":0,"p":)" + p3({kPitch * i + kTab / 2, kReach, kT}) + R"(},"angle":90,"length":20)"));
    if (hole_rows > 0) {
        std::vector<std::string> circles, regions;
        for (int i = 0; i < tabs; ++i)
            for (int r = 0; r < hole_rows; ++r) {
                const P2 c{kPitch * i + 10, 10.0 + 10 * r};
                circles.push_back(circle("c" + std::to_string(i) + "_" + std::to_string(r), c, 2.5));
                regions.push_back(region({{seg_circle(c, 2.5)}}));
            }
        f.push_back(sketch("h", Plane{{0, 0, kT}, {1, 0, 0}, {0, 0, 1}}, circles, regions));
        f.push_back(feature("cut", "smCut", R"("sketch":"h","regions":[])"));
    }
    return doc(f);
}

void run_replay(benchmark::State& state, const std::string& text, std::size_t bends) {
    auto parsed = lib::parse(text);
    if (!parsed) {
        state.SkipWithError(parsed.error().c_str());
        return;
    }
    for (auto _ : state) {
        const auto model = rebuild::rebuild_depth(*parsed, 0);
        for (const auto& s : model.report.features)
            if (!s.ok) {
                state.SkipWithError((s.id + ": " + s.error.value_or("failed")).c_str());
                return;
            }
        if (!model.report.flat || model.report.flat->bends.size() != bends) {
            state.SkipWithError("no flat pattern");
            return;
        }
        benchmark::DoNotOptimize(model.report.flat->outline.size());
    }
}

// ---- The direct twins ----
//
// The required twin does what the sheet-metal model asks of the kernel and nothing more: every
// plate a prism of its face, every bend a revolution of the plate's end face, each fused into the
// body by the kernel's Boolean (fuzzy value 1e-5, parallel) with the faces of every prism,
// revolution and fuse merged (1e-5 mm, 1e-6 rad); the flat faces fused the same way, so that the
// edges between plates and bend zones vanish, and one hidden-line projection of the flat faces,
// sampled at 0.01. The plain twin builds the same plates and bends with the library's defaults
// (no fuzzy value, one thread, nothing merged) and reads the flat outline off the fused flat faces'
// edges without a projection.

enum class Twin { required, plain };

// Where the required twin's time goes: the Booleans, the merging, the hidden-line projection.
struct Shares {
    double booleans = 0, merging = 0, projection = 0, total = 0;
};

template <class F>
auto timed_into(double& sum, F&& work) {
    const auto t0 = std::chrono::steady_clock::now();
    auto out = work();
    sum += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return out;
}

TopoDS_Shape unified(const TopoDS_Shape& shape, Twin twin, Shares& shares) {
    if (twin == Twin::plain) return shape;
    return timed_into(shares.merging, [&] {
        ShapeUpgrade_UnifySameDomain unifier(shape, Standard_True, Standard_True, Standard_False);
        unifier.SetLinearTolerance(1e-5);
        unifier.SetAngularTolerance(1e-6);
        unifier.Build();
        return unifier.Shape();
    });
}

TopoDS_Face polygon_face(const std::vector<gp_Pnt>& pts) {
    BRepBuilderAPI_MakePolygon poly;
    for (const gp_Pnt& p : pts) poly.Add(p);
    poly.Close();
    return BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face();
}

TopoDS_Shape fuse_all(const std::vector<TopoDS_Shape>& shapes, Twin twin, Shares& shares) {
    TopoDS_Shape out = shapes.front();
    for (std::size_t i = 1; i < shapes.size(); ++i) {
        const TopoDS_Shape fused = timed_into(shares.booleans, [&] {
            BRepAlgoAPI_Fuse fuse;
            TopTools_ListOfShape arguments, tools;
            arguments.Append(out);
            tools.Append(shapes[i]);
            fuse.SetArguments(arguments);
            fuse.SetTools(tools);
            if (twin == Twin::required) {
                fuse.SetFuzzyValue(1e-5);
                fuse.SetRunParallel(Standard_True);
            }
            fuse.Build();
            return fuse.Shape();
        });
        out = unified(fused, twin, shares);
    }
    return out;
}

// The polyline values of the flat outline: projected and sampled (required), or the fused flat
// faces' own edges sampled (plain).
std::size_t outline_values(const TopoDS_Shape& faces, Twin twin, Shares& shares) {
    std::size_t values = 0;
    const auto sample = [&values](const TopoDS_Shape& edges) {
        for (TopExp_Explorer edge(edges, TopAbs_EDGE); edge.More(); edge.Next()) {
            const BRepAdaptor_Curve curve(TopoDS::Edge(edge.Current()));
            const GCPnts_TangentialDeflection points(curve, 0.15, 0.01, 2, 1e-9, 1e-7);
            values += 2 * static_cast<std::size_t>(points.NbPoints());
        }
    };
    if (twin == Twin::plain) {
        sample(faces);
        return values;
    }
    return timed_into(shares.projection, [&] {
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        algo->Add(faces, 0);
        algo->Projector(HLRAlgo_Projector(gp_Ax2(gp::Origin(), gp::DZ(), gp::DX())));
        algo->Update();
        algo->Hide();
        HLRBRep_HLRToShape results(algo);
        for (const TopoDS_Shape& compound :
             {results.VCompound(), results.Rg1LineVCompound(), results.OutLineVCompound()})
            if (!compound.IsNull()) sample(compound);
        return values;
    });
}

// The comb, its flanges and bends, and its flat pattern's outline, made by OpenCASCADE alone.
std::size_t direct_comb(int tabs, Twin twin, Shares& shares) {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<gp_Pnt> outline;
    for (const P2& p : comb_outline(tabs)) outline.emplace_back(p[0], p[1], 0);
    std::vector<TopoDS_Shape> solids = {
        unified(BRepPrimAPI_MakePrism(polygon_face(outline), gp_Vec(0, 0, kT)).Shape(), twin, shares)};
    const double allowance = std::numbers::pi / 2 * (kR + kK * kT);
    std::vector<TopoDS_Shape> flat = {polygon_face(outline)};
    for (int i = 0; i < tabs; ++i) {
        const double x0 = kPitch * i, x1 = x0 + kTab;
        // the tab's end face turned a quarter about the axis R above its top edge
        const TopoDS_Face side = polygon_face({{x0, kReach, kT}, {x1, kReach, kT}, {x1, kReach, 0}, {x0, kReach, 0}});
        const gp_Ax1 axis(gp_Pnt(x0, kReach, kT + kR), gp_Dir(1, 0, 0));
        solids.push_back(
            unified(BRepPrimAPI_MakeRevol(side, axis, std::numbers::pi / 2, Standard_True).Shape(), twin, shares));
        // the flange stands R beyond the edge, from R above the plate's top, one thickness deep
        const double y = kReach + kR, z0 = kT + kR, z1 = z0 + kFlange;
        const TopoDS_Face wall = polygon_face({{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
        solids.push_back(unified(BRepPrimAPI_MakePrism(wall, gp_Vec(0, kT, 0)).Shape(), twin, shares));
        const double y0 = kReach, y1 = y0 + allowance, y2 = y1 + kFlange;
        flat.push_back(polygon_face({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}));
        flat.push_back(polygon_face({{x0, y1, 0}, {x1, y1, 0}, {x1, y2, 0}, {x0, y2, 0}}));
    }
    const TopoDS_Shape body = fuse_all(solids, twin, shares);
    const TopoDS_Shape faces = fuse_all(flat, twin, shares);
    const std::size_t values = outline_values(faces, twin, shares);
    shares.total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return values + (body.IsNull() ? 0 : 1);
}

// The replay, the required twin and the plain twin in turns, so that all three meet the same
// load; each one's best round, the ratios, and the required twin's shares of its own time.
void BM_SheetReplay_10Flanges_VsTwins(benchmark::State& state) {
    auto parsed = lib::parse(comb_doc(10, 0));
    if (!parsed) {
        state.SkipWithError(parsed.error().c_str());
        return;
    }
    Took replay, required, plain;
    Shares best_shares;
    for (auto _ : state) {
        timed(replay, [&] { benchmark::DoNotOptimize(rebuild::rebuild_depth(*parsed, 0).report.flat); });
        Shares shares;
        const double before = required.wall;
        timed(required, [&] { benchmark::DoNotOptimize(direct_comb(10, Twin::required, shares)); });
        if (required.wall < before) best_shares = shares;
        Shares unused;
        timed(plain, [&] { benchmark::DoNotOptimize(direct_comb(10, Twin::plain, unused)); });
    }
    state.SetLabel(
        "required twin: fuzzy 1e-5 parallel fuses, faces merged after every prism, revolution and fuse, flat "
        "faces fused and one hidden-line projection at 0.01; plain twin: default fuses, nothing merged, no "
        "projection; no checks in either");
    state.counters["replay_ms"] = replay.wall;
    state.counters["required_ms"] = required.wall;
    state.counters["plain_ms"] = plain.wall;
    state.counters["ratio"] = replay.wall / required.wall;
    state.counters["ratio_cpu"] = replay.cpu / required.cpu;
    state.counters["ratio_plain"] = replay.wall / plain.wall;
    state.counters["goal"] = 1.15;
    state.counters["share_booleans"] = best_shares.booleans / best_shares.total;
    state.counters["share_merging"] = best_shares.merging / best_shares.total;
    state.counters["share_projection"] = best_shares.projection / best_shares.total;
}

void BM_SheetReplay_10Flanges(benchmark::State& state) { run_replay(state, comb_doc(10, 0), 10); }

void BM_DirectOcct_10Flanges(benchmark::State& state) {
    Shares shares;
    for (auto _ : state) benchmark::DoNotOptimize(direct_comb(10, Twin::required, shares));
    state.SetLabel("required twin (see BM_SheetReplay_10Flanges_VsTwins)");
}

void BM_PlainOcct_10Flanges(benchmark::State& state) {
    Shares shares;
    for (auto _ : state) benchmark::DoNotOptimize(direct_comb(10, Twin::plain, shares));
    state.SetLabel("plain twin (see BM_SheetReplay_10Flanges_VsTwins)");
}

void BM_SheetReplay_50Flanges200Holes(benchmark::State& state) { run_replay(state, comb_doc(50, 4), 50); }

void BM_FreeCadSheetMetal(benchmark::State& state) {
    for (auto _ : state) {
    }
    state.SkipWithError("FreeCAD's SheetMetal workbench is not packaged in Debian: peer skipped");
}

BENCHMARK(BM_SheetReplay_10Flanges)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DirectOcct_10Flanges)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainOcct_10Flanges)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SheetReplay_10Flanges_VsTwins)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_SheetReplay_50Flanges200Holes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FreeCadSheetMetal)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
