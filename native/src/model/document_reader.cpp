// The entry for a whole document text: one JSON value, nothing but blanks after it, and the error
// turned into its message with the position. (Kept apart from the readers so that they build
// without <expected>, as the fuzz target does.)
#include "model/document_reader.h"

namespace model {

std::expected<Document, std::string> read_document(std::string_view text) {
    try {
        json::Reader r(text);
        Document doc;
        read_value(r, doc);
        r.expect_end();
        return doc;
    } catch (const json::ReadError& e) {
        return std::unexpected(e.text());
    }
}

}  // namespace model
