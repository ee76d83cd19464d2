// Reads a kernel document text into model::Document.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "model/document.h"

namespace model {

// The document, or the reader's message ending in " at line L column C". The first error ends the
// reading and nothing of the document is kept.
std::expected<Document, std::string> read_document(std::string_view text);

}  // namespace model
