// The export_model job: the kernel document replayed, its bodies named and coloured and written in
// one of the formats of lib/export_formats.h. Failing features do not stop an export; whatever
// bodies the replay made are written, through the replacement of the file (lib/export_file.h): a
// link is followed, a pipe or a device is never replaced, and a failed export leaves the earlier
// file as it was.
#include "lib/export_model.h"

#include <algorithm>

#include "lib/export_file.h"
#include "lib/export_formats.h"
#include "lib/jobs.h"
#include "lib/parse.h"
#include "rebuild/replay.h"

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

Answer export_model_job(std::string doc, std::string path, std::string format_name,
                        std::optional<std::vector<std::string>> names, std::optional<std::vector<Color>> colors,
                        std::optional<std::string> name) {
    auto parsed = parse(doc);
    if (!parsed) return Answer::error(parsed.error());
    std::string().swap(doc);
    rebuild::Model model = rebuild::rebuild_depth(*parsed, 0);
    if (model.shapes.empty()) return Answer::error("nothing to export");
    const ExportFormat* format = export_format(format_name);
    if (!format) return Answer::error("unknown format " + format_name);
    const std::vector<std::string> named = body_names(names, model.shapes.size());
    const std::vector<occt::Colour> coloured = colors ? std::move(*colors) : std::vector<occt::Colour>();
    const std::string part = part_name(name);
    const ExportInput input{model, named, coloured, part};
    auto written = write_export(path, format->failed,
                                [&](const std::string& temp) { return format->write(input, temp); });
    if (!written) return Answer::error(written.error());
    return Answer::null();
}

}  // namespace lib
