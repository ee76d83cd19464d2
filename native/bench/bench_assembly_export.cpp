// The assembly's STEP export through the replacement of its file beside the same kernel write
// straight to the target: twenty parts (a plate with a round boss, each a little larger), each
// placed once, written over an existing file. Both run the same px_ export (the XCAF document
// written into memory under the exchange lock); the replacement adds the temporary file beside
// the target, its flush to disk and the rename. Also the same assembly written by OpenCASCADE's
// writer directly to the file, without the memory file. Prints the best of 15 turns of each, by
// the clock on the wall and by processor time (steadier on a busy machine), and the ratios (goal:
// the replacement at most 1.05 times the direct kernel write).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <Interface_Static.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include "best_time.h"
#include "bridge/exchange.h"
#include "exchange.h"
#include "kernel.h"
#include "kernel_docs.h"
#include "lib/export_file.h"
#include "lib/export_formats.h"
#include "lib/parse.h"
#include "rebuild/replay.h"

namespace {

constexpr int kParts = 20;

struct Assembly {
    std::vector<occt::AssemblyPart> parts;
    std::vector<occt::AssemblyInstance> instances;
    std::string dir, file;
    Assembly() {
        for (int i = 0; i < kParts; ++i) {
            const double w = 20 + i;
            const std::string doc = kdoc::doc({kdoc::rect_sketch("s1", 0, 0, w, 20), kdoc::extrude("e1", "s1", 5),
                                               kdoc::circle_sketch("s2", {w / 2, 10}, 4 + 0.3 * i),
                                               kdoc::extrude("e2", "s2", 12)});
            rebuild::Model model = rebuild::rebuild_depth(*lib::parse(doc), 0);
            occt::AssemblyPart part;
            part.bodies = std::move(model.shapes);
            part.names.assign(part.bodies.size(), "Body1");
            part.name = "Part" + std::to_string(i + 1);
            parts.push_back(std::move(part));
            // every fourth one turned a quarter about Z, the others moved along X
            const double x = 50.0 * i;
            instances.push_back({i, "Part" + std::to_string(i + 1) + ":1",
                                 i % 4 ? std::array<double, 12>{1, 0, 0, x, 0, 1, 0, 0, 0, 0, 1, 0}
                                       : std::array<double, 12>{0, -1, 0, x, 1, 0, 0, 0, 0, 0, 1, 0}});
        }
        dir = (std::filesystem::temp_directory_path() / ("plovex-bench-asm-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        file = dir + "/kit.step";
    }
    ~Assembly() { std::filesystem::remove_all(dir); }
};

const Assembly& assembly() {
    static const Assembly a;
    return a;
}

void through_replacement() {
    const Assembly& a = assembly();
    auto done = lib::write_export(a.file, lib::step_format().failed, [&](const std::string& temp) {
        return occt::export_assembly(a.parts, a.instances, std::string("Kit"), temp);
    });
    if (!done) std::fprintf(stderr, "export failed: %s\n", done.error().c_str());
}

void kernel_direct() {
    const Assembly& a = assembly();
    auto done = occt::export_assembly(a.parts, a.instances, std::string("Kit"), a.file);
    if (!done) std::fprintf(stderr, "export failed: %s\n", done.error().c_str());
}

// The same product structure built and written with OpenCASCADE alone, straight to the file.
void occt_direct() {
    const Assembly& a = assembly();
    std::lock_guard lock(kernel::exchange_lock());
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    std::vector<TDF_Label> labels;
    for (const occt::AssemblyPart& part : a.parts) {
        TopoDS_Shape body;
        kernel::get(part.bodies[0].id(), body);
        const TDF_Label label = shapes->AddShape(body, Standard_False, Standard_True);
        TDataStd_Name::Set(label, part.name.c_str());
        labels.push_back(label);
    }
    const TDF_Label top = shapes->NewShape();
    TDataStd_Name::Set(top, "Kit");
    for (const occt::AssemblyInstance& inst : a.instances) {
        const auto& m = inst.placement;
        gp_Trsf t;
        t.SetValues(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
        const TDF_Label c = shapes->AddComponent(top, labels[static_cast<std::size_t>(inst.part)], TopLoc_Location(t));
        TDataStd_Name::Set(c, inst.name.c_str());
    }
    shapes->UpdateAssemblies();
    Interface_Static::SetIVal("write.step.schema", 4);
    Interface_Static::SetCVal("write.step.unit", "MM");
    STEPCAFControl_Writer writer;
    writer.SetColorMode(Standard_True);
    writer.SetNameMode(Standard_True);
    if (!writer.Transfer(doc, STEPControl_AsIs) || writer.Write(a.file.c_str()) != IFSelect_RetDone)
        std::fprintf(stderr, "direct write failed\n");
    XCAFApp_Application::GetApplication()->Close(doc);
}

void BM_AssemblyExport_ThroughReplacement(benchmark::State& state) {
    for (auto _ : state) through_replacement();
}
BENCHMARK(BM_AssemblyExport_ThroughReplacement)->Unit(benchmark::kMillisecond);

void BM_AssemblyExport_KernelDirect(benchmark::State& state) {
    for (auto _ : state) kernel_direct();
    state.SetLabel("twin: the kernel's assembly write straight to the target, no replacement of the file");
}
BENCHMARK(BM_AssemblyExport_KernelDirect)->Unit(benchmark::kMillisecond);

void BM_AssemblyExport_OcctDirect(benchmark::State& state) {
    for (auto _ : state) occt_direct();
    state.SetLabel("twin: product structure of named parts and placed components, AP214 writer, no checks");
}
BENCHMARK(BM_AssemblyExport_OcctDirect)->Unit(benchmark::kMillisecond);

// The best of 15 turns of each, taken in turns so that load slows them alike.
void report() {
    Took replaced, direct, occt;
    for (int run = 0; run < 15; ++run) {
        timed(replaced, through_replacement);
        timed(direct, kernel_direct);
        timed(occt, occt_direct);
    }
    const auto size = std::filesystem::file_size(assembly().file);
    for (const auto& [clock, r, d, o] : {std::tuple{"wall", replaced.wall, direct.wall, occt.wall},
                                         std::tuple{"cpu", replaced.cpu, direct.cpu, occt.cpu}})
        std::printf(
            "assembly STEP export of %d placed parts (%ju bytes), best of 15 (%s): through the replacement %.1f ms, "
            "kernel write to the target %.1f ms, OpenCASCADE alone %.1f ms: replacement = %.3fx the kernel write "
            "(goal 1.05x), %.3fx OpenCASCADE alone\n",
            kParts, static_cast<std::uintmax_t>(size), clock, r, d, o, r / d, r / o);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    report();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
