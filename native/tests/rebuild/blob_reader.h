// Reads the rebuild reply and its mesh blobs back, for the tests of the packer.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// On the wire a face is one u32 type followed by ten floats, 44 bytes in the order read_mesh fills
// these fields.
struct FaceRec {
    std::uint32_t type = 0;
    std::array<float, 3> center{}, dir{};
    float radius = 0;
    std::array<float, 3> axis_pt{};
};

struct MeshRec {
    std::vector<float> positions, normals;
    std::vector<std::uint32_t> indices, tri_face;
    std::vector<FaceRec> faces;
    std::vector<std::vector<float>> edges;
};

struct ReplyRec {
    std::string json;
    std::size_t padding = 0;
    std::vector<std::uint32_t> lengths;
    // The reply is a u32 JSON length, then the JSON, then spaces padding to a multiple of 4, then
    // a u32 mesh count, then a u32 byte length and a blob for each mesh.
    std::vector<MeshRec> meshes;  // an empty record where the length is 0
};

// Reads native-endian 4-byte values with memcpy, each read advancing at_ by 4; it does not check
// that the bytes remain.
class Cursor {
public:
    Cursor(std::string_view bytes, std::size_t at) : b_(bytes), at_(at) {}
    std::uint32_t u32() {
        std::uint32_t v;
        std::memcpy(&v, b_.data() + at_, 4);
        at_ += 4;
        return v;
    }
    float f32() {
        float v;
        std::memcpy(&v, b_.data() + at_, 4);
        at_ += 4;
        return v;
    }
    std::vector<float> floats(std::size_t n) {
        std::vector<float> v(n);
        for (auto& x : v) x = f32();
        return v;
    }
    std::vector<std::uint32_t> words(std::size_t n) {
        std::vector<std::uint32_t> v(n);
        for (auto& x : v) x = u32();
        return v;
    }
    std::size_t at() const { return at_; }

private:
    std::string_view b_;
    std::size_t at_;
};

inline MeshRec read_mesh(std::string_view bytes, std::size_t at) {
    Cursor c(bytes, at);
    MeshRec m;
    // A blob that does not begin with the expected tag word throws instead of being parsed.
    if (c.u32() != 0x314D5850) throw std::runtime_error("bad mesh blob");
    const std::uint32_t nv = c.u32();
    // Each vertex has three floats; for example, nv = 4 yields 12 position floats and 12 normal
    // floats.
    m.positions = c.floats(3 * nv);
    m.normals = c.floats(3 * nv);
    const std::uint32_t nt = c.u32();
    m.indices = c.words(3 * nt);
    // One face index per triangle, following the 3 × nt vertex indices.
    m.tri_face = c.words(nt);
    const std::uint32_t nf = c.u32();
    for (std::uint32_t i = 0; i < nf; ++i) {
        FaceRec f;
        f.type = c.u32();
        for (auto& v : f.center) v = c.f32();
        for (auto& v : f.dir) v = c.f32();
        f.radius = c.f32();
        for (auto& v : f.axis_pt) v = c.f32();
        m.faces.push_back(f);
    }
    const std::uint32_t ne = c.u32();
    // Each edge is a u32 point count followed by that many xyz triples.
    for (std::uint32_t i = 0; i < ne; ++i) m.edges.push_back(c.floats(3 * c.u32()));
    return m;
}

inline ReplyRec read_reply(std::string_view bytes) {
    ReplyRec r;
    Cursor c(bytes, 0);
    const std::uint32_t len = c.u32();
    r.json = std::string(bytes.substr(4, len));
    std::size_t at = 4 + len;
    // Example: len = 5 ends the JSON at byte 9, so three blanks bring at to 12.
    while (at % 4) {
        if (bytes[at] != ' ') throw std::runtime_error("padding is not blank");
        ++at, ++r.padding;
    }
    Cursor body(bytes, at);
    const std::uint32_t count = body.u32();
    at += 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t b = Cursor(bytes, at).u32();
        at += 4;
        r.lengths.push_back(b);
        r.meshes.push_back(b ? read_mesh(bytes, at) : MeshRec{});
        // Advances by the declared length, not by what read_mesh consumed.
        at += b;
    }
    // The last mesh must end exactly at the end of the bytes.
    if (at != bytes.size()) throw std::runtime_error("bytes after the last mesh");
    return r;
}

}  // namespace rt
