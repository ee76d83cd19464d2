// Fuzz target over the service's JSON reader: any bytes, read as a kernel document (the path of every
// command's document, with all the record and kind tables) and as a bare JSON value (the path of
// command arguments). The reader must answer a document or one positioned error, and nothing else:
// a crash, a hang, a leak, an escaping exception or a position outside the text is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/document.h"
#include "model/json_reader.h"

namespace {

// An error is one line of text, and its line and column lie inside the text.
void check_position(const model::json::ReadError& e, std::string_view text) {
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (e.message.empty() || e.message.find('\n') != std::string::npos || e.line < 1 || e.line > lines ||
        e.column > text.size())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        model::json::Reader r(text);
        model::Document doc;
        model::read_value(r, doc);
        r.expect_end();
    } catch (const model::json::ReadError& e) {
        check_position(e, text);
    }
    try {
        model::json::Reader r(text);
        r.skip_value();
        r.expect_end();
    } catch (const model::json::ReadError& e) {
        check_position(e, text);
    }
    return 0;
}
