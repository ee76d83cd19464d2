// The export_model job's own rules: the default body and part names and the STL deflection that
// scales with the model. The job itself is declared with the others in lib/jobs.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lib {

// One name per body: entry i of `names` when it is there and not empty, else "Body" and i + 1.
std::vector<std::string> body_names(const std::optional<std::vector<std::string>>& names, std::size_t count);
// The part's name, "Part" when absent or empty.
std::string part_name(const std::optional<std::string>& name);
// The linear deflection for STL: 0.0006 of the model's size, clamped to 0.002..0.5, halved.
double stl_deflection(double scene_size);

}  // namespace lib
