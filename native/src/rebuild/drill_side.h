// Which way a sketch hole drills. A sketch's points say where its holes stand but not on which
// side of the sketch the material lies, so the hole is drilled both ways and keeps the drill that
// removed more. The first drill must work; the reversed one counts only when it worked too, so a
// hole never fails because its reversed drill did.
#pragma once

#include <optional>

namespace rebuild {

enum class DrillSide { first, reversed };

// From the volume the body keeps after each drill (none for a reversed drill that failed): the
// reversed side only when it leaves less than the first by more than 1e-6 mm³.
inline DrillSide drill_side(double left_by_first, std::optional<double> left_by_reversed) {
    return left_by_reversed && *left_by_reversed < left_by_first - 1e-6 ? DrillSide::reversed : DrillSide::first;
}

}  // namespace rebuild
