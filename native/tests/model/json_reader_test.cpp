// The JSON text itself: every message of the reader with its position, read through the document
// entry (unknown keys are skipped, so a syntax error anywhere in the text ends the reading), and
// the way found values are described in messages.
#include <gtest/gtest.h>

#include <string>

#include "model/document_reader.h"
#include "model/json_reader.h"

namespace model {
namespace {

// One malformed text and the whole message, position included, that reading it must give.
struct TextCase {
    std::string text;
    std::string error;
};

// A text that reads gives "(read)", which no expected message equals, so a case that should fail
// shows up with what was read.
std::string error_of(const std::string& text) {
    auto doc = read_document(text);
    return doc ? std::string("(read)") : doc.error();
}

TEST(model_json_reader, EachMalformedTextGetsItsMessageAndPosition) {
    const TextCase cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"{\"features\":[", "EOF while parsing a list at line 1 column 13"},
        {"{\"features\":[]", "EOF while parsing an object at line 1 column 14"},
        {"{\"x\":\"abc", "EOF while parsing a string at line 1 column 9"},
        {"{\"x\":", "EOF while parsing a value at line 1 column 5"},
        {"{\"x\":[1,", "EOF while parsing a value at line 1 column 8"},
        {"{\"x\" 1}", "expected `:` at line 1 column 6"},
        {"{\"x\"", "EOF while parsing an object at line 1 column 4"},
        {"{\"x\":[1 2],\"features\":[]}", "expected `,` or `]` at line 1 column 9"},
        {"{\"x\":1 \"features\":[]}", "expected `,` or `}` at line 1 column 8"},
        {"{\"x\":\"a\\qb\"}", "invalid escape at line 1 column 9"},
        {"{\"x\":\"\\u00\"}", "invalid escape at line 1 column 11"},
        {"{\"x\":\"\\u12", "EOF while parsing a string at line 1 column 10"},
        {"{\"x\":01}", "invalid number at line 1 column 7"},
        {"{\"x\":-}", "invalid number at line 1 column 7"},
        {"{\"x\":-", "EOF while parsing a value at line 1 column 6"},
        {"{\"x\":1.}", "invalid number at line 1 column 8"},
        {"{\"x\":1e+}", "invalid number at line 1 column 9"},
        {"{\"x\":1e", "EOF while parsing a value at line 1 column 7"},
        {"{\"x\":1e400}", "number out of range at line 1 column 10"},
        {"{\"x\":-1e400}", "number out of range at line 1 column 11"},
        {"{\"x\":\"\\uDC00\"}", "lone leading surrogate in hex escape at line 1 column 12"},
        {"{\"x\":\"\\uD800\\u0041\"}", "lone leading surrogate in hex escape at line 1 column 18"},
        {"{\"x\":\"\\uD800x\"}", "unexpected end of hex escape at line 1 column 13"},
        {"{\"x\":\"\\uD800\\n\"}", "unexpected end of hex escape at line 1 column 14"},
        {"{\"x\":\"a\x01\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 8"},
        {"{\"x\":\"\xff\"}", "invalid unicode code point at line 1 column 7"},
        {"{\"x\":\"\xed\xa0\x80\"}", "invalid unicode code point at line 1 column 7"},
        {"{\"x\":[1,]}", "trailing comma at line 1 column 9"},
        {"{\"x\":1,}", "trailing comma at line 1 column 8"},
        {"{\"features\":[]} x", "trailing characters at line 1 column 17"},
        {"{\"features\":[]}{}", "trailing characters at line 1 column 16"},
        {"{\"x\":nul}", "expected ident at line 1 column 9"},
        {"{\"x\":tru", "EOF while parsing a value at line 1 column 8"},
        {"{\"x\":}", "expected value at line 1 column 6"},
        {"{\"x\":+1}", "expected value at line 1 column 6"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"{\"x\":1,2:3}", "key must be a string at line 1 column 8"},
        {"{\n  \"features\": [\n    1\n  ]\n}",
         "invalid type: integer `1`, expected struct Feature at line 3 column 5"},
        {"{\n  \"meshes\": []\n}", "missing field `features` at line 3 column 1"},
        {"\n\n", "EOF while parsing a value at line 3 column 0"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.text;
}

// Space, tab, CR and LF are accepted before and after the value and between its tokens.
TEST(model_json_reader, BlanksAroundTheValueAreAccepted) {
    EXPECT_TRUE(read_document(" \t\r\n{ \"features\" : [ ] } \n\t\r "));
    // The skipped array holds each value form: exponents in either case, negative zero, a
    // surrogate pair written as two escapes and an escaped slash, so none of them stops the
    // reading.
    EXPECT_TRUE(
        read_document("{\"features\":[],\"x\":[1,-2.5e-3,0,-0,1E+2,\"\\u00e9\\ud83d\\ude00\\/\",true,false,null,{}]}"));
}

// 127 levels are read, the 128th is refused at its opening bracket, wherever the value stands:
// skipped under an unknown key, kept for a feature's kind, or read as a record.
TEST(model_json_reader, RecursionLimitIsTheHundredTwentyEighthLevel) {
    // Opens levels brackets and closes as many, so only depth, never balance, is in question.
    auto nested = [](const std::string& prefix, int levels, const std::string& suffix) {
        return prefix + std::string(levels, '[') + std::string(levels, ']') + suffix;
    };
    struct Place {
        std::string prefix;
        std::string suffix;
        int outer_levels;  // levels open where the nested arrays start
    };
    // The spots: under an unknown top-level key, under an unknown key of a ucs feature, as the
    // refs field of a workAxis feature, and under an unknown key of a mesh.
    const Place places[] = {
        {"{\"x\":", ",\"features\":[]}", 1},
        {"{\"features\":[{\"id\":\"a\",\"type\":\"ucs\",\"junk\":", "}]}", 3},
        {"{\"features\":[{\"id\":\"a\",\"type\":\"workAxis\",\"refs\":", "}]}", 3},
        {"{\"features\":[],\"meshes\":[{\"id\":\"m\",\"indices\":[],\"positions\":[],\"u\":", "}]}", 3},
    };
    for (const Place& p : places) {
        // The levels already open count toward the 127, so under "{\"x\":" one object is open and
        // 126 nested arrays are the most allowed.
        const int allowed = 127 - p.outer_levels;
        auto ok = read_document(nested(p.prefix, allowed, p.suffix));
        // the deepest allowed nesting is syntax; whatever the record then says of it is no depth error
        if (!ok) {
            // Only a depth message is ruled out; the record may still refuse the value for what it
            // is.
            EXPECT_EQ(ok.error().find("recursion"), std::string::npos) << ok.error();
        }
        const std::string too_deep = nested(p.prefix, allowed + 1, p.suffix);
        // The refusal stands at the bracket that opens level 128: with "{\"x\":" that is 5
        // characters of prefix, 126 allowed brackets and one more, column 132, as the unbalanced
        // case below also shows.
        const std::size_t column = p.prefix.size() + static_cast<std::size_t>(allowed) + 1;
        EXPECT_EQ(error_of(too_deep), "recursion limit exceeded at line 1 column " + std::to_string(column))
            << p.prefix;
    }
    // A deep text of unbalanced brackets stops at the limit, not at the end.
    EXPECT_EQ(error_of("{\"x\":" + std::string(100000, '[')), "recursion limit exceeded at line 1 column 132");
}

// The cases show integral values keeping ".0" and the switch to exponent form above 1e15 and below
// 1e-5, while 0.1 + 0.2 keeps every digit needed to tell it apart.
TEST(model_json_reader, FloatsAreWrittenWithTheirShortestDigits) {
    const std::pair<double, const char*> cases[] = {
        {1.5, "1.5"},
        {3.0, "3.0"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e16"},
        {1.5e16, "1.5e16"},
        {123456.789, "123456.789"},
        {0.0001, "0.0001"},
        {1e-5, "0.00001"},
        {1e-6, "1e-6"},
        {-2.5e-7, "-2.5e-7"},
        {18446744073709551616.0, "1.8446744073709552e19"},
        {0.1 + 0.2, "0.30000000000000004"},
        {5e-324, "5e-324"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(json::float_text(value), text);
}

TEST(model_json_reader, FoundValuesAreDescribedForMessages) {
    using json::Number;
    // Only u is set, so u keeps Number's default form, which describe_number writes as an integer.
    Number u;
    u.u = 7;
    Number neg;
    // A negative integer carries its value in i and a float in f; each form is read from its own
    // member.
    neg.form = Number::Form::Negative;
    neg.i = -1;
    Number f;
    f.form = Number::Form::Float;
    f.f = 1.5;
    EXPECT_EQ(json::describe_number(u), "integer `7`");
    EXPECT_EQ(json::describe_number(neg), "integer `-1`");
    EXPECT_EQ(json::describe_number(f), "floating point `1.5`");
    EXPECT_EQ(json::describe_string("a\"b\\c\n\t\r"), "string \"a\\\"b\\\\c\\n\\t\\r\"");
    EXPECT_EQ(json::describe_string(std::string("\0\x01\x7f", 3)), "string \"\\0\\u{1}\\u{7f}\"");
    // The C1 control U+0085 is escaped while é, also two UTF-8 bytes, is kept as written.
    EXPECT_EQ(json::describe_string("\xc2\x85\xc3\xa9"), "string \"\\u{85}\xc3\xa9\"");
}

// What each found value looks like in an "invalid type" message, through one field that wants a
// 32-bit index (of a mesh): a scalar is placed at its end, an array or object at its start.
TEST(model_json_reader, InvalidTypeNamesWhatWasFound) {
    struct Case {
        std::string value;
        std::string message;
    };
    // Each value is the sole element of a mesh's indices. "-0", "1e2" and a number past the 64-bit
    // range count as floating point, while -1 and 4294967296 are integers out of u32's range,
    // reported as an invalid value rather than an invalid type.
    const Case cases[] = {
        {"null", "invalid type: null, expected u32"},
        {"true", "invalid type: boolean `true`, expected u32"},
        {"false", "invalid type: boolean `false`, expected u32"},
        {"1.5", "invalid type: floating point `1.5`, expected u32"},
        {"-0", "invalid type: floating point `-0.0`, expected u32"},
        {"1e2", "invalid type: floating point `100.0`, expected u32"},
        {"18446744073709551616", "invalid type: floating point `1.8446744073709552e19`, expected u32"},
        {"-1", "invalid value: integer `-1`, expected u32"},
        {"4294967296", "invalid value: integer `4294967296`, expected u32"},
        {"\"q\\\"\"", "invalid type: string \"q\\\"\", expected u32"},
        {"[1]", "invalid type: sequence, expected u32"},
        {"{}", "invalid type: map, expected u32"},
    };
    // The head is 61 characters long and ends at the opening bracket of indices.
    const std::string head = "{\"features\":[],\"meshes\":[{\"id\":\"m\",\"positions\":[],\"indices\":[";
    for (const Case& c : cases) {
        const bool container = c.value[0] == '[' || c.value[0] == '{';
        // A scalar's column is the head plus the value's length, -1 giving 61 + 2 = 63, while a
        // container is placed at 61, the head's length.
        const std::size_t column = head.size() + (container ? 0 : c.value.size());
        EXPECT_EQ(error_of(head + c.value + "]}]}"), c.message + " at line 1 column " + std::to_string(column))
            << c.value;
    }
}

}  // namespace
}  // namespace model
