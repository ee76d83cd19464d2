// Compact JSON pieces: string literals (invalid UTF-8 replaced), shortest round-trip numbers.
#include "model/json_writer.h"

#include "model/utf8.h"

#include <array>
#include <charconv>
#include <cmath>

namespace model::json {

// Escapes ASCII byte by byte and copies each well-formed multi-byte UTF-8 sequence unchanged, so
// non-ASCII text is never escaped; empty text still gets both quotes.
void append_string(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out.push_back('"');
    std::size_t k = 0;
    while (k < text.size()) {
        auto c = static_cast<unsigned char>(text[k]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out.push_back(hex[c >> 4]);
                        out.push_back(hex[c & 15]);
                    } else {
                        out.push_back(static_cast<char>(c));
                    }
            }
            ++k;
            continue;
        }
        std::size_t n = utf8::sequence_length(text, k);
        // A length of 0 marks bytes at k that start no valid sequence; skipping a single byte lets
        // the next one start afresh, so three stray bytes give three replacement characters.
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++k;
        } else {
            out.append(text.substr(k, n));
            k += n;
        }
    }
    out.push_back('"');
}

namespace {

// The shortest decimal form that reads back to the same value, for doubles and floats alike.
template <class Number>
void append_shortest(std::string& out, Number value) {
    // JSON has no literal for NaN or infinity, so both become null.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    std::array<char, 32> buf{};
    // With no format argument std::to_chars picks the shortest text that parses back to the same
    // Number, so a float 0.1f writes as 0.1 rather than the longer double form of that float.
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    out.append(buf.data(), res.ptr);
}

// The text that `append` would add to an empty string.
template <class Value>
std::string written(void (*append)(std::string&, Value), Value value) {
    std::string out;
    append(out, value);
    return out;
}

}  // namespace

std::string write_string(std::string_view text) { return written(&append_string, text); }

void append_number(std::string& out, double value) { append_shortest(out, value); }

std::string write_number(double value) { return written(&append_number, value); }

void append_float32(std::string& out, float value) { append_shortest(out, value); }

}  // namespace model::json
