// UTF-8 checks shared by every place that reads or writes text: the JSON reader and writer and the
// file commands.
#pragma once

#include <cstddef>
#include <string_view>

namespace model::utf8 {

// Length of the well-formed UTF-8 sequence starting at s[k] (1 for ASCII), or 0 when the bytes
// there are not one (overlong forms, surrogates and code points past U+10FFFF are not).
inline std::size_t sequence_length(std::string_view s, std::size_t k) {
    auto b = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    auto cont = [&](std::size_t i) { return (b(i) & 0xC0) == 0x80; };
    const unsigned c = b(k);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(k + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned c1 = b(k + 1);
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) return 0;
        return cont(k + 1) && cont(k + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned c1 = b(k + 1);
        if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) return 0;
        return cont(k + 1) && cont(k + 2) && cont(k + 3) ? 4 : 0;
    }
    return 0;
}

inline bool valid(std::string_view s) {
    for (std::size_t k = 0; k < s.size();) {
        const std::size_t n = sequence_length(s, k);
        if (n == 0) return false;
        k += n;
    }
    return true;
}

}  // namespace model::utf8
