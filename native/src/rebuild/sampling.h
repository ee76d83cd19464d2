// Polylines from profile curves, for the features that need points rather than kernel curves
// (sheet-metal contours and lofted-flange rails): the corners of a chain of lines, samples of a
// Bezier chain and of a natural cubic spline, and equal-arc-length resampling.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "bridge/curve_points.h"
#include "bridge/profile.h"
#include "rebuild/context.h"

namespace rebuild {

// The first line's start followed by every line's end; every segment must be a line.
Expected<std::vector<occt::Vec2>> chain_points(std::span<const occt::Seg> chain);
// Bezier chains and natural splines sampled as the bridge samples them (bridge/curve_points.h).
using occt::bezier_points;
using occt::natural_spline;
// n points at equal arc-length spacing along the polyline, first and last included.
std::vector<occt::Vec3> resample(std::span<const occt::Vec3> polyline, std::size_t n);

}  // namespace rebuild
