// The bicubic Bezier patches of a cage: the refinement decision (no step, or two Catmull-Clark
// steps when a face is not a quad or a quad corner is irregular), then one patch of 16 poles per
// quad from the shared corner, edge and interior points, the edge points of an irregular smooth
// vertex pressed into its tangent plane. Neighbouring patches use the same border points, so they
// meet exactly.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "form/cage.h"

namespace form {

// 16 poles, P(i, j) at 4i + j; i runs from the quad's first vertex to its second, j from its first
// to its fourth.
using Poles = std::array<P3, 16>;

// A refined cage beyond this many patches is refused before any geometry is made.
inline constexpr std::size_t kMostPatches = 1'000'000;
inline constexpr std::string_view kTooManyPatches = "form is too large: more than 1,000,000 patches";

struct Refined {
    Cage cage;
    int levels = 0;  // Catmull-Clark steps taken: 0 or 2
};

// The cleaned cage refined as the patches need it.
Expected<Refined> refine(Cage cage);

// One patch per face of an all-quad cage, in face order.
std::vector<Poles> patch_poles(const Topo& topo);

}  // namespace form
