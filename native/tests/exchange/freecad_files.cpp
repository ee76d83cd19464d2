// The program half of the FreeCAD read-back (freecad_readback.sh):
//   exchange_freecad_files write <folder>   writes part.step, part.igs and part.stl of a bracket
//                                           through the export_model job and prints its volume;
//   exchange_freecad_files import <file> <volume>
//                                           imports a STEP file written by FreeCAD and checks its
//                                           volume within 0.5 %.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bridge/exchange.h"
#include "kernel_docs.h"
#include "lib/export_formats.h"
#include "lib/jobs.h"
#include "lib/parse.h"
#include "rebuild/replay.h"

namespace {

// A 60 × 40 × 10 plate with two Ø10 holes and a 20 × 20 × 15 block on it: two bodies.
std::string part() {
    using namespace kdoc;
    return doc({sketch("s", kXY, {},
                       {region({rect_loop(0, 0, 60, 40), {seg_circle({15, 20}, 5)}, {seg_circle({45, 20}, 5)}})}),
                extrude("e", "s", 10), rect_sketch("b", 100, 0, 120, 20), extrude("eb", "b", 15)});
}

int write(const std::string& folder) {
    const std::string doc = part();
    for (const lib::ExportFormat& format : lib::export_formats()) {
        const lib::Answer a = lib::export_model_job(
            doc, folder + "/part." + std::string(format.extension), std::string(format.name),
            std::vector<std::string>{"Plate", "Block"}, std::nullopt, std::string("Bracket"));
        if (!a.ok()) {
            std::fprintf(stderr, "export %s: %s\n", std::string(format.name).c_str(), a.body.c_str());
            return 1;
        }
    }
    double volume = 0;
    auto parsed = lib::parse(doc);
    rebuild::Model model = rebuild::rebuild_depth(*parsed, 0);
    for (const auto& body : model.shapes) volume += body.mass_props()->volume;
    std::printf("%.6f\n", volume);
    return 0;
}

int import(const std::string& file, double expected) {
    auto shape = occt::import_step(file);
    if (!shape) {
        std::fprintf(stderr, "import %s: %s\n", file.c_str(), shape.error().c_str());
        return 1;
    }
    const double volume = shape->mass_props()->volume;
    if (std::abs(volume - expected) > 0.005 * expected) {
        std::fprintf(stderr, "import %s: volume %.4f, expected %.4f\n", file.c_str(), volume, expected);
        return 1;
    }
    std::printf("imported %s: volume %.4f\n", file.c_str(), volume);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "write") return write(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "import") return import(argv[2], std::atof(argv[3]));
    std::fprintf(stderr, "usage: %s write <folder> | import <file> <volume>\n", argv[0]);
    return 2;
}
