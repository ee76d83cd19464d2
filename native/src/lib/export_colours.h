// The colours an export takes: per body an sRGB triple with every component from 0 to 1, or none
// for an uncoloured body. Any other component (above 1, below 0, not a number) is refused where
// the export's request is read, in the same words for every format, before anything is written.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bridge/exchange.h"

namespace lib {

// The refusal of the first colour with a component outside 0..1, or nothing when every colour is
// within: "the colour of body 2 has a component 1.5 outside 0..1". `owner` names whose bodies they
// are when the export has several owners ("part Bracket" gives "the colour of body 2 of part
// Bracket ..."); empty for none. Bodies are counted from 1.
std::optional<std::string> colour_refusal(std::span<const occt::Colour> colours, std::string_view owner = {});

}  // namespace lib
