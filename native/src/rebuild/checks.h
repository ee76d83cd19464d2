// Checks of the numbers a feature reads from the document before any of them reaches the kernel:
// lengths and points must be finite and within the modelling range, directions must have a
// length, counts must stay sensible. Each answers the feature's error text naming the field.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/kinds_profile.h"
#include "model/values.h"
#include "rebuild/context.h"

namespace rebuild {

// The modelling range: no length or coordinate beyond one kilometre.
inline constexpr double kMaxLength = 1e6;
// The shortest length the kernel tells from zero (its confusion distance is a tenth of it).
inline constexpr double kLeastLength = 1e-6;
// The most turns a coil may have.
inline constexpr double kMaxTurns = 1000;
// The largest angle of a revolution, in degrees.
inline constexpr double kMaxAngle = 360;

// The shortest decimal that reads back as the same double ("5", "2.5", "1e-10").
std::string shortest(double value);

Outcome check_length(std::string_view name, double value);
Outcome check_point(std::string_view name, const model::Vec3& p);
Outcome check_points(std::string_view name, std::span<const model::Vec3> points);
// Finite, within range, and not of zero length.
Outcome check_direction(std::string_view name, const model::Vec3& v);
// Finite, within range and above zero.
Outcome check_positive(std::string_view name, double value);
Outcome check_count(std::string_view name, double value, double most);
// Finite, within range and at least kLeastLength either way: a length the kernel can build with.
Outcome check_size(std::string_view name, double value);
// Finite, within range and at least `least` (written with its unit, as "0.01 mm").
Outcome check_at_least(std::string_view name, double value, double least, std::string_view unit);
// Finite and within least..most (a ratio without a unit).
Outcome check_between(std::string_view name, double value, double least, double most);
// Finite and at most kMaxAngle degrees either way.
Outcome check_angle(std::string_view name, double degrees);
// The plane and every stored coordinate and radius of the sketch.
Outcome check_sketch(const model::kinds::Sketch& sketch);

}  // namespace rebuild
