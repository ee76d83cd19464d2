// Strict standard base64 decoder.
#include "lib/base64.h"

namespace lib {

namespace {
// The value is the symbol's 6-bit number in the standard alphabet. Any other byte, including
// blanks, line breaks and '=', gives -1.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string symbol_error(char c, std::size_t offset) {
    return "invalid base64: symbol " + std::to_string(static_cast<unsigned char>(c)) + " at offset " +
           std::to_string(offset);
}
}  // namespace

std::expected<std::string, std::string> decode_base64(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::unexpected("invalid base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
    std::string out;
    // Four symbols give at most three bytes, so this reserve is an upper bound; padding only makes
    // the output shorter.
    out.reserve(text.size() / 4 * 3);
    for (std::size_t q = 0; q < text.size(); q += 4) {
        const bool last = q + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[q + k];
            if (c == '=') {
                // padding only at the end of the last quantum, in its last one or two places
                if (!last || k < 2)
                    return std::unexpected("invalid base64: misplaced padding at offset " + std::to_string(q + k));
                ++pad;
                v[k] = 0;
                continue;
            }
            // Once a '=' has been seen, a later symbol is misplaced. In "ab=c" the offset named is
            // that of the '='.
            if (pad > 0)
                return std::unexpected("invalid base64: misplaced padding at offset " + std::to_string(q + k - 1));
            v[k] = sextet(c);
            if (v[k] < 0) return std::unexpected(symbol_error(c, q + k));
        }
        const unsigned bits = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) | unsigned(v[3]);
        // The unused low bits of the last real symbol must be zero. "QQ==" gives the single byte
        // 0x41, but "QR==" leaves bit 12 set and is refused at offset q + 1.
        if ((pad == 1 && (bits & 0xFF) != 0) || (pad == 2 && (bits & 0xFFFF) != 0))
            return std::unexpected("invalid base64: the last symbol has bits set beyond the data, at offset " +
                                   std::to_string(q + 3 - pad));
        // One '=' gives two bytes, two give one, and none give three.
        out.push_back(static_cast<char>(bits >> 16));
        if (pad < 2) out.push_back(static_cast<char>((bits >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<char>(bits & 0xFF));
    }
    return out;
}

}  // namespace lib
