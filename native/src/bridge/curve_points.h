// Points along the profile curves that features sample rather than hand to the kernel: the poles
// of a Bezier chain and the fit points of a natural cubic spline turned into polylines, for
// sheet-metal outlines, contours and lofted-flange rails.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "bridge/profile.h"

namespace occt {

// Pole 0, then n points per complete cubic span (poles j-3 .. j for j = 3, 6, ...). Non-empty poles.
std::vector<Vec2> bezier_points(std::span<const Vec2> poles, std::size_t n);
// The natural cubic spline through the points (chord-length knots), 16 samples per span and the
// last point.
std::vector<Vec2> natural_spline(std::span<const Vec2> points);

}  // namespace occt
