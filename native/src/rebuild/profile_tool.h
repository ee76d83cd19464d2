// The sequence the profile features share: every profile of the sketch's regions (a face, or for
// a surface feature a wire) made into a piece by the feature's own step, the pieces fused into one
// tool, and the tool put into the body list by the feature's operation and recorded for patterns
// and mirrors; a surface feature's pieces become one new surface body instead.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bridge/shape.h"
#include "model/op.h"
#include "model/records.h"
#include "rebuild/context.h"

namespace rebuild {

// The feature's step from one profile to one piece.
using MakePiece = std::function<occt::Result(const occt::Shape& profile)>;

// The piece of every profile, fused in order into one tool; none without profiles. The first
// failing step answers its text.
Expected<std::optional<occt::Shape>> fuse_pieces(std::span<const occt::Shape> profiles, const MakePiece& make);

// The faces of the regions made into pieces, fused, and combined with the bodies by the operation
// ("no profile selected" when the regions give no face).
Outcome add_solid(Ctx& ctx, std::string_view id, const SketchData& sketch, std::span<const model::Index> regions,
                  const MakePiece& make, model::Op op, std::optional<std::size_t> target);

// The wires of the regions or curves made into pieces that together become one new surface body.
Outcome add_surface(Ctx& ctx, std::string_view id, const SketchData& sketch, std::span<const model::Index> regions,
                    std::span<const std::string> curves, const MakePiece& make);

}  // namespace rebuild
