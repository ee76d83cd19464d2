// Every error text the rebuild engine writes into a feature's status, in one place. Texts with "{}"
// are filled with rebuild::fill (first "{}" first). Kernel texts pass through unchanged and are not
// listed here.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace rebuild::msg {

// Sketch lookups of the profile features.
inline constexpr std::string_view kSketchNotFound = "sketch not found";
inline constexpr std::string_view kProfileSketchNotFound = "profile sketch not found";
inline constexpr std::string_view kLoftSketchNotFound = "loft sketch not found";
inline constexpr std::string_view kRibSketchNotFound = "rib sketch not found";

// Profile features.
inline constexpr std::string_view kNoProfile = "no profile selected";
inline constexpr std::string_view kTaperMisfit = "taper {}° does not fit this profile over that distance ({})";
inline constexpr std::string_view kLoftTooFew = "loft needs at least two profiles";
inline constexpr std::string_view kEmptyLoftProfile = "empty loft profile";
inline constexpr std::string_view kStitchTooFew = "pick at least two surface bodies to stitch";
inline constexpr std::string_view kStitchBodyMissing = "stitch body missing";
inline constexpr std::string_view kPipeDiameter = "pipe diameter must be positive";
inline constexpr std::string_view kPipeWall = "pipe wall is thicker than the radius";
inline constexpr std::string_view kCoilPitchTurns = "pitch and revolutions must be positive";
inline constexpr std::string_view kRibBodyMissing = "rib body missing";

// Body-list operations.
inline constexpr std::string_view kNothingToCut = "nothing to cut - create a body first";
inline constexpr std::string_view kPatternBodyMissing = "pattern body missing";
inline constexpr std::string_view kPatternedFeatureMissing = "patterned feature not found or failed";
inline constexpr std::string_view kPathNoCurves = "path has no curves";
inline constexpr std::string_view kSketch3dTooFew = "3D sketch needs at least two points";
inline constexpr std::string_view kPathSketchNotFound = "path sketch not found";

// Stored sketch curves and regions.
inline constexpr std::string_view kBadLine = "bad line";
inline constexpr std::string_view kBadArc = "bad arc";
inline constexpr std::string_view kBadCircle = "bad circle";
inline constexpr std::string_view kBadEllipse = "bad ellipse";
inline constexpr std::string_view kBadSpline = "bad spline";
inline constexpr std::string_view kNoCurvesPicked = "no curves picked";
inline constexpr std::string_view kNotConnected = "path curves are not connected";
inline constexpr std::string_view kPickCurves = "pick sketch curves - surfaces can use open curves";
inline constexpr std::string_view kRegionGone = "profile no longer exists in sketch";
inline constexpr std::string_view kNoClosedProfiles = "sketch has no closed profiles";
inline constexpr std::string_view kAxisNotFound = "axis line not found in sketch";
inline constexpr std::string_view kAxisNotLine = "axis must be a line";
inline constexpr std::string_view kContourNotStraight =
    "contour flange profile must be straight lines (bends are added automatically)";

// Values read from the document that must not reach the kernel.
inline constexpr std::string_view kNotFinite = "{} is not a finite number";
inline constexpr std::string_view kOutOfRange = "{} is out of range (at most {})";
inline constexpr std::string_view kZeroLength = "{} has zero length";
inline constexpr std::string_view kPlaneDegenerate = "sketch plane directions are parallel";

// Derived parts and imports.
inline constexpr std::string_view kDeriveTooDeep = "derived parts nested too deeply";

// Kinds this build cannot replay yet.
inline constexpr std::string_view kNotBuilt = "{} features cannot be rebuilt yet";

}  // namespace rebuild::msg

namespace rebuild {

// The template with each "{}" replaced by the next argument, in order.
std::string fill(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace rebuild
