// The line work of a drawing view as the bridge hands it on: polylines in the view plane, each of
// one line kind, and the reader of the kernel's hidden-line buffer they come from.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bridge/shape.h"

namespace occt {

// Line kinds: 0 visible sharp edge, 1 visible smooth edge, 2 visible outline, 3 hidden, 4 section
// boundary (made by the view service, never by the kernel).
struct ViewPolyline {
    std::uint32_t kind = 0;
    std::vector<std::array<float, 2>> points;
};

// The hidden-line buffer read against its length: a count, then exactly that many polylines (kind
// 0 to 3, at least 2 points each) and nothing after them. Anything else is refused with
// "malformed hidden-line buffer".
Expected<std::vector<ViewPolyline>> decode_hlr(std::span<const unsigned char> bytes);

}  // namespace occt
