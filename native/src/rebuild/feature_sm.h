// The sheet-metal kinds of the replay (Face, Flange, Contour Flange, Lofted Flange, Cut) and the sheet body's
// place in the body list. Each kind answers nothing or the feature's error text.
#pragma once

#include <span>
#include <vector>

#include "model/kinds_sheet.h"
#include "rebuild/context.h"

namespace rebuild {

// The least sheet thickness, flange length and contour width (mm), as the document's sheet
// settings allow.
inline constexpr double kSheetLeast = 0.01;
// The thickness within that range, or the feature's error text.
Outcome check_sheet_thickness(double thickness);

Outcome apply_sm_face(const model::kinds::SmFace& f, Ctx& ctx);
Outcome apply_sm_flange(const model::kinds::SmFlange& f, Ctx& ctx);
Outcome apply_sm_contour(const model::kinds::SmContour& f, Ctx& ctx);
Outcome apply_sm_cut(const model::kinds::SmCut& f, Ctx& ctx);
Outcome apply_sm_loft(const model::kinds::SmLoft& f, Ctx& ctx);

// The point of a lofted flange's surface that picks the face to thicken: station 36 of the row
// rows.size() / 2 with three or more rails, half way between both rows' station 36 with two.
occt::Vec3 loft_reference(std::span<const std::vector<occt::Vec3>> rows);

// The sheet body built from the whole sheet model: it replaces the sheet body, or is appended and
// becomes the sheet body when there is none. On failure the body list is left alone.
Outcome sheet_update(Ctx& ctx);

// After a feature that may have moved bodies: the sheet body is found again by where it came
// from; when it was used up there is none, and the next sheet feature appends a new one.
void follow_sheet_body(Ctx& ctx);

}  // namespace rebuild
