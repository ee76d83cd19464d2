// Every error text the sheet-metal model answers with, in one place; the feature replay passes
// them on as the failing feature's text.
#pragma once

#include <string_view>

namespace sheet::msg {

inline constexpr std::string_view kNoFaceForFlange = "no sheet metal face to add a flange to";
inline constexpr std::string_view kPickSheetEdge = "pick a straight edge of the sheet";
inline constexpr std::string_view kSheetEdgeLost = "the flange's edge was lost - pick it again";
inline constexpr std::string_view kEdgeTooShort = "edge too short";
inline constexpr std::string_view kCutOffSheet = "cut sketch must lie on a face of the sheet";
inline constexpr std::string_view kEmptySheet = "empty sheet";

}  // namespace sheet::msg
