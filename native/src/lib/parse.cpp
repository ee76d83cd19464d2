/*
 * Reads a kernel document from text, prefixing any reader error with "document error: ".
 */
#include "lib/parse.h"

#include "model/document_reader.h"

namespace lib {

std::expected<model::Document, std::string> parse(std::string_view text) {
    auto doc = model::read_document(text);
    if (!doc) return std::unexpected("document error: " + doc.error());
    return doc;
}

}  // namespace lib
