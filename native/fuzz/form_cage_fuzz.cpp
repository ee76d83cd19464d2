// Fuzz target over the cage-to-body road: the input bytes are decoded into one stored form cage
// (coordinates on a small grid or raw float bits, so NaN, infinities and huge values come in;
// faces of three to six indices inside, at or far past the vertex count, with repeats; creases
// that are no edge, or name missing vertices; now and then a closed cube among them), which goes
// through the cleaning, the topology, the refinement and the grids, then to the kernel. A crash,
// a hang, an escaping exception, a refusal without a text, or a body from a cage with a face on a
// missing vertex or a non-finite corner is a finding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "form/to_brep.h"

namespace {

// Reads the input front to back, a byte or a 4-byte word at a time through memcpy; past the end
// every read is zero.
class Decoder {
public:
    Decoder(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word() {
        unsigned char b[4] = {0, 0, 0, 0};
        const std::size_t n = at_ < size_ ? std::min<std::size_t>(4, size_ - at_) : 0;
        if (n) std::memcpy(b, data_ + at_, n);
        at_ += n;
        return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    }
    float raw_float() {
        const std::uint32_t bits = word();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Finite by its exponent bits: no floating-point comparison, which g++'s comparison tracing would
// hand to hooks clang's libFuzzer runtime does not have.
bool finite(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return ((bits >> 52) & 0x7ff) != 0x7ff;
}

struct Stored {
    std::vector<form::P3> verts;
    std::vector<std::vector<std::size_t>> faces;
    std::vector<std::array<std::size_t, 2>> creases;
    // a face names a missing vertex, or a used corner is not finite: no body may come of it
    bool corrupt = false;
};

// A 10 mm cube wound outward, its indices after the vertices so far.
void add_cube(Stored& s) {
    const std::size_t base = s.verts.size();
    for (int i = 0; i < 8; ++i) s.verts.push_back({i & 1 ? 10.0 : 0.0, i & 2 ? 10.0 : 0.0, i & 4 ? 10.0 : 0.0});
    const std::size_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) s.faces.push_back({base + q[0], base + q[1], base + q[2], base + q[3]});
}

Stored decode(Decoder& in) {
    Stored s;
    const std::uint8_t flags = in.byte();
    if (flags & 1) add_cube(s);
    const std::size_t vertices = in.byte() % 12;
    for (std::size_t i = 0; i < vertices; ++i) {
        form::P3 p{};
        for (double& x : p) {
            const std::uint8_t c = in.byte();
            x = c < 248 ? static_cast<double>(c % 7) * 5.0 - 15.0 : static_cast<double>(in.raw_float());
        }
        s.verts.push_back(p);
    }
    const std::size_t n = s.verts.size();
    const std::size_t faces = in.byte() % 16;
    for (std::size_t f = 0; f < faces; ++f) {
        std::vector<std::size_t> face(3 + in.byte() % 4);
        for (auto& v : face) {
            const std::uint8_t c = in.byte();
            v = c < 252 ? c % (n + 1) : in.word();
        }
        s.faces.push_back(std::move(face));
    }
    const std::size_t creases = in.byte() % 6;
    for (std::size_t c = 0; c < creases; ++c) s.creases.push_back({in.byte() % (n + 2), in.byte() % (n + 2)});
    for (const auto& face : s.faces)
        for (std::size_t v : face) {
            if (v >= n) s.corrupt = true;
            else if (!finite(s.verts[v][0]) || !finite(s.verts[v][1]) || !finite(s.verts[v][2])) s.corrupt = true;
        }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Decoder in(data, size);
    const Stored s = decode(in);
    const auto grids = form::cage_grids(s.verts, s.faces, s.creases);
    if (!grids && grids.error().empty()) std::abort();
    const auto body = form::to_brep(s.verts, s.faces, s.creases);
    if (!body && body.error().empty()) std::abort();
    if (body && s.corrupt) std::abort();
    // the kernel's road starts from the same grids: no body where the grids were refused
    if (body && !grids) std::abort();
    return 0;
}
