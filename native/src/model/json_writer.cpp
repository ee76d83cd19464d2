// Compact JSON pieces: string literals (invalid UTF-8 replaced), shortest round-trip numbers.
#include "model/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>

namespace model::json {

namespace {
// Length of the valid UTF-8 sequence at s[k], or 0.
std::size_t utf8_length(std::string_view s, std::size_t k) {
    auto b = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    auto cont = [&](std::size_t i) { return (b(i) & 0xC0) == 0x80; };
    unsigned c = b(k);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(k + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        unsigned c1 = b(k + 1);
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) return 0;
        return cont(k + 1) && cont(k + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned c1 = b(k + 1);
        if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) return 0;
        return cont(k + 1) && cont(k + 2) && cont(k + 3) ? 4 : 0;
    }
    return 0;
}
}  // namespace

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
        std::size_t n = utf8_length(text, k);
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

std::string write_string(std::string_view text) {
    std::string out;
    append_string(out, text);
    return out;
}

void append_number(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    std::array<char, 32> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    out.append(buf.data(), res.ptr);
}

std::string write_number(double value) {
    std::string out;
    append_number(out, value);
    return out;
}

void append_float32(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    std::array<char, 32> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    out.append(buf.data(), res.ptr);
}

}  // namespace model::json
