// Strict base64: every accepted text decodes to what was encoded, every other text is refused.
#include <gtest/gtest.h>

#include <random>

#include "lib/base64.h"

namespace {

std::string encode(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t k = 0;
    for (; k + 3 <= bytes.size(); k += 3) {
        unsigned v = (unsigned char)bytes[k] << 16 | (unsigned char)bytes[k + 1] << 8 | (unsigned char)bytes[k + 2];
        for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
    }
    if (bytes.size() - k == 1) {
        unsigned v = (unsigned char)bytes[k] << 16;
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (bytes.size() - k == 2) {
        unsigned v = (unsigned char)bytes[k] << 16 | (unsigned char)bytes[k + 1] << 8;
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += "=";
    }
    return out;
}

TEST(Base64, RoundTripsRandomBytes) {
    std::mt19937 rng(7);
    for (int n = 0; n < 200; ++n) {
        std::string bytes(rng() % 40, '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        auto decoded = lib::decode_base64(encode(bytes));
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_EQ(*decoded, bytes);
    }
}

TEST(Base64, RefusesEverySingleCharacterCorruption) {
    // Changing any one character to something outside the alphabet, or dropping one, must fail.
    const std::string good = encode("Plovex!");
    for (std::size_t k = 0; k < good.size(); ++k) {
        for (char bad : {' ', '\n', '-', '_', '.', '\0'}) {
            std::string t = good;
            t[k] = bad;
            EXPECT_FALSE(lib::decode_base64(t)) << k << " " << int(bad);
        }
        std::string shorter = good;
        shorter.erase(k, 1);
        EXPECT_FALSE(lib::decode_base64(shorter)) << k;
    }
}

}  // namespace
