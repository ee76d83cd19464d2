// What the data exchange costs: the export_model job writing a bracket as STEP, IGES and STL beside
// a program that writes the same body with the same OpenCASCADE writers directly. The job's replay
// of the document is timed on its own, and the kernel's writers are also timed through the bridge
// on the replayed body (the job without its replay). And a STEP import through the reader child
// beside the same read in process, a reader's start, and repeated imports answered by the cache;
// and FreeCAD reading the job's STEP file against the direct writer's.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <IGESControl_Controller.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <StlAPI_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include "bridge/exchange.h"
#include "kernel.h"
#include "kernel_docs.h"
#include "lib/export_model.h"
#include "lib/jobs.h"
#include "lib/parse.h"
#include "rebuild/import_cache.h"
#include "rebuild/replay.h"

namespace {

namespace fs = std::filesystem;

// A bracket: a 100 × 60 × 8 base plate, an upright wall, six holes in the plate and two in the wall.
std::string bracket() {
    using namespace kdoc;
    std::vector<std::string> f = {rect_sketch("base", 0, 0, 100, 60), extrude("e-base", "base", 8),
                                  rect_sketch("wall", 0, -60, 100, 0, kXZ),
                                  extrude("e-wall", "wall", 8, R"("operation":"join","direction":"reverse")")};
    for (int i = 0; i < 6; ++i) {
        const std::string id = "h" + std::to_string(i);
        f.push_back(circle_sketch(id, {15.0 + 14 * i, 40}, 3));
        f.push_back(extrude("e-" + id, id, 8, R"("operation":"cut")"));
    }
    for (double x : {30.0, 70.0}) {
        const std::string id = "w" + std::to_string(int(x));
        f.push_back(circle_sketch(id, {x, -40}, 5, kXZ));
        f.push_back(extrude("e-" + id, id, 8, R"("operation":"cut","direction":"reverse")"));
    }
    return doc(f);
}

std::string out_path(const std::string& name) {
    return (fs::temp_directory_path() / ("plovex-bench-" + std::to_string(getpid()) + "-" + name)).string();
}

struct Bracket {
    std::string doc = bracket();
    rebuild::Model model;
    TopoDS_Shape body;
    Bracket() {
        auto parsed = lib::parse(doc);
        model = rebuild::rebuild_depth(*parsed, 0);
        if (!model.shapes.empty()) kernel::get(model.shapes[0].id(), body);
    }
};

const Bracket& the_bracket() {
    static const Bracket b;
    return b;
}

void run_job(benchmark::State& state, const char* format) {
    const Bracket& b = the_bracket();
    const std::string path = out_path(std::string("job.") + format);
    for (auto _ : state) {
        const lib::Answer a = lib::export_model_job(b.doc, path, format, std::vector<std::string>{"Bracket body"},
                                                    std::vector<lib::Color>{lib::Color({{0.2, 0.4, 0.6}})},
                                                    std::string("Bracket"));
        if (!a.ok()) {
            state.SkipWithError(a.body.c_str());
            return;
        }
    }
    state.counters["bytes"] = double(fs::file_size(path));
    fs::remove(path);
}

void BM_Replay_Bracket(benchmark::State& state) {
    const Bracket& b = the_bracket();
    for (auto _ : state) {
        auto parsed = lib::parse(b.doc);
        benchmark::DoNotOptimize(rebuild::rebuild_depth(*parsed, 0).shapes.size());
    }
}

// The same document the kernel writes, built and written directly (no lock, no temporary file).
void write_direct(const TopoDS_Shape& body, bool iges, const std::string& path) {
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    const TDF_Label root = shapes->AddShape(body, Standard_False, Standard_True);
    TDataStd_Name::Set(root, "Bracket");
    XCAFDoc_DocumentTool::ColorTool(doc->Main())
        ->SetColor(root, Quantity_Color(0.2, 0.4, 0.6, Quantity_TOC_sRGB), XCAFDoc_ColorSurf);
    if (iges) {
        Interface_Static::SetCVal("write.iges.unit", "MM");
        Interface_Static::SetIVal("write.iges.brep.mode", 1);
        IGESCAFControl_Writer writer;
        writer.Transfer(doc);
        writer.Write(path.c_str());
    } else {
        Interface_Static::SetIVal("write.step.schema", 4);
        Interface_Static::SetCVal("write.step.unit", "MM");
        Interface_Static::SetCVal("write.step.product.name", "Bracket");
        STEPCAFControl_Writer writer;
        writer.Transfer(doc, STEPControl_AsIs);
        writer.Write(path.c_str());
    }
    XCAFApp_Application::GetApplication()->Close(doc);
}

void BM_Direct_Step(benchmark::State& state) {
    const std::string path = out_path("direct.step");
    for (auto _ : state) write_direct(the_bracket().body, false, path);
    fs::remove(path);
    state.SetLabel(
        "twin: document with name and colour, AP214 writer straight to the file, no lock, no temporary file");
}

void BM_Direct_Iges(benchmark::State& state) {
    const std::string path = out_path("direct.igs");
    for (auto _ : state) write_direct(the_bracket().body, true, path);
    fs::remove(path);
    state.SetLabel("twin: document with name and colour, IGES writer (B-rep mode) straight to the file, no lock");
}

void BM_Direct_Stl(benchmark::State& state) {
    const Bracket& b = the_bracket();
    const std::string path = out_path("direct.stl");
    const double deflection = lib::stl_deflection(std::sqrt(100.0 * 100 + 68 * 68 + 60 * 60));
    for (auto _ : state) {
        TopoDS_Shape copy = BRepBuilderAPI_Copy(b.body, Standard_False, Standard_False).Shape();
        BRepMesh_IncrementalMesh mesher(copy, deflection, Standard_False, 0.3, Standard_True);
        StlAPI_Writer writer;
        writer.ASCIIMode() = Standard_False;
        writer.Write(copy, path.c_str());
    }
    fs::remove(path);
    state.SetLabel("twin: copy meshed in parallel at the export's deflection, binary STL writer, no checks");
}

// The kernel's writers through the bridge on the replayed body: the job without its replay.
void run_bridge(benchmark::State& state, const char* format) {
    const Bracket& b = the_bracket();
    const std::string path = out_path(std::string("bridge.") + format);
    const std::vector<std::string> names = {"Bracket body"};
    const std::vector<occt::Colour> colours = {occt::Colour({{0.2, 0.4, 0.6}})};
    const double deflection = lib::stl_deflection(std::sqrt(100.0 * 100 + 68 * 68 + 60 * 60));
    for (auto _ : state) {
        const occt::Done done = std::string(format) == "stl"
                                    ? b.model.shapes[0].export_stl(path, deflection)
                                    : occt::export_cad(b.model.shapes, names, colours, "Bracket",
                                                       std::string(format) == "iges", path);
        if (!done) {
            state.SkipWithError(done.error().c_str());
            return;
        }
    }
    fs::remove(path);
}

void BM_Bridge_Step(benchmark::State& s) { run_bridge(s, "step"); }
void BM_Bridge_Iges(benchmark::State& s) { run_bridge(s, "iges"); }
void BM_Bridge_Stl(benchmark::State& s) { run_bridge(s, "stl"); }

void BM_Job_Step(benchmark::State& s) { run_job(s, "step"); }
void BM_Job_Iges(benchmark::State& s) { run_job(s, "iges"); }
void BM_Job_Stl(benchmark::State& s) { run_job(s, "stl"); }

// The bracket's STEP file, written once.
const std::string& bracket_step() {
    static const std::string path = [] {
        const std::string p = out_path("import.step");
        std::vector<occt::Shape> shapes(the_bracket().model.shapes.begin(), the_bracket().model.shapes.end());
        (void)occt::export_cad(shapes, {}, {}, "Bracket", false, p);
        return p;
    }();
    return path;
}

// The STEP files the import tests read: one and three cylinders of the exporter, and the bracket.
const std::string& cylinders_step(int count) {
    static std::map<int, std::string> paths;
    auto& path = paths[count];
    if (path.empty()) {
        path = out_path("cylinders" + std::to_string(count) + ".step");
        std::vector<occt::Shape> shapes;
        for (int i = 0; i < count; ++i) shapes.push_back(*occt::cylinder({20.0 * i, 0, 0}, {0, 0, 1}, 5, 10));
        (void)occt::export_cad(shapes, {}, {}, "Cylinders", false, path);
    }
    return path;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A STEP import through the reader child beside the same read in process, taking turns at going
// first so that both meet the same load on a shared machine. The child is a warm reader (one import
// before timing starts), as every import after a program's first is; BM_Import_ChildCold times a
// reader's start. Counters: median and best of each in ms, and the ratio of the medians.
void run_child_vs_in_process(benchmark::State& state, const std::string& path) {
    if (auto warm = occt::import_step(path); !warm) {
        state.SkipWithError(warm.error().c_str());
        return;
    }
    std::vector<double> child, here;
    bool child_first = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool through_child = (turn == 0) == child_first;
            const auto start = std::chrono::steady_clock::now();
            auto shape = through_child ? occt::import_step(path) : occt::import_step_in_process(path);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (!shape) {
                state.SkipWithError(shape.error().c_str());
                return;
            }
            (through_child ? child : here).push_back(ms);
        }
        child_first = !child_first;
    }
    state.counters["child_ms"] = median(child);
    state.counters["in_process_ms"] = median(here);
    state.counters["child_best_ms"] = *std::min_element(child.begin(), child.end());
    state.counters["in_process_best_ms"] = *std::min_element(here.begin(), here.end());
    state.counters["ratio"] = median(child) / median(here);
}

