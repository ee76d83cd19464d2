// Kernel documents for the rebuild tests: the shared builders (kernel_docs.h), brought into the
// tests' own namespace, and a document replayed inside a test.
#pragma once

#include <string>

#include "kernel_docs.h"
#include "rebuild/replay.h"

namespace rt {

using namespace kdoc;

// The document parsed and replayed at depth 0; a parse failure fails the test.
rebuild::Model replay(const std::string& document);

}  // namespace rt
