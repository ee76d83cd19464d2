// The interference check of an assembly request beside the same work done directly with
// OpenCASCADE: twenty 10 mm cubes in a row 6 mm apart (each overlaps its neighbours), placed, their
// boxes tested pair by pair, and BRepAlgoAPI_Common with its volume run where the boxes touch.
// Prints the ratio and the Booleans run per pair tested.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <gp_Trsf.hxx>

#include "kernel.h"
#include "kernel_docs.h"
#include "lib/assembly_request.h"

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
}
BENCHMARK(Interference_direct)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::uint64_t before = assembly::booleans_run();
    (void)assembly::interference(fixture().req, fixture().models);
    const double pairs = kCount * (kCount - 1) / 2.0;
    std::printf("interference of %d cubes: %llu Booleans for %.0f pairs tested (%.3f per pair)\n", kCount,
                static_cast<unsigned long long>(assembly::booleans_run() - before), pairs,
                static_cast<double>(assembly::booleans_run() - before) / pairs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
