// The formats of a part's export, one row each: the name the export_model command takes, the
// file name's ending, the writer and the text a failed write starts with. A new format is one row
// here and its writer beside the others in export_formats.cpp.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/exchange.h"
#include "rebuild/context.h"

namespace lib {

// What a writer writes: the replayed bodies, one name and (possibly no) colour per body, and the
// part's name.
struct ExportInput {
    rebuild::Model& model;
    const std::vector<std::string>& names;
    const std::vector<occt::Colour>& colours;
    const std::string& part;
};

struct ExportFormat {
    std::string_view name;       // as the export_model command names it: "step"
    std::string_view extension;  // the ending of its files, without the dot: "step", "igs"
    occt::Done (*write)(const ExportInput& input, const std::string& path);
    // The kernel's text for a file it could not write; a failure's answer starts with it and
    // goes on with the reason (lib/export_file.h).
    std::string_view failed;
};

// Every format, in the order the workbench offers them.
std::span<const ExportFormat> export_formats();

// The format of that name, or none.
const ExportFormat* export_format(std::string_view name);

// The format of the assembly's export (STEP).
const ExportFormat& step_format();

}  // namespace lib
