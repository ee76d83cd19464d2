// The px_ interface as a program outside the kernel uses it, through plovex_occt.h alone: shapes
// made, combined and measured by id, a mesh blob read back field by field and released with
// px_buffer_free, the error text of failing calls, and ids that are released and never reused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "plovex_occt.h"

extern "C" int c_box_id(double side);  // c_header.c

namespace {

// A box from (x, y, z) with sizes (dx, dy, dz): a rectangle on the plane z, extruded.
int box(double x, double y, double z, double dx, double dy, double dz) {
    const double plane[9] = {0, 0, z, 1, 0, 0, 0, 0, 1};
    const double segs[] = {0, 4, x,      y,      x + dx, y,      0, 4, x + dx, y,      x + dx, y + dy,
                           0, 4, x + dx, y + dy, x,      y + dy, 0, 4, x,      y + dy, x,      y};
    const int count = 4;
    const int face = px_face_from_loops(plane, 1, &count, segs);
    EXPECT_NE(face, 0) << px_last_error();
    const int solid = px_prism(face, 0, 0, dz);
    px_free(face);
    EXPECT_NE(solid, 0) << px_last_error();
    return solid;
}

struct Mass {
    double volume, area, cx, cy, cz;
};
Mass mass(int id) {
    double m[5] = {-1, -1, 0, 0, 0};
    EXPECT_EQ(px_mass_props(id, m), 1) << px_last_error();
    return {m[0], m[1], m[2], m[3], m[4]};
}

std::string error() { return px_last_error(); }

// Reads the little-endian fields of a mesh blob in order, and whether it ran past the end.
class Reader {
public:
    Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    std::uint32_t u32() { return take<std::uint32_t>(); }
    float f32() { return take<float>(); }
    bool overran() const { return overran_; }
    std::size_t left() const { return size_ - at_; }

private:
    template <class T>
    T take() {
        T v{};
        if (at_ + sizeof v > size_) {
            overran_ = true;
            return v;
        }
        std::memcpy(&v, data_ + at_, sizeof v);
        at_ += sizeof v;
        return v;
    }
    const unsigned char* data_;
    std::size_t size_, at_ = 0;
    bool overran_ = false;
};

}  // namespace

TEST(occtPublic, BoxesCombineAndMeasure) {
    const int a = box(0, 0, 0, 10, 10, 10), b = box(5, 5, 5, 10, 10, 10);
    const Mass ma = mass(a);
    EXPECT_NEAR(ma.volume, 1000, 1e-9);
    EXPECT_NEAR(ma.area, 600, 1e-9);
    EXPECT_NEAR(ma.cx, 5, 1e-9);
    EXPECT_NEAR(ma.cy, 5, 1e-9);
    EXPECT_NEAR(ma.cz, 5, 1e-9);

    struct Case {
        const char* name;
        int op;
        double volume;
        double box[6];
    };
    const Case cases[] = {
        {"union", 0, 1875, {0, 0, 0, 15, 15, 15}},
        {"cut", 1, 875, {0, 0, 0, 10, 10, 10}},
        {"intersection", 2, 125, {5, 5, 5, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int r = px_boolean(a, b, c.op);
        ASSERT_NE(r, 0) << error();
        EXPECT_NEAR(mass(r).volume, c.volume, 1e-6);
        double bb[6];
        ASSERT_EQ(px_bbox(r, bb), 1) << error();
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(bb[k], c.box[k], 1e-6) << k;
        EXPECT_EQ(px_solid_count(r), 1);
        px_free(r);
    }
    const int far = box(30, 0, 0, 1, 1, 1);
    EXPECT_NEAR(px_distance(a, far), 20, 1e-9);
    const int apart = px_boolean(a, far, 0);
    EXPECT_EQ(px_solid_count(apart), 2);
    // The operands are unchanged by every operation.
    EXPECT_NEAR(mass(a).volume, 1000, 1e-9);
    EXPECT_NEAR(mass(b).volume, 1000, 1e-9);

    // A box made by a C caller measures the same.
    const int from_c = c_box_id(10);
    ASSERT_NE(from_c, 0) << error();
    EXPECT_NEAR(mass(from_c).volume, 1000, 1e-9);
    for (int id : {a, b, far, apart, from_c}) px_free(id);
}

TEST(occtPublic, TessellateWritesTheDocumentedBlobIntoACallerBuffer) {
    const int id = box(0, 0, 0, 4, 2, 1);
    unsigned char* blob = nullptr;
    size_t size = 0;
    ASSERT_EQ(px_tessellate(id, &blob, &size, 0.01, 0.35), 1) << error();
    ASSERT_NE(blob, nullptr);

    Reader r(blob, size);
    EXPECT_EQ(r.u32(), 0x314D5850u);
    const std::uint32_t nv = r.u32();
    std::vector<float> positions(3 * nv), normals(3 * nv);
    for (float& p : positions) p = r.f32();
    for (float& n : normals) n = r.f32();
    const std::uint32_t nt = r.u32();
    std::vector<std::uint32_t> indices(3 * nt), tri_face(nt);
    for (auto& i : indices) i = r.u32();
    for (auto& f : tri_face) f = r.u32();
    const std::uint32_t nf = r.u32();
    std::vector<std::uint32_t> face_types;
    for (std::uint32_t f = 0; f < nf; ++f) {
        face_types.push_back(r.u32());
        for (int k = 0; k < 10; ++k) r.f32();  // centre, direction, radius, axis point
    }
    const std::uint32_t ne = r.u32();
    std::vector<std::uint32_t> edge_points;
    for (std::uint32_t e = 0; e < ne; ++e) {
        edge_points.push_back(r.u32());
        for (std::uint32_t k = 0; k < 3 * edge_points.back(); ++k) r.f32();
    }
    ASSERT_FALSE(r.overran());
    EXPECT_EQ(r.left(), 0u);  // nothing after the last edge

    EXPECT_EQ(nf, 6u);
    EXPECT_EQ(face_types, std::vector<std::uint32_t>(6, 0));  // six planes
    EXPECT_EQ(ne, 12u);
    for (std::uint32_t np : edge_points) EXPECT_GE(np, 2u);
    ASSERT_GE(nt, 12u);
    for (std::uint32_t i : indices) EXPECT_LT(i, nv);
    for (std::uint32_t f : tri_face) EXPECT_LT(f, nf);
    for (std::uint32_t v = 0; v < nv; ++v) {
        const float* p = &positions[3 * v];
        const float* n = &normals[3 * v];
        EXPECT_TRUE(p[0] >= -1e-6f && p[0] <= 4 + 1e-6f && p[1] >= -1e-6f && p[1] <= 2 + 1e-6f && p[2] >= -1e-6f &&
                    p[2] <= 1 + 1e-6f);
        EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1, 1e-5);
    }
    // The triangles' area is the box's.
    double area = 0;
    for (std::uint32_t t = 0; t < nt; ++t) {
        const float* p = &positions[3 * indices[3 * t]];
        const float* q = &positions[3 * indices[3 * t + 1]];
        const float* s = &positions[3 * indices[3 * t + 2]];
        const double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]}, w[3] = {s[0] - p[0], s[1] - p[1], s[2] - p[2]};
        const double c[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        area += std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) / 2;
    }
    EXPECT_NEAR(area, 2 * (8 + 4 + 2), 1e-4);

    px_buffer_free(blob);
    px_buffer_free(nullptr);  // accepted
    px_free(id);
}

