// What the cage-to-body road costs on top of OpenCASCADE, and what a thousand form rebuilds leave
// behind. form::to_brep of a 200-face cage (a torus of 20 x 10 quads: no refinement, its patches
// merged into grids) runs beside a twin that takes the same grids, computed once beforehand, and
// builds, knot-lowers and sews the same B-spline faces with direct library calls (no argument
// checks, no registry, no shape ids); the pair should differ by little more than the grids. A second
// twin also turns the solid outward by the sign of the solid's measured volume. The two are also
// run in turns in one loop, best of each and their ratio reported, for a fair figure on a busy
// machine. Then
// 1,000 rebuilds of a part with an all-creased box of 96 faces (a grid per face, so 96 surfaces a
// rebuild and the registry full after some 300): the registry's size and the resident memory after
// 400 rebuilds and after 1,000 are reported; the memory should stay flat once the registry is full.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <ShapeFix_Solid.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include "form/to_brep.h"
#include "form_registry.h"
#include "kernel_docs.h"
#include "lib/parse.h"
#include "lib/rebuild_reply.h"
#include "rebuild/replay.h"

namespace {

struct Cage {
    std::vector<form::P3> verts;
    std::vector<std::vector<std::size_t>> faces;
    std::vector<std::array<std::size_t, 2>> creases;
};

Cage torus(int a, int b) {
    Cage c;
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j) {
            const double s = 2 * std::numbers::pi * i / a, t = 2 * std::numbers::pi * j / b;
            c.verts.push_back(
                {(30 + 7.5 * std::cos(t)) * std::cos(s), (30 + 7.5 * std::cos(t)) * std::sin(s), 7.5 * std::sin(t)});
        }
    const auto at = [&](int i, int j) { return static_cast<std::size_t>((i % a) * b + j % b); };
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j) c.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    return c;
}

const Cage& cage200() {
    static const Cage c = torus(20, 10);
    return c;
}

void BM_FormToBrep(benchmark::State& state) {
    const Cage& c = cage200();
    for (auto _ : state) {
        auto made = form::to_brep(c.verts, c.faces, c.creases);
        if (!made) state.SkipWithError(made.error().c_str());
        benchmark::DoNotOptimize(made);
    }
}
BENCHMARK(BM_FormToBrep)->Unit(benchmark::kMillisecond)->MinTime(2);

// The service's share of the road: the grids of the cage, no kernel call.
void BM_FormGridsOnly(benchmark::State& state) {
    const Cage& c = cage200();
    for (auto _ : state) benchmark::DoNotOptimize(form::cage_grids(c.verts, c.faces, c.creases));
}
BENCHMARK(BM_FormGridsOnly)->Unit(benchmark::kMillisecond)->MinTime(2);

// The same faces made and sewn by hand from the grids of the cage; with `orient`, each solid is
// turned outward by the sign of its volume as the kernel's sewing did before it read the
// orientation off the nets.
TopoDS_Shape twin_once(const std::vector<form::Grid>& grids, double tol, bool orient) {
    const auto knots = [](int n, TColStd_Array1OfReal& k, TColStd_Array1OfInteger& m) {
        for (int i = 0; i <= n; ++i) k.SetValue(i + 1, i), m.SetValue(i + 1, i == 0 || i == n ? 4 : 3);
    };
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const form::Grid& g : grids) {
        TColgp_Array2OfPnt net(1, 3 * g.nu + 1, 1, 3 * g.nv + 1);
        std::size_t p = 0;
        for (int u = 1; u <= 3 * g.nu + 1; ++u)
            for (int v = 1; v <= 3 * g.nv + 1; ++v, ++p)
                net.SetValue(u, v, gp_Pnt(g.poles[p][0], g.poles[p][1], g.poles[p][2]));
        TColStd_Array1OfReal uk(1, g.nu + 1), vk(1, g.nv + 1);
        TColStd_Array1OfInteger um(1, g.nu + 1), vm(1, g.nv + 1);
        knots(g.nu, uk, um);
        knots(g.nv, vk, vm);
        Handle(Geom_BSplineSurface) s = new Geom_BSplineSurface(net, uk, vk, um, vm, 3, 3);
        for (int i = s->NbUKnots() - 1; i >= 2; --i)
            if (!s->RemoveUKnot(i, 1, tol)) s->RemoveUKnot(i, 2, tol);
        for (int i = s->NbVKnots() - 1; i >= 2; --i)
            if (!s->RemoveVKnot(i, 1, tol)) s->RemoveVKnot(i, 2, tol);
        builder.Add(compound, BRepBuilderAPI_MakeFace(s, 1e-7).Face());
    }
    BRepBuilderAPI_Sewing sewing(tol, Standard_True, Standard_True, Standard_True, Standard_False);
    sewing.Add(compound);
    sewing.Perform();
    TopoDS_Shape solid;
    for (TopExp_Explorer ex(sewing.SewedShape(), TopAbs_SHELL); ex.More(); ex.Next()) {
        BRepBuilderAPI_MakeSolid maker(TopoDS::Shell(ex.Current()));
        ShapeFix_Solid fix(maker.Solid());
        fix.Perform();
        solid = fix.Solid();
        if (orient) {
            GProp_GProps props;
            BRepGProp::VolumeProperties(solid, props, Standard_False, Standard_False, Standard_False);
            if (props.Mass() < 0) solid.Reverse();
        }
    }
    return solid;
}

constexpr const char* kTwinSteps =
    "twin: grids given, B-spline faces made and knots lowered, sewn, solid made and fixed, no checks";

