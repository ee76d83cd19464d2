// Kernel documents for the rebuild tests: the shared builders (kernel_docs.h), brought into the
// tests' own namespace, and a document replayed inside a test.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "kernel_docs.h"
#include "rebuild/replay.h"

namespace rt {

using namespace kdoc;

// The document parsed and replayed at depth 0; a parse failure fails the test.
rebuild::Model replay(const std::string& document);

// A plate with a boss patterned 20 x 25 times, then one more body: minutes to build in full, for
// the rebuilds that stop early. Its features: s1, plate, s2, boss, grid (the long one), s3, last.
const std::string& long_pattern_doc();

// A ring revolved 360° about the sketch's upright axis from an L-section 2 mm thick everywhere,
// (1,0) (11,0) (11,-12) (9,-12) (9,-2) (1,-2) on the XZ plane, and shelled with that wall, open at
// the end of its upright leg (z = 12). A wall of 1 or more meets the wall from the other side.
std::string shelled_ring_doc(double wall);

// Where each feature's object stands in a document's text: its offset and its length.
std::vector<std::pair<std::size_t, std::size_t>> feature_spans(const std::string& text);

}  // namespace rt
