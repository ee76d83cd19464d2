// Every error text the rebuild engine writes into a feature's status, in one place. Texts with "{}"
// are filled with rebuild::fill (first "{}" first). Kernel texts pass through unchanged and are not
// listed here, except those that name the library's own classes (see names_kernel).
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

// A replay that ended early (the job was cancelled or ran out of time): the features after.
inline constexpr std::string_view kNotRebuilt = "not rebuilt: {}";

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
inline constexpr std::string_view kNotPositive = "{} must be positive";
inline constexpr std::string_view kPlaneDegenerate = "sketch plane directions are parallel";
inline constexpr std::string_view kBelowLeast = "{} must be at least {}";
inline constexpr std::string_view kTooSmall = "{} is too small (at least {} mm either way)";
inline constexpr std::string_view kOutsideRange = "{} must be between {} and {}";

// The sheet-metal fields as their dialogs label them: the texts that refuse a value name the
// field the user typed it in.
inline constexpr std::string_view kFieldThickness = "Thickness";
inline constexpr std::string_view kFieldBendRadius = "Bend radius";
inline constexpr std::string_view kFieldKFactor = "K-factor";
inline constexpr std::string_view kFieldFlangeEdge = "Edge";
inline constexpr std::string_view kFieldFlangeAngle = "Angle";
inline constexpr std::string_view kFieldFlangeLength = "Distance";
inline constexpr std::string_view kFieldContourWidth = "Width";

// Dress-ups and operations on whole bodies.
inline constexpr std::string_view kNothingSelected = "nothing selected";
inline constexpr std::string_view kRefBodyMissing = "referenced body missing";
inline constexpr std::string_view kThreadBodyMissing = "thread body missing";
inline constexpr std::string_view kSplitBodyMissing = "split body missing";
inline constexpr std::string_view kSplitMisses = "the split plane does not cut the body";
inline constexpr std::string_view kSplitSideEmpty = "nothing of the body is on that side of the split plane";
inline constexpr std::string_view kBaseBodyMissing = "base body missing";
inline constexpr std::string_view kToolBodyMissing = "tool body missing";
inline constexpr std::string_view kBodyMissing = "body missing";
inline constexpr std::string_view kSelectFacesToThicken = "select faces to thicken";
inline constexpr std::string_view kPickLost = "picked {} {} was not found again - pick it again";

// Holes, patterns and mirrors.
inline constexpr std::string_view kHoleBodyMissing = "hole target body missing";
inline constexpr std::string_view kHoleSketchNotFound = "hole sketch not found";
inline constexpr std::string_view kHoleSketchNoPoints =
    "hole sketch has no points - add (center) points for hole centers";
inline constexpr std::string_view kHoleNoPositions = "click on a face to place holes";
inline constexpr std::string_view kHolePositionLost = "hole position {} is no longer on a face - place it again";
inline constexpr std::string_view kMirrorBodyMissing = "mirror body missing";
inline constexpr std::string_view kPatternSketchNotFound = "pattern sketch not found";
inline constexpr std::string_view kPatternTooFewPoints = "sketch needs a base point plus at least one more point";
inline constexpr std::string_view kPatternTooLarge = "a pattern may have at most {} instances";
inline constexpr std::string_view kTappedCopyUnthreaded = "a copy of a tapped hole could not be threaded: {}";

// A kernel failure whose own text names the library's classes: the user reads this instead.
inline constexpr std::string_view kKernelCouldNot = "the modelling kernel could not build this feature from its values";

// A note on a feature that succeeded.
inline constexpr std::string_view kSliversDropped = "sliver solids dropped: {}";
// Sheet metal (the sheet model's own texts are in sheet/messages.h).
inline constexpr std::string_view kNoProfileSheet = "no profile";
inline constexpr std::string_view kProfileMissing = "profile missing";
inline constexpr std::string_view kCreateFaceFirst = "create a sheet metal Face first";
inline constexpr std::string_view kFlangeBodyMissing = "the flange's edge names body {}, which the part does not have";
inline constexpr std::string_view kContourTooShort = "contour needs at least one line";
inline constexpr std::string_view kPickOpenRails = "pick open curves for the rails";
inline constexpr std::string_view kRailRepeated =
    "{} lies on {}: each rail of a lofted flange must lie apart from the others";

// Derived parts and imports.
inline constexpr std::string_view kDeriveTooDeep = "derived parts nested too deeply";
inline constexpr std::string_view kDeriveNoBodies = "derived part has no bodies";
inline constexpr std::string_view kDeriveRefersBack = "the derived part refers back to itself";
inline constexpr std::string_view kDeriveTooManyBodies = "derived parts bring in more than {} bodies";
inline constexpr std::string_view kDeriveTooManyReads = "derived parts read design files more than {} times";
inline constexpr std::string_view kPathError = "{}: {}";
inline constexpr std::string_view kMeshNotFound = "mesh body not found";

// Kinds this build cannot replay yet.
inline constexpr std::string_view kNotBuilt = "{} features cannot be rebuilt yet";

}  // namespace rebuild::msg

namespace rebuild {

// The template with each "{}" replaced by the next argument, in order.
std::string fill(std::string_view text, std::initializer_list<std::string_view> args);

// Whether the text names one of the kernel library's classes or functions ("BRepSweep_Translation",
// "Standard_NullObject", "gp_Dir"): a text written for the library's developers, not for a user.
bool names_kernel(std::string_view text);

}  // namespace rebuild
