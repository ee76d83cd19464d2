// The placements the service takes for occurrences (3x4 rows: rotation rows with the translation as
// fourth column). Placements come from files written elsewhere and from long chains of moves and
// drags, stored with ten decimals, so their rotation is seldom orthonormal to the last bit; the
// kernel refuses any scale that differs from 1 by more than about 1e-14. A rotation part that is
// orthonormal within 1e-6 (and keeps handedness) is taken as the nearest rotation; anything else,
// a translation beyond the modelling range or a number that is not finite is no rigid motion.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace assembly {

// How far a rotation part's columns may be from orthonormal and still be taken as a rotation.
inline constexpr double kRigidSlack = 1e-6;

// Why a placement is refused; nothing when it is a rigid motion.
enum class PlacementFault { none, not_rigid, too_far };

PlacementFault placement_fault(const std::array<double, 12>& m);

// The nearest rigid motion: the rotation part replaced by the orthogonal factor of its polar
// decomposition (which treats rows and columns alike), the translation kept. Nothing when the
// placement has a fault.
std::optional<std::array<double, 12>> nearest_rigid(const std::array<double, 12>& m);

// "the placement of Crank:1 is not a rigid motion"; an occurrence without a name is named by its
// place in the request, from 1 ("instance 3").
std::string placement_refusal(PlacementFault fault, std::string_view name, std::size_t index);

}  // namespace assembly
