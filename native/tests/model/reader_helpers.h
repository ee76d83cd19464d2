// Test helpers: read one value of a given type from a text, the way the document reader does,
// answering the value or the message with its position.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "model/json_reader.h"

namespace model::testing {

template <class T>
std::expected<T, std::string> read_text(std::string_view text) {
    try {
        json::Reader r(text);
        T value{};
        read_value(r, value);
        r.expect_end();
        return value;
    } catch (const json::ReadError& e) {
        return std::unexpected(e.text());
    }
}

}  // namespace model::testing
