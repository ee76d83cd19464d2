// Drawing views over the kernel: the hidden-line projection of a shape, copied out of the kernel's
// buffer and decoded, and the cut face of a section view.
#include "bridge/hlr.h"

#include <cstring>

#include "bridge/error.h"
#include "plovex_occt.h"

namespace occt {

namespace {

constexpr std::string_view kMalformed = "malformed hidden-line buffer";
constexpr std::uint32_t kLastKernelKind = 3;

// Reads little-endian 4-byte fields, never past the end.
class Cursor {
public:
    explicit Cursor(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    bool u32(std::uint32_t& out) {
        if (left() < 4) return false;
        out = 0;
        for (int b = 0; b < 4; ++b) out |= std::uint32_t{bytes_[at_ + b]} << (8 * b);
        at_ += 4;
        return true;
    }
    bool f32(float& out) {
        std::uint32_t bits;
        if (!u32(bits)) return false;
        std::memcpy(&out, &bits, 4);
        return true;
    }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
};

}  // namespace

Expected<std::vector<ViewPolyline>> decode_hlr(std::span<const unsigned char> bytes) {
    const auto malformed = [] { return std::unexpected(std::string(kMalformed)); };
    Cursor in(bytes);
    std::uint32_t count = 0;
    if (!in.u32(count)) return malformed();
    // Every polyline takes at least 24 bytes; a count beyond that cannot be met.
    if (count > in.left() / 24) return malformed();
    std::vector<ViewPolyline> lines(count);
    for (ViewPolyline& line : lines) {
        std::uint32_t n = 0;
        if (!in.u32(line.kind) || line.kind > kLastKernelKind || !in.u32(n) || n < 2 || n > in.left() / 8)
            return malformed();
        line.points.resize(n);
        for (auto& p : line.points) {
            if (!in.f32(p[0]) || !in.f32(p[1])) return malformed();
        }
    }
    if (in.left() != 0) return malformed();
    return lines;
}

Expected<std::vector<ViewPolyline>> Shape::hlr(const Vec3& dir, const Vec3& x, double deflection) const {
    const double d[3] = {dir.x, dir.y, dir.z}, xd[3] = {x.x, x.y, x.z};
    unsigned char* buffer = nullptr;
    size_t length = 0;
    if (!px_hlr(id_, d, xd, &buffer, &length, deflection)) return std::unexpected(last_error());
    const std::vector<unsigned char> bytes(buffer, buffer + length);
    px_buffer_free(buffer);
    return decode_hlr(bytes);
}

Result Shape::section_face(const Vec3& origin, const Vec3& normal) const {
    const double o[3] = {origin.x, origin.y, origin.z}, n[3] = {normal.x, normal.y, normal.z};
    return wrap(px_section_face(id_, o, n));
}

}  // namespace occt
