// The bridge's reader of the hidden-line buffer: a sound buffer read field by field, every way a
// buffer can disagree with its length refused, and Shape::hlr on a real cylinder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bridge/hlr.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the value little-endian, low byte first, whatever the host's byte order.
void u32(Bytes& out, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<unsigned char>(v >> (8 * b)));
}
// Copies the float's bits through memcpy and writes them as a little-endian 32-bit word.
void f32(Bytes& out, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    u32(out, bits);
}
// count, then per polyline kind, n and the points as given.
Bytes buffer(std::uint32_t count, const std::vector<std::pair<std::uint32_t, std::vector<float>>>& lines,
             std::uint32_t n_override = 0) {
    Bytes out;
    u32(out, count);
    for (const auto& [kind, xy] : lines) {
        u32(out, kind);
        // A non-zero n_override replaces every polyline's point count while the written points
        // stay as given; 0 keeps the real count, which is the number of floats divided by 2.
        u32(out, n_override ? n_override : static_cast<std::uint32_t>(xy.size() / 2));
        for (float v : xy) f32(out, v);
    }
    return out;
}

}  // namespace

TEST(drawingDecode, SoundBufferIsReadFieldByField) {
    // Kind 0 with 4 floats gives n = 2 and kind 3 with 6 floats gives n = 3, 8 + 16 + 8 + 24 = 56
    // bytes after the count.
    const Bytes bytes = buffer(2, {{0, {1, 2, 3, 4}}, {3, {-1.5f, 0, 0, 0, 7, 8}}});
    const auto lines = occt::decode_hlr(bytes);
    ASSERT_TRUE(lines) << lines.error();
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0].kind, 0u);
    EXPECT_EQ((*lines)[0].points, (std::vector<std::array<float, 2>>{{1, 2}, {3, 4}}));
    EXPECT_EQ((*lines)[1].kind, 3u);
    ASSERT_EQ((*lines)[1].points.size(), 3u);
    EXPECT_EQ((*lines)[1].points[0][0], -1.5f);
    EXPECT_EQ((*lines)[1].points[2][1], 8.0f);

    // A count of 0 with nothing after it decodes to an empty list, not to a failure.
    const auto none = occt::decode_hlr(buffer(0, {}));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(drawingDecode, BuffersThatDisagreeWithTheirLengthAreRefused) {
    // 28 bytes: the count, then kind, n and two points of 8 bytes each.
    const Bytes sound = buffer(1, {{1, {1, 2, 3, 4}}});
    struct Row {
        const char* name;
        Bytes bytes;
    };
    // In "huge n", 0x20000000 points of 8 bytes make 2^32 bytes, which wraps to 0 in 32 bits.
    // Fewer than two points, a kind of 4 and a trailing byte are refused as well.
    const Row rows[] = {
        {"empty", {}},
        {"count cut short", {1, 0}},
        {"count beyond the bytes", buffer(3, {{1, {1, 2, 3, 4}}})},
        {"huge count", buffer(0xFFFFFFFF, {{1, {1, 2, 3, 4}}})},
        {"points cut short", Bytes(sound.begin(), sound.end() - 1)},
        {"n beyond the bytes", buffer(1, {{1, {1, 2, 3, 4}}}, 3)},
        {"huge n", buffer(1, {{1, {1, 2, 3, 4}}}, 0x20000000)},
        {"one point", buffer(1, {{1, {1, 2}}})},
        {"no points", buffer(1, {{1, {}}})},
        {"kind of the service only", buffer(1, {{4, {1, 2, 3, 4}}})},
        {"bytes after the last polyline",
         [&] {
             Bytes b = sound;
             b.push_back(0);
             return b;
         }()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto lines = occt::decode_hlr(row.bytes);
        ASSERT_FALSE(lines);
        EXPECT_EQ(lines.error(), "malformed hidden-line buffer");
    }
}

// A cylinder of radius 5 and height 20 seen along +x with x along +y: kind 2 holds its two
// outlines, each a single segment at |x| = 5 running the full height of 20.
TEST(drawingDecode, CylinderThroughTheBridge) {
    const auto cylinder = occt::cylinder({0, 0, 0}, {0, 0, 1}, 5, 20);
    ASSERT_TRUE(cylinder) << cylinder.error();
    const auto side = cylinder->hlr({1, 0, 0}, {0, 1, 0}, 0.01);
    ASSERT_TRUE(side) << side.error();
    int outlines = 0;
    for (const auto& line : *side) {
        if (line.kind != 2) continue;
        ++outlines;
        ASSERT_EQ(line.points.size(), 2u);
        EXPECT_NEAR(std::abs(line.points[0][0]), 5, 1e-5);
        EXPECT_NEAR(std::abs(line.points[0][1] - line.points[1][1]), 20, 1e-5);
    }
    EXPECT_EQ(outlines, 2);

    // An x axis parallel to the view direction has no cross product, so the kernel's text is
    // passed up unchanged; a default Shape fails too.
    const auto parallel = cylinder->hlr({0, 0, 1}, {0, 0, -2}, 0.01);
    ASSERT_FALSE(parallel);
    EXPECT_EQ(parallel.error(), "gp_Dir::Cross() - result vector has zero norm");
    EXPECT_FALSE(occt::Shape().hlr({0, 0, 1}, {1, 0, 0}, 0.01));

    // A cut at half height across the axis gives a disc of radius 5, area 25π ≈ 78.54.
    const auto face = cylinder->section_face({0, 0, 10}, {0, 0, 1});
    ASSERT_TRUE(face) << face.error();
    const auto mass = face->mass_props();
    ASSERT_TRUE(mass);
    EXPECT_NEAR(mass->area, 25 * std::acos(-1.0), 1e-3);
}
