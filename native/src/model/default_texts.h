// The default providers of the kinds' text fields: each makes a new text.
#pragma once

#include <string>

namespace model {

inline std::string one() { return "one"; }        // `direction` of an extrusion
inline std::string both() { return "both"; }      // `keep` of a split
inline std::string face() { return "face"; }      // `mode` of a thickening
inline std::string simple() { return "simple"; }  // `holeType` of a hole

}  // namespace model
