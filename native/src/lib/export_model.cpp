// The export_model job: the kernel document replayed, its bodies named and coloured and written as
// STEP, IGES or binary STL. Failing features do not stop an export; whatever bodies the replay
// made are written, through the replacement of the file (lib/export_file.h): a link is followed, a
// pipe or a device is never replaced, and a failed export leaves the earlier file as it was.
#include "lib/export_model.h"

#include <algorithm>

#include "bridge/exchange.h"
#include "lib/export_file.h"
#include "lib/jobs.h"
#include "lib/parse.h"
#include "rebuild/replay.h"
#include "rebuild/scene.h"

namespace lib {

std::vector<std::string> body_names(const std::optional<std::vector<std::string>>& names, std::size_t count) {
    std::vector<std::string> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (names && i < names->size() && !(*names)[i].empty()) out.push_back((*names)[i]);
        else out.push_back("Body" + std::to_string(i + 1));
    }
    return out;
}

std::string part_name(const std::optional<std::string>& name) { return name && !name->empty() ? *name : "Part"; }

double stl_deflection(double scene_size) { return std::clamp(scene_size * 0.0006, 0.002, 0.5) * 0.5; }

namespace {

// What the kernel's writers answer when a file cannot be written; also the answer when the
// system refuses the temporary file or its rename (a missing folder, no permission, a full disk).
std::string write_failed(const std::string& format) {
    if (format == "stl") return "could not write STL file";
    return format == "iges" ? "could not write the IGES file" : "could not write the STEP file";
}

occt::Done export_stl(rebuild::Model& model, const std::string& path) {
    occt::Result whole = model.shapes.size() == 1 ? occt::Result(model.shapes[0]) : occt::compound(model.shapes);
    if (!whole) return std::unexpected(whole.error());
    const double deflection = stl_deflection(rebuild::scene_size(model.shapes, model.measures));
    return whole->export_stl(path, deflection);
}

}  // namespace

Answer export_model_job(std::string doc, std::string path, std::string format,
                        std::optional<std::vector<std::string>> names, std::optional<std::vector<Color>> colors,
                        std::optional<std::string> name) {
    auto parsed = parse(doc);
    if (!parsed) return Answer::error(parsed.error());
    std::string().swap(doc);
    rebuild::Model model = rebuild::rebuild_depth(*parsed, 0);
    if (model.shapes.empty()) return Answer::error("nothing to export");
    if (format != "stl" && format != "step" && format != "iges") return Answer::error("unknown format " + format);
    auto written = write_export(path, write_failed(format), [&](const std::string& temp) -> occt::Done {
        if (format == "stl") return export_stl(model, temp);
        const std::vector<std::string> named = body_names(names, model.shapes.size());
        const std::vector<occt::Colour> coloured = colors ? std::move(*colors) : std::vector<occt::Colour>();
        return occt::export_cad(model.shapes, named, coloured, part_name(name), format == "iges", temp);
    });
    if (!written) return Answer::error(written.error());
    return Answer::null();
}

}  // namespace lib