void twin(benchmark::State& state, bool orient) {
    const Cage& c = cage200();
    const auto grids = form::cage_grids(c.verts, c.faces, c.creases);
    if (!grids) {
        state.SkipWithError(grids.error().c_str());
        return;
    }
    const double tol = form::kernel_tolerance(*grids);
    for (auto _ : state) benchmark::DoNotOptimize(twin_once(*grids, tol, orient));
    state.SetLabel(orient ? kTwinSteps + std::string(", solid turned by its volume's sign") : kTwinSteps);
}
void BM_FormTwinDirect(benchmark::State& state) { twin(state, false); }
BENCHMARK(BM_FormTwinDirect)->Unit(benchmark::kMillisecond)->MinTime(2);
void BM_FormTwinDirectOriented(benchmark::State& state) { twin(state, true); }
BENCHMARK(BM_FormTwinDirectOriented)->Unit(benchmark::kMillisecond)->MinTime(2);

// form::to_brep and the plain twin in turns within one loop, so that both see the same load on a
// shared machine; the best CPU time of each over the rounds and their ratio are reported.
void BM_FormToBrepOverTwin(benchmark::State& state) {
    const Cage& c = cage200();
    const auto grids = form::cage_grids(c.verts, c.faces, c.creases);
    if (!grids) {
        state.SkipWithError(grids.error().c_str());
        return;
    }
    const double tol = form::kernel_tolerance(*grids);
    const auto cpu_ms = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    double best_service = 1e300, best_twin = 1e300;
    for (auto _ : state) {
        double t0 = cpu_ms();
        {
            auto made = form::to_brep(c.verts, c.faces, c.creases);
            if (!made) state.SkipWithError(made.error().c_str());
        }
        best_service = std::min(best_service, cpu_ms() - t0);
        t0 = cpu_ms();
        benchmark::DoNotOptimize(twin_once(*grids, tol, false));
        best_twin = std::min(best_twin, cpu_ms() - t0);
    }
    state.counters["service_best_ms"] = best_service;
    state.counters["twin_best_ms"] = best_twin;
    state.counters["ratio"] = best_service / best_twin;
    state.SetLabel(kTwinSteps);
}
BENCHMARK(BM_FormToBrepOverTwin)->Unit(benchmark::kMillisecond)->Iterations(200);

long resident_kb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        long value = 0;
        if (key == "VmRSS:" && in >> value) return value;
        in.ignore(1 << 12, '\n');
    }
    return -1;
}

// An all-creased box of 4 x 4 x 4 quads per side, 40 mm, as a form feature.
std::string creased_box_doc() {
    std::vector<std::string> verts;
    std::vector<std::string> faces, creases;
    const int n = 4;
    std::map<std::array<int, 3>, std::size_t> index;
    const auto vertex = [&](std::array<int, 3> q) {
        const auto [it, fresh] = index.emplace(q, verts.size());
        if (fresh) verts.push_back(kdoc::p3({q[0] * 10.0 - 20, q[1] * 10.0 - 20, q[2] * 10.0 - 20}));
        return it->second;
    };
    std::set<std::pair<std::size_t, std::size_t>> edges;
    for (int a = 0; a < 3; ++a) {
        const int u = (a + 1) % 3, v = (a + 2) % 3;
        for (int high = 0; high < 2; ++high)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const auto q = [&](int di, int dj) {
                        std::array<int, 3> c{};
                        c[a] = high ? n : 0, c[u] = i + di, c[v] = j + dj;
                        return vertex(c);
                    };
                    std::vector<std::size_t> f = {q(0, 0), q(1, 0), q(1, 1), q(0, 1)};
                    if (!high) f = {f[3], f[2], f[1], f[0]};
                    faces.push_back("[" + std::to_string(f[0]) + "," + std::to_string(f[1]) + "," +
                                    std::to_string(f[2]) + "," + std::to_string(f[3]) + "]");
                    for (std::size_t k = 0; k < 4; ++k) edges.insert(std::minmax(f[k], f[(k + 1) % 4]));
                }
    }
    for (const auto& [x, y] : edges) creases.push_back("[" + std::to_string(x) + "," + std::to_string(y) + "]");
    return kdoc::doc({kdoc::feature(
        "f", "form",
        "\"verts\":" + kdoc::list(verts) + ",\"faces\":" + kdoc::list(faces) + ",\"creases\":" + kdoc::list(creases))});
}

void BM_ThousandFormRebuilds(benchmark::State& state) {
    const std::string text = creased_box_doc();
    auto parsed = lib::parse(text);
    if (!parsed) {
        state.SkipWithError(parsed.error().c_str());
        return;
    }
    long at400 = 0, at1000 = 0;
    std::size_t most = 0;
    for (auto _ : state) {
        for (int round = 1; round <= 1000; ++round) {
            const auto model = rebuild::rebuild_depth(*parsed, 0);
            if (model.report.bodies.size() != 1) state.SkipWithError("the form did not build");
            most = std::max(most, kernel::form_registry().size());
            if (round == 400) at400 = resident_kb();
        }
        at1000 = resident_kb();
    }
    state.counters["registry_most"] = static_cast<double>(most);
    state.counters["rss_400_MB"] = static_cast<double>(at400) / 1024;
    state.counters["rss_1000_MB"] = static_cast<double>(at1000) / 1024;
    std::printf(
        "form rebuilds: registry at most %zu surfaces (cap %zu); resident %.1f MB after 400, %.1f MB after 1000\n",
        most, kernel::FormRegistry::kCapacity, at400 / 1024.0, at1000 / 1024.0);
}
BENCHMARK(BM_ThousandFormRebuilds)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
