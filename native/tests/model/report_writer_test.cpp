// The rebuild report's JSON text: a golden report compared byte for byte, and the rules one at a
// time (optional keys left out, numbers, texts).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "model/json_writer.h"
#include "model/report_writer.h"

namespace model {
namespace {

// Reads the file in binary mode so line endings compare byte for byte; a file that is missing
// yields an empty string, which the golden test refuses before it compares anything.
std::string golden(const std::string& name) {
    std::ifstream in(std::string(PLOVEX_TEST_DATA) + "/model/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Only the id is set and every other field keeps its default, which the writer shows as "ok":true
// with no optional keys, as the suppressed-only test expects.
FeatureStatus status(const char* id) {
    FeatureStatus s;
    s.id = id;
    return s;
}

// write_report appends to the string it is given, so each call here starts from a fresh one.
std::string text_of(const RebuildReport& report) {
    std::string out;
    write_report(report, out);
    return out;
}

// A sketch that followed its face, a plain feature, a suppressed one, a failed one whose text needs
// escapes; a body whose volume came out not-a-number, a surface body, and a flat pattern.
RebuildReport sample_report() {
    RebuildReport r;
    FeatureStatus sketch = status("sk1");
    sketch.planeOrigin = Vec3{0, 0, 5};
    sketch.attachPoint = Vec3{10, 0, 5};
    // One present record and one empty slot, so the golden text carries both forms of a reference.
    sketch.refs = std::vector<std::optional<RefGeom>>{RefGeom{1, 10, 0, 5, 1, 0, 0, 0, 0, 0, 5, 20, 0, 5},
                                                      std::nullopt};
    r.features.push_back(sketch);
    r.features.push_back(status("ex1"));
    r.features.push_back(status("fi1"));
    FeatureStatus failed = status("ch1");
    failed.ok = false;
    // The quotes, the backslash and the \x01 control byte each need an escape in the written text.
    failed.error = "chamfer failed: \"edge\" \\ not found\x01";
    r.features.push_back(failed);

    // A NaN volume must be written as null; 20.0 / 3 has no short decimal form, so the centre
    // tests shortest round-trip digits.
    r.bodies.push_back({.volume = std::nan(""),
                        .area = 2400.5,
                        .cog = {20, 20.0 / 3, 5},
                        .bbox = {0, 0, 0, 40, 20, 10},
                        .surface = false,
                        .key = "ex1"});
    r.bodies.push_back({.volume = 0,
                        .area = 1e-7,
                        .cog = {0, 0, 0},
                        .bbox = {-1.5, 0, 0, 1.5, 0, 3},
                        .surface = true,
                        .key = "ex1#2"});

    FlatPattern flat;
    // The outline is float, written through the float32 path, so 0.1f must come out as 0.1 rather
    // than the digits of its widened double.
    flat.outline = {{{0.0f, 0.0f}, {0.1f, 0.0f}, {40.0f, 20.5f}}};
    flat.bends.push_back({.a = {0, 10}, .b = {40, 10}, .angle = 90, .radius = 2, .up = true});
    flat.thickness = 2;
    r.flat = flat;
    return r;
}

// Set PLOVEX_UPDATE_GOLDEN=1 (scripts/update-golden) to write the golden report anew.
TEST(model_report, GoldenReportByteForByte) {
    // With the variable set, the golden file is rewritten from sample_report() and the test is
    // skipped, so that run compares nothing.
    if (std::getenv("PLOVEX_UPDATE_GOLDEN")) {
        std::ofstream(std::string(PLOVEX_TEST_DATA) + "/model/report_golden.json", std::ios::binary)
            << text_of(sample_report());
        GTEST_SKIP() << "golden report written";
    }
    const std::string expected = golden("report_golden.json");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(text_of(sample_report()), expected);
}

TEST(model_report, ASuppressedOnlyDocumentWritesOnlyItsStatus) {
    RebuildReport r;
    r.features.push_back(status("a"));
    EXPECT_EQ(text_of(r), R"({"features":[{"id":"a","ok":true}],"bodies":[]})");
    std::string out = "head:";
    // The output already holds "head:", and the report is appended after it, not written over it.
    write_report(RebuildReport{}, out);
    EXPECT_EQ(out, R"(head:{"features":[],"bodies":[]})");
}

TEST(model_report, NumbersAreShortestAndNonFiniteIsNull) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, const char*> doubles[] = {
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {-0.0, "-0"},
        {1e300, "1e+300"},
        {123456789012345680.0, "123456789012345680"},
        {5e-324, "5e-324"},
        {inf, "null"},
        {-inf, "null"},
        {std::nan(""), "null"},
    };
    // Each double gets the fewest digits that read back to the same value: -0.0 keeps its sign,
    // 1e300 uses an exponent, and infinities and NaN become null.
    for (auto [v, text] : doubles) EXPECT_EQ(json::write_number(v), text);

    // 16777217 cannot be held in a float and rounds to 16777216; a float third needs only eight
    // significant digits, 0.33333334.
    const std::pair<float, const char*> floats[] = {
        {0.1f, "0.1"},
        {16777217.0f, "16777216"},
        {1.0f / 3, "0.33333334"},
        {std::numeric_limits<float>::infinity(), "null"},
    };
    for (auto [v, text] : floats) {
        std::string out;
        json::append_float32(out, v);
        EXPECT_EQ(out, text);
    }
    FeatureStatus s = status("w");
    // The infinity inside the reference record becomes null while the other thirteen values stay
    // numbers.
    s.refs = std::vector<std::optional<RefGeom>>{RefGeom{5, inf, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    RebuildReport r;
    r.features.push_back(s);
    EXPECT_EQ(text_of(r),
              R"({"features":[{"id":"w","ok":true,"refs":[[5,null,0,0,0,0,0,0,0,0,0,0,0,0]]}],"bodies":[]})");
}

TEST(model_report, TextsAreAlwaysValidUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {"tab\tnl\ncr\rbs\bff\f", "\"tab\\tnl\\ncr\\rbs\\bff\\f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x1f\x7f", "\"\\u001f\x7f\""},
        {"bad\xff byte", "\"bad\xef\xbf\xbd byte\""},
        {"cut \xe2\x82", "\"cut \xef\xbf\xbd\xef\xbf\xbd\""},
        {"surrogate \xed\xa0\x80", "\"surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
    };
    for (const auto& [text, json] : cases) EXPECT_EQ(json::write_string(text), json);
}

}  // namespace
}  // namespace model
