// The profile features' shared sequence (see profile_tool.h).
#include "rebuild/profile_tool.h"

#include <vector>

#include "rebuild/body_ops.h"
#include "rebuild/messages.h"
#include "rebuild/profile.h"

namespace rebuild {

namespace {

// Calls make on each profile in order and stops at the first failure, handing back its error text,
// so no later profile is tried; the pieces keep the profiles' order.
Expected<std::vector<occt::Shape>> pieces_of(std::span<const occt::Shape> profiles, const MakePiece& make) {
    std::vector<occt::Shape> pieces;
    pieces.reserve(profiles.size());
    for (const auto& profile : profiles) {
        auto piece = make(profile);
        if (!piece) return failure(std::move(piece.error()));
        pieces.push_back(std::move(*piece));
    }
    return pieces;
}

}  // namespace

// The pieces go to fuse_all in profile order, and an empty span still reaches it; add_solid reads
// the empty optional it gets back as no profile.
Expected<std::optional<occt::Shape>> fuse_pieces(std::span<const occt::Shape> profiles, const MakePiece& make) {
    auto pieces = pieces_of(profiles, make);
    if (!pieces) return failure(std::move(pieces.error()));
    return fuse_all(std::move(*pieces));
}

Outcome add_solid(Ctx& ctx, std::string_view id, const SketchData& sketch, std::span<const model::Index> regions,
                  const MakePiece& make, model::Op op, std::optional<std::size_t> target) {
    // The faces are let go once the tool is made, before it meets the bodies.
    auto tool = [&]() -> Expected<std::optional<occt::Shape>> {
        // The faces live only inside this lambda, so they are destroyed before finish_tool
        // combines the tool with the bodies.
        auto faces = profile_faces(sketch, regions);
        if (!faces) return failure(std::move(faces.error()));
        return fuse_pieces(*faces, make);
    }();
    if (!tool) return failure(std::move(tool.error()));
    // A successful result holding no shape means no piece came out of the regions; that case gets
    // its own message rather than a kernel error.
    if (!*tool) return failure(msg::kNoProfile);
    // The operation and target body are passed through unchanged; only the fused tool is built
    // here.
    return finish_tool(ctx, id, std::move(**tool), op, target);
}

Outcome add_surface(Ctx& ctx, std::string_view id, const SketchData& sketch, std::span<const model::Index> regions,
                    std::span<const std::string> curves, const MakePiece& make) {
    // Same scoping as in add_solid: the wires are released before the new surface body is made.
    auto pieces = [&]() -> Expected<std::vector<occt::Shape>> {
        auto wires = profile_wires(sketch, regions, curves);
        if (!wires) return failure(std::move(wires.error()));
        return pieces_of(*wires, make);
    }();
    if (!pieces) return failure(std::move(pieces.error()));
    // The surface pieces are not fused here; all of them go to new_surface together.
    return new_surface(ctx, id, std::move(*pieces));
}

}  // namespace rebuild
