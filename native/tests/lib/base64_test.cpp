// Strict base64: every accepted text decodes to what was encoded, every other text is refused.
#include <gtest/gtest.h>

#include <random>
#include <string>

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

// RFC 4648, section 10.
struct Vector {
    const char* bytes;
    const char* text;
};
constexpr Vector rfc4648_vectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, DecodesTheStandardVectors) {
    for (const auto& v : rfc4648_vectors) {
        auto decoded = lib::decode_base64(v.text);
        ASSERT_TRUE(decoded) << '"' << v.text << "\": " << decoded.error();
        EXPECT_EQ(*decoded, v.bytes) << '"' << v.text << '"';
    }
}

// The round trip below is only as good as the encoder it trusts.
TEST(Base64, TestEncoderWritesTheStandardVectors) {
    for (const auto& v : rfc4648_vectors) EXPECT_EQ(encode(v.bytes), v.text) << '"' << v.bytes << '"';
}

// Each way a text can be wrong, with the message and offset the file commands pass on.
TEST(Base64, RefusesWithTheOffendingOffset) {
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"Zg=", "invalid base64: length 3 is not a multiple of 4"},
        {"Zm9vY", "invalid base64: length 5 is not a multiple of 4"},
        {"Zm9-", "invalid base64: symbol 45 at offset 3"},
        {"Zm9_", "invalid base64: symbol 95 at offset 3"},
        {"Zm 9", "invalid base64: symbol 32 at offset 2"},
        {"Zm9v\r\nZm9vYg", "invalid base64: symbol 13 at offset 4"},
        {"Zm9vZm9v\n\n\n\n", "invalid base64: symbol 10 at offset 8"},
        {std::string("Zm\xff=", 4), "invalid base64: symbol 255 at offset 2"},
        {std::string("Zm\0=", 4), "invalid base64: symbol 0 at offset 2"},
        // padding anywhere but the last one or two places of the last quantum
        {"Zg==Zm9v", "invalid base64: misplaced padding at offset 2"},
        {"Z===", "invalid base64: misplaced padding at offset 1"},
        {"====", "invalid base64: misplaced padding at offset 0"},
        {"Zg=v", "invalid base64: misplaced padding at offset 2"},
        // the unused low bits of the last symbol must be zero: one text per byte string only
        {"Zh==", "invalid base64: the last symbol has bits set beyond the data, at offset 1"},
        {"Zm9=", "invalid base64: the last symbol has bits set beyond the data, at offset 2"},
        {"Zm9vYh==", "invalid base64: the last symbol has bits set beyond the data, at offset 5"},
    };
    for (const auto& c : cases) {
        auto decoded = lib::decode_base64(c.text);
        ASSERT_FALSE(decoded) << '"' << c.text << '"';
        EXPECT_EQ(decoded.error(), c.message) << '"' << c.text << '"';
    }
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
