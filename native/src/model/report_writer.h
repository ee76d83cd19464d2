// Writes the rebuild report as compact JSON: keys in their fixed order, absent optional keys left
// out, no blanks, doubles in their shortest round-trip form, the flat outline as shortest floats,
// non-finite numbers as null, texts always valid UTF-8.
#pragma once

#include <string>

#include "model/report.h"

namespace model {

// Appends the report's JSON text to `out`.
void write_report(const RebuildReport& report, std::string& out);

}  // namespace model
