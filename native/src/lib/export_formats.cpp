// The part export's formats and their writers over the bridge's exchange.
#include "lib/export_formats.h"

#include "lib/export_model.h"
#include "rebuild/scene.h"

namespace lib {

namespace {

occt::Done write_cad(const ExportInput& in, bool iges, const std::string& path) {
    return occt::export_cad(in.model.shapes, in.names, in.colours, in.part, iges, path);
}

occt::Done write_step(const ExportInput& in, const std::string& path) { return write_cad(in, false, path); }

occt::Done write_iges(const ExportInput& in, const std::string& path) { return write_cad(in, true, path); }

// Binary STL of all bodies as one, meshed finer for a small model than for a large one.
occt::Done write_stl(const ExportInput& in, const std::string& path) {
    const std::vector<occt::Shape>& shapes = in.model.shapes;
    occt::Result whole = shapes.size() == 1 ? occt::Result(shapes[0]) : occt::compound(shapes);
    if (!whole) return std::unexpected(whole.error());
    return whole->export_stl(path, stl_deflection(rebuild::scene_size(shapes, in.model.measures)));
}

// The texts are the kernel's own for a file it could not write (plovex_occt/exchange.h).
constexpr ExportFormat kFormats[] = {
    {"step", "step", write_step, "could not write the STEP file"},
    {"iges", "igs", write_iges, "could not write the IGES file"},
    {"stl", "stl", write_stl, "could not write STL file"},
};

}  // namespace

std::span<const ExportFormat> export_formats() { return kFormats; }

const ExportFormat* export_format(std::string_view name) {
    for (const ExportFormat& format : kFormats)
        if (format.name == name) return &format;
    return nullptr;
}

static_assert(kFormats[0].name == "step");
const ExportFormat& step_format() { return kFormats[0]; }

}  // namespace lib