TEST(occtPublic, FailuresLeaveTheirOwnTextOnTheirOwnThread) {
    const int a = box(0, 0, 0, 1, 1, 1);
    unsigned char* blob = nullptr;
    const double origin[3] = {0, 0, 0}, zero[3] = {0, 0, 0};
    struct Seen {
        const char* name;
        int result;        // of the failing call
        std::string text;  // read right after it (a braced list is evaluated in order)
        const char* want;
    };
    const Seen seen[] = {
        {"unknown id", px_prism(987654321, 0, 0, 1), error(), "invalid shape handle"},
        // A failure without a message of its own empties the text: the one before never shows.
        {"refusal without a message", px_prism_taper(a, 0, 0, 1, 90), error(), ""},
        {"missing output", px_tessellate(a, &blob, nullptr, 0.1, 0.5), error(), "invalid argument"},
        {"thrown inside", px_halfspace(a, origin, zero), error(), "gp_Dir() - input vector has zero norm"},
        {"refused in our words", px_revolve(a, origin, zero, 1), error(), "revolve axis has zero length"},
        {"negative id", px_copy(-5), error(), "invalid shape handle"},
    };
    for (const Seen& s : seen) {
        EXPECT_EQ(s.result, 0) << s.name;
        EXPECT_EQ(s.text, s.want) << s.name;
    }
    EXPECT_EQ(blob, nullptr);
    EXPECT_EQ(px_solid_count(987654321), -1);
    EXPECT_EQ(error(), "invalid shape handle");

    // Another thread has its own text, empty until something fails there.
    std::string other = "unset";
    std::thread([&] { other = px_last_error(); }).join();
    EXPECT_EQ(other, "");
    EXPECT_EQ(error(), "invalid shape handle");
    px_free(a);
}

TEST(occtPublic, IdsAreReleasedAndNeverHandedOutAgain) {
    const int a = box(0, 0, 0, 2, 2, 2);
    const int copy = px_copy(a);
    ASSERT_NE(copy, 0) << error();
    EXPECT_NE(copy, a);
    EXPECT_NEAR(mass(copy).volume, 8, 1e-9);

    px_free(a);
    px_free(a);  // a second release of the same id is ignored
    px_free(0);
    EXPECT_EQ(px_copy(a), 0);
    EXPECT_EQ(error(), "invalid shape handle");
    double m[5];
    EXPECT_EQ(px_mass_props(a, m), 0);
    // The copy holds the shape on its own.
    EXPECT_NEAR(mass(copy).volume, 8, 1e-9);

    std::vector<int> later;
    for (int i = 0; i < 5; ++i) later.push_back(px_copy(copy));
    for (int id : later) {
        EXPECT_GT(id, copy);  // new ids only; the released one never comes back
        EXPECT_NE(id, a);
        px_free(id);
    }
    px_free(copy);
    EXPECT_EQ(px_copy(copy), 0);
}
