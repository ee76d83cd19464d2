// Where the model geometry that a sketch's projected entities, a work plane or a work axis were
// made on lies after a feature: one reference geometry record per reference, or null when it was
// not found again.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "bridge/shape.h"
#include "model/document.h"
#include "model/report.h"
#include "rebuild/context.h"

namespace rebuild {

// None when the feature has no references that name a body.
std::optional<std::vector<std::optional<model::RefGeom>>> find_refs(const model::Feature& feature,
                                                                    std::span<const occt::Shape> bodies,
                                                                    Measures& measures);

}  // namespace rebuild
