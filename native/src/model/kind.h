// model::Kind, the kind of a feature: a tagged union with one variant per feature kind, whose
// position is the kind index (0 to 39) on which the rebuild dispatches. The order of the variants
// below is the kind table; each variant carries its tag.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "model/kinds_body.h"
#include "model/kinds_import.h"
#include "model/kinds_pattern.h"
#include "model/kinds_profile.h"
#include "model/kinds_sheet.h"
#include "model/kinds_work.h"

namespace model {

namespace fields {
struct Entry;
}

using KindVariant =
    std::variant<kinds::Sketch, kinds::Sketch3d, kinds::Extrude, kinds::Revolve, kinds::Loft, kinds::Sweep,  // 0-5
                 kinds::Patch, kinds::Stitch, kinds::Pipe, kinds::Coil, kinds::Rib, kinds::Emboss,           // 6-11
                 kinds::Derive, kinds::Fillet, kinds::Chamfer, kinds::Shell, kinds::Draft, kinds::Thread,    // 12-17
                 kinds::Split, kinds::Combine, kinds::MoveBody, kinds::Thicken, kinds::DeleteFace,           // 18-22
                 kinds::Hole, kinds::Mirror,                                                                 // 23-24
                 kinds::PatternRect, kinds::PatternCirc, kinds::PatternSketch,                               // 25-27
                 kinds::Import, kinds::MeshSolid, kinds::Form,                                               // 28-30
                 kinds::SmFace, kinds::SmFlange, kinds::SmContour, kinds::SmLoft, kinds::SmCut,              // 31-35
                 kinds::WorkPlane, kinds::WorkAxis, kinds::WorkPoint, kinds::Ucs>;                           // 36-39

struct Kind : KindVariant {
    using KindVariant::KindVariant;

    using Sketch = kinds::Sketch;
    using Sketch3d = kinds::Sketch3d;
    using Extrude = kinds::Extrude;
    using Revolve = kinds::Revolve;
    using Loft = kinds::Loft;
    using Sweep = kinds::Sweep;
    using Patch = kinds::Patch;
    using Stitch = kinds::Stitch;
    using Pipe = kinds::Pipe;
    using Coil = kinds::Coil;
    using Rib = kinds::Rib;
    using Emboss = kinds::Emboss;
    using Derive = kinds::Derive;
    using Fillet = kinds::Fillet;
    using Chamfer = kinds::Chamfer;
    using Shell = kinds::Shell;
    using Draft = kinds::Draft;
    using Thread = kinds::Thread;
    using Split = kinds::Split;
    using Combine = kinds::Combine;
    using MoveBody = kinds::MoveBody;
    using Thicken = kinds::Thicken;
    using DeleteFace = kinds::DeleteFace;
    using Hole = kinds::Hole;
    using Mirror = kinds::Mirror;
    using PatternRect = kinds::PatternRect;
    using PatternCirc = kinds::PatternCirc;
    using PatternSketch = kinds::PatternSketch;
    using Import = kinds::Import;
    using MeshSolid = kinds::MeshSolid;
    using Form = kinds::Form;
    using SmFace = kinds::SmFace;
    using SmFlange = kinds::SmFlange;
    using SmContour = kinds::SmContour;
    using SmLoft = kinds::SmLoft;
    using SmCut = kinds::SmCut;
    using WorkPlane = kinds::WorkPlane;
    using WorkAxis = kinds::WorkAxis;
    using WorkPoint = kinds::WorkPoint;
    using Ucs = kinds::Ucs;
};

inline constexpr std::size_t kind_count = std::variant_size_v<KindVariant>;
static_assert(kind_count == 40);

// The tags in kind-index order.
extern const std::array<std::string_view, kind_count> kind_tags;
// The number of fields the service reads for the kind at `index`.
std::size_t kind_field_count(std::size_t index);

// Reads the kind from the entries of a feature object other than `id` and `suppressed`, in the
// order met: finds the tag under "type", then reads the kind's fields and skips every other key.
// Errors are thrown as json::ReadError without a position; the feature reader places them.
Kind read_kind(std::span<const fields::Entry> entries);

// The kind's part of a feature's canonical text (see Feature): the kind index, then each entry the
// kind at `index` reads as key and value text, sorted by key.
std::string canonical_kind_text(std::size_t index, std::span<const fields::Entry> entries);

}  // namespace model
