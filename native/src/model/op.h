// How a feature's new shape meets the bodies already built.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/json_reader.h"

namespace model {

// In declaration order; the rebuild uses the numbers 0 to 3.
enum class Op : std::uint8_t { New, Join, Cut, Intersect };

inline constexpr std::array<std::string_view, 4> op_names{"new", "join", "cut", "intersect"};

// A text naming the operation, or an object whose one key names it and whose value is null.
void read_value(json::Reader& r, Op& out);

}  // namespace model