void BM_Import_ChildVsInProcess_Cylinder(benchmark::State& s) { run_child_vs_in_process(s, cylinders_step(1)); }
void BM_Import_ChildVsInProcess_Cylinders3(benchmark::State& s) { run_child_vs_in_process(s, cylinders_step(3)); }
void BM_Import_ChildVsInProcess_Bracket(benchmark::State& s) { run_child_vs_in_process(s, bracket_step()); }

// The first import of a program: the reader child starts, then reads.
void BM_Import_ChildCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        occt::end_step_readers();
        state.ResumeTiming();
        auto shape = occt::import_step(bracket_step());
        if (!shape) {
            state.SkipWithError(shape.error().c_str());
            return;
        }
    }
}

// Repeated imports of an unchanged file: answered by the cache, no file goes to a reader.
void BM_Import_CacheHit(benchmark::State& state) {
    rebuild::ImportCache cache(4, 1 << 30);
    (void)cache.get(bracket_step());
    const auto before = occt::step_reader_reads();
    for (auto _ : state) benchmark::DoNotOptimize(cache.get(bracket_step()).has_value());
    state.counters["cache_reads"] = double(cache.reads());
    state.counters["reader_reads"] = double(occt::step_reader_reads() - before);
}

// FreeCAD (freecadcmd, Debian's freecad-python3) reading the job's STEP file and the direct
// writer's: the reading program's start-up is in both, so only the difference says something.
void run_freecad(benchmark::State& state, bool job) {
    if (std::system("command -v freecadcmd >/dev/null 2>&1") != 0) {
        state.SkipWithError("freecadcmd is not installed (Debian package freecad-python3)");
        return;
    }
    const std::string path = out_path(job ? "freecad-job.step" : "freecad-direct.step");
    if (job) {
        std::vector<occt::Shape> shapes(the_bracket().model.shapes.begin(), the_bracket().model.shapes.end());
        const std::vector<std::string> names = {"Bracket body"};
        const std::vector<occt::Colour> colours = {occt::Colour({{0.2, 0.4, 0.6}})};
        (void)occt::export_cad(shapes, names, colours, "Bracket", false, path);
    } else {
        write_direct(the_bracket().body, false, path);
    }
    const std::string script = out_path("freecad-read.py");
    {
        std::ofstream out(script);
        out << "import Part\nshape = Part.read(" << '"' << path << '"' << ")\nassert shape.Volume > 0\n";
    }
    const std::string command = "freecadcmd " + script + " >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("freecadcmd failed");
            break;
        }
    }
    fs::remove(path);
    fs::remove(script);
}

void BM_FreeCad_ReadsJobStep(benchmark::State& s) { run_freecad(s, true); }
void BM_FreeCad_ReadsDirectStep(benchmark::State& s) { run_freecad(s, false); }

}  // namespace

BENCHMARK(BM_Replay_Bracket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Job_Step)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bridge_Step)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct_Step)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Job_Iges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bridge_Iges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct_Iges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Job_Stl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bridge_Stl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Direct_Stl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import_ChildVsInProcess_Cylinder)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Import_ChildVsInProcess_Cylinders3)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Import_ChildVsInProcess_Bracket)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Import_ChildCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Import_CacheHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeCad_ReadsJobStep)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FreeCad_ReadsDirectStep)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
