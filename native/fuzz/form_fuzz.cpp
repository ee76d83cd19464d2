// Fuzz target over the cage-to-body road: the input bytes are decoded into one cage (points on a
// small grid or raw float bits, so NaN, infinities, huge and denormal values come in; faces of one
// to seven indices, inside, at or past the vertex count, repeated; creases between any two
// indices; now and then a closed box or a torus among them, nudged) and handed to form::to_brep. A
// crash, a hang, a leak, an escaping exception or a failure without a text is a finding.
//
// Each input ends with the form registry emptied. The registry keeps the surfaces of earlier
// rebuilds alive on purpose, so an input that builds surfaces allocates more than it frees, and
// libFuzzer then runs the leak check while those surfaces are held. OpenCASCADE's arrays keep only
// a pointer to their element 0, which lies before the allocation when they count from 1, so the
// check finds nothing pointing at the knot and pole arrays of the held surfaces and reports them
// all as lost. Emptied after every input, the registry frees them, and what the check still finds
// was really lost by that input.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "form/to_brep.h"
#include "form_registry.h"

namespace {

class Decoder {
public:
    Decoder(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    float raw_float() {
        unsigned char b[4] = {0, 0, 0, 0};
        const std::size_t n = at_ < size_ ? std::min<std::size_t>(4, size_ - at_) : 0;
        if (n) std::memcpy(b, data_ + at_, n);
        at_ += n;
        float f;
        std::memcpy(&f, b, sizeof f);
        return f;
    }
    // Mostly small grid values, so that faces meet and close; one in eight is any float at all.
    double coordinate() {
        const std::uint8_t b = byte();
        if ((b & 7) == 7) return raw_float();
        return static_cast<double>(static_cast<int>(b >> 3) - 16) * 2.5;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct Cage {
    std::vector<form::P3> verts;
    std::vector<std::vector<std::size_t>> faces;
    std::vector<std::array<std::size_t, 2>> creases;
};

// A closed box of 1 x 1 x n quads along z, or a torus of a x b quads.
Cage seed_cage(Decoder& in) {
    Cage c;
    const std::uint8_t pick = in.byte();
    if (pick % 3 == 0) {
        const int a = 3 + pick / 3 % 4, b = 3 + pick / 12 % 3;
        for (int i = 0; i < a; ++i)
            for (int j = 0; j < b; ++j) {
                const double s = 6.283185307179586 * i / a, t = 6.283185307179586 * j / b;
                c.verts.push_back(
                    {(20 + 5 * std::cos(t)) * std::cos(s), (20 + 5 * std::cos(t)) * std::sin(s), 5 * std::sin(t)});
            }
        const auto at = [&](int i, int j) { return static_cast<std::size_t>((i % a) * b + j % b); };
        for (int i = 0; i < a; ++i)
            for (int j = 0; j < b; ++j) c.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    } else if (pick % 3 == 1) {
        const std::size_t n = 1 + pick / 3 % 3;
        for (std::size_t k = 0; k <= n; ++k)
            for (int i = 0; i < 4; ++i)
                c.verts.push_back({i == 1 || i == 2 ? 10.0 : 0.0, i >= 2 ? 10.0 : 0.0, 10.0 * static_cast<double>(k)});
        for (std::size_t k = 0; k < n; ++k)
            for (std::size_t i = 0; i < 4; ++i)
                c.faces.push_back({4 * k + i, 4 * k + (i + 1) % 4, 4 * k + 4 + (i + 1) % 4, 4 * k + 4 + i});
        c.faces.push_back({3, 2, 1, 0});
        c.faces.push_back({4 * n, 4 * n + 1, 4 * n + 2, 4 * n + 3});
    }
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Decoder in(data, size);
    Cage c = seed_cage(in);
    // Nudge some of the seed's points, then add points of the input's own.
    for (auto& p : c.verts)
        if (in.byte() & 1) p[in.byte() % 3] += in.coordinate() / 10;
    const std::size_t own = in.byte() % 12;
    for (std::size_t i = 0; i < own; ++i) c.verts.push_back({in.coordinate(), in.coordinate(), in.coordinate()});
    const std::size_t n = c.verts.size();
    // Indices mostly inside, sometimes at or past the count.
    const auto index = [&]() -> std::size_t {
        const std::uint8_t b = in.byte();
        if (b == 255) return n + in.byte();
        return n ? b % (n + (b & 0x80 ? 1 : 0)) : b;
    };
    const std::size_t extra = in.byte() % 10;
    for (std::size_t f = 0; f < extra && !in.done(); ++f) {
        std::vector<std::size_t> face(1 + in.byte() % 7);
        for (auto& v : face) v = index();
        c.faces.push_back(face);
    }
    const std::size_t creases = in.byte() % 8;
    for (std::size_t k = 0; k < creases; ++k) c.creases.push_back({index(), index()});

    {
        const auto made = form::to_brep(c.verts, c.faces, c.creases);
        if (!made && made.error().empty()) std::abort();
    }
    kernel::form_registry().clear();
    return 0;
}
