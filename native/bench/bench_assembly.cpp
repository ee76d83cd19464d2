// The interference check of an assembly request beside the same work done directly with
// OpenCASCADE: twenty 10 mm cubes in a row 6 mm apart (each overlaps its neighbours), placed, their
// boxes tested pair by pair, and BRepAlgoAPI_Common with its volume run where the boxes touch.
// Prints the ratio and the Booleans run per pair tested.
// Also the redraw of an assembly drawing: ten components (a plate and a round boss each) placed in
// a row and projected into three views through the "project" request, beside the part rebuilds
// alone and beside project_shape of the same placed compound called directly. Prints the request's
// time beyond the rebuilds as a multiple of the direct projection.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <gp_Trsf.hxx>

#include "assembly/request.h"
#include "bridge/shape.h"
#include "kernel.h"
#include "kernel_docs.h"
#include "lib/project_views.h"
#include "rebuild/scene.h"

namespace {

constexpr int kCount = 20;

std::string json_text(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

struct Fixture {
    assembly::Req req;
    std::vector<rebuild::Model> models;
    TopoDS_Shape cube;
    Fixture() {
        const std::string doc = kdoc::doc({kdoc::rect_sketch("s1", 0, 0, 10, 10), kdoc::extrude("e1", "s1", 10)});
        std::string body = R"({"parts":[{"doc":)" + json_text(doc) + R"(}],"insts":[)";
        for (int i = 0; i < kCount; ++i)
            body += (i ? "," : "") + std::string(R"({"part":0,"m":[1,0,0,)") + std::to_string(6 * i) +
                    ",0,1,0,0,0,0,1,0]}";
        req = *assembly::read_request(body + "]}");
        models = *assembly::models(req);
        kernel::get(models[0].shapes[0].id(), cube);
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void Interference_request(benchmark::State& state) {
    const Fixture& f = fixture();
    std::size_t hits = 0;
    for (auto _ : state) hits = assembly::interference(f.req, f.models)->size();
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(Interference_request)->Unit(benchmark::kMillisecond);

void Interference_direct(benchmark::State& state) {
    const Fixture& f = fixture();
    std::size_t hits = 0;
    for (auto _ : state) {
        std::vector<TopoDS_Shape> placed;
        std::vector<Bnd_Box> boxes;
        for (int i = 0; i < kCount; ++i) {
            GProp_GProps own;
            BRepGProp::VolumeProperties(f.cube, own);
            if (own.Mass() < 1e-9) continue;
            gp_Trsf t;
            t.SetTranslation(gp_Vec(6.0 * i, 0, 0));
            placed.push_back(BRepBuilderAPI_Transform(f.cube, t, Standard_True).Shape());
            Bnd_Box box;
            BRepBndLib::AddOptimal(placed.back(), box, Standard_False, Standard_False);
            boxes.push_back(box);
        }
        hits = 0;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                if (boxes[i].IsOut(boxes[j])) continue;
                GProp_GProps common;
                BRepGProp::VolumeProperties(BRepAlgoAPI_Common(placed[i], placed[j]).Shape(), common);
                if (common.Mass() > 1e-6) ++hits;
            }
        }
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.SetLabel(
        "twin: volume of each part, copies moved, optimal boxes, default common (one thread, no fuzzy value, nothing "
        "merged) of each pair whose boxes meet, its volume");
}
BENCHMARK(Interference_direct)->Unit(benchmark::kMillisecond);

constexpr int kParts = 10;

const std::vector<lib::ViewReq> kViews = {
    {{0, -1, 0}, {1, 0, 0}, std::nullopt},  // front
    {{0, 0, 1}, {1, 0, 0}, std::nullopt},   // top
    {{1, 0, 0}, {0, 1, 0}, std::nullopt},   // right
};

std::string views_json() {
    std::string out = "[";
    for (const lib::ViewReq& v : kViews) {
        if (out.size() > 1) out += ',';
        out += "{\"dir\":" + kdoc::p3({v.dir[0], v.dir[1], v.dir[2]}) + ",\"x\":" + kdoc::p3({v.x[0], v.x[1], v.x[2]}) +
               "}";
    }
    return out + "]";
}

// Ten different parts, each placed once, 40 mm apart; and the same bodies placed as one compound.
struct Drawing {
    std::string body;
    occt::Shape whole;
    double deflection = 0;
    Drawing() {
        body = R"({"parts":[)";
        for (int i = 0; i < kParts; ++i) {
            const double w = 20 + i;
            const std::string doc = kdoc::doc({kdoc::rect_sketch("s1", 0, 0, w, 20), kdoc::extrude("e1", "s1", 5),
                                               kdoc::circle_sketch("s2", {w / 2, 10}, 4 + 0.3 * i),
                                               kdoc::extrude("e2", "s2", 12)});
            body += (i ? "," : "") + std::string(R"({"doc":)") + json_text(doc) + "}";
        }
        body += R"(],"insts":[)";
        for (int i = 0; i < kParts; ++i)
            body += (i ? "," : "") + std::string(R"({"part":)") + std::to_string(i) + R"(,"m":[1,0,0,)" +
                    std::to_string(40 * i) + ",0,1,0,0,0,0,1,0]}";
        body += R"(],"views":)" + views_json() + "}";
        const assembly::Req req = *assembly::read_request(body);
        const std::vector<rebuild::Model> models = *assembly::models(req);
        std::vector<occt::Shape> placed;
        for (const assembly::Inst& inst : req.insts)
            for (const occt::Shape& shape : models[inst.part].shapes) placed.push_back(*shape.transform(inst.m.v));
        whole = *occt::compound(placed);
        rebuild::Measures measures;
        deflection = lib::projection_deflection(rebuild::scene_size(placed, measures));
    }
};

const Drawing& drawing() {
    static const Drawing d;
    return d;
}

void Project_request_10_parts(benchmark::State& state) {
    const Drawing& d = drawing();
    for (auto _ : state) {
        auto answer = assembly::request("project", d.body);
        if (!answer) {
            state.SkipWithError(answer.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(answer->size());
    }
}
BENCHMARK(Project_request_10_parts)->Unit(benchmark::kMillisecond);

void Project_rebuilds_only_10_parts(benchmark::State& state) {
    const Drawing& d = drawing();
    for (auto _ : state) benchmark::DoNotOptimize(assembly::models(*assembly::read_request(d.body))->size());
}
BENCHMARK(Project_rebuilds_only_10_parts)->Unit(benchmark::kMillisecond);

void Project_shape_direct_10_parts(benchmark::State& state) {
    const Drawing& d = drawing();
    for (auto _ : state) benchmark::DoNotOptimize(lib::project_shape(d.whole, kViews, d.deflection).size());
    state.SetLabel("twin: the parts' compound handed to the view projection, no rebuild, no request");
}
BENCHMARK(Project_shape_direct_10_parts)->Unit(benchmark::kMillisecond);

// The fastest of 15 runs of each, by the clock on the wall and by the processor time of all the
// process's threads (steadier on a busy machine); the three take turns, so load slows them alike.
void report_projection() {
    const Drawing& d = drawing();
    const std::function<void()> work[] = {
        [&] { (void)assembly::request("project", d.body); },
        [&] { (void)assembly::models(*assembly::read_request(d.body)); },
        [&] { (void)lib::project_shape(d.whole, kViews, d.deflection); },
    };
    double wall[3] = {1e300, 1e300, 1e300};
    double cpu[3] = {1e300, 1e300, 1e300};
    for (int run = 0; run < 15; ++run) {
        for (int k = 0; k < 3; ++k) {
            const std::clock_t cpu_start = std::clock();
            const auto start = std::chrono::steady_clock::now();
            work[k]();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            wall[k] = std::min(wall[k], took.count());
            cpu[k] = std::min(cpu[k], 1000.0 * double(std::clock() - cpu_start) / CLOCKS_PER_SEC);
        }
    }
    for (const auto& [name, t] : {std::pair{"wall", wall}, std::pair{"cpu", cpu}})
        std::printf(
            "assembly drawing of %d parts, 3 views (%s): request %.1f ms, rebuilds %.1f ms, project_shape "
            "%.1f ms: request beyond the rebuilds = %.2fx the direct projection\n",
            kParts, name, t[0], t[1], t[2], (t[0] - t[1]) / t[2]);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::uint64_t before = assembly::booleans_run();
    (void)assembly::interference(fixture().req, fixture().models);
    const double pairs = kCount * (kCount - 1) / 2.0;
    std::printf("interference of %d cubes: %llu Booleans for %.0f pairs tested (%.3f per pair)\n", kCount,
                static_cast<unsigned long long>(assembly::booleans_run() - before), pairs,
                static_cast<double>(assembly::booleans_run() - before) / pairs);
    report_projection();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
