// The flat pattern of the sheet model (see sheet.h). Every plate and bend already knows its place
// in the flat, so unfolding needs no search: pieces are packed side by side, the flat faces of each
// piece are united (the union merges coplanar faces, so the seams between plates and bend strips
// vanish), and the cut contour is read back through the drawings' hidden-line projection.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "bridge/hlr.h"
#include "sheet/messages.h"
#include "sheet/sheet.h"

namespace sheet {

namespace {

constexpr double kGap = 40;           // between packed pieces and rows
constexpr double kRowSpread = 1.6;    // row width over the side of a square of the pieces' area
constexpr double kNoStrip = 1e-9;     // a bend zone of less area (a 0° bend) adds no strip
constexpr double kDeflection = 0.01;  // of the projection of curved cut-outs
constexpr std::uint32_t kHiddenLine = 3;

struct Box2 {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -std::numeric_limits<double>::infinity(), y1 = x1;
    void add(const Vec2& p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    double w() const { return x1 >= x0 ? x1 - x0 : 0; }
    double h() const { return y1 >= y0 ? y1 - y0 : 0; }
};

Vec2 add(const Vec2& a, const Vec2& b) { return {a.x + b.x, a.y + b.y}; }

// The plate's rigid motion into the flat pattern, moved by its piece's offset.
PlaneMap flat_map(const Plate& p, const Vec2& offset) { return {add(p.flat_origin, offset), p.flat_x, p.flat_y}; }

std::vector<occt::Seg> closed_lines(std::span<const Vec2> poly) {
    std::vector<occt::Seg> out;
    out.reserve(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i)
        out.push_back({occt::Seg::Line{poly[i], poly[(i + 1) % poly.size()]}});
    return out;
}

}  // namespace

std::vector<Vec2> Sheet::piece_offsets() const {
    std::vector<Vec2> offsets(next_piece);
    if (next_piece < 2) return offsets;
    std::vector<Box2> boxes(next_piece);
    for (const Plate& p : plates) {
        const PlaneMap map = flat_map(p, {});
        for (const Vec2& q : p.outline) boxes[p.piece].add(map(q));
    }
    for (const Bend& b : bends)
        for (const Vec2& q : b.zone) boxes[b.piece].add(q);
    for (const Loft& l : lofts)
        for (const Vec2& q : l.outline) boxes[l.piece].add(q);

    double widest = 0, area = 0;
    for (const Box2& b : boxes) {
        widest = std::max(widest, b.w());
        area += (b.w() + kGap) * (b.h() + kGap);
    }
    const double row_width = std::max(widest, kRowSpread * std::sqrt(area));
    std::vector<unsigned> order(next_piece);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return boxes[a].h() > boxes[b].h(); });

    double x = 0, top = 0, row_height = 0;
    for (const unsigned piece : order) {
        const Box2& b = boxes[piece];
        const double w = b.w(), h = b.h();
        if (x > 0 && x + w > row_width) {
            x = 0;
            top -= row_height + kGap;
            row_height = 0;
        }
        // an empty box (a piece without outline) is placed as a point at its corner
        const double min_x = b.x1 >= b.x0 ? b.x0 : 0, min_y = b.y1 >= b.y0 ? b.y0 : 0;
        offsets[piece] = {x - min_x, top - h - min_y};
        row_height = std::max(row_height, h);
        x += w + kGap;
    }
    return offsets;
}

std::expected<model::FlatPattern, std::string> Sheet::flat() const {
    const std::vector<Vec2> offsets = piece_offsets();
    const occt::Plane ground{};  // z = 0, x along X
    std::vector<occt::Shape> pieces;
    for (unsigned piece = 0; piece < next_piece; ++piece) {
        const Vec2 off = offsets[piece];
        std::optional<occt::Shape> shape;
        auto unite = [&](std::span<const std::vector<occt::Seg>> loops) -> Outcome {
            auto face = occt::face_from_loops(ground, loops);
            if (!face) return std::unexpected(face.error());
            if (!shape) {
                shape = std::move(*face);
                return {};
            }
            auto fused = shape->fuse(*face);
            if (!fused) return std::unexpected(fused.error());
            shape = std::move(*fused);
            return {};
        };
        for (const Plate& p : plates) {
            if (p.piece != piece) continue;
            const PlaneMap map = flat_map(p, off);
            std::vector<Vec2> outline;
            for (const Vec2& q : p.outline) outline.push_back(map(q));
            std::vector<std::vector<occt::Seg>> loops{closed_lines(outline)};
            for (const auto& hole : p.holes) loops.push_back(map.loop(hole));
            if (auto ok = unite(loops); !ok) return std::unexpected(ok.error());
        }
        for (const Loft& l : lofts) {
            if (l.piece != piece) continue;
            std::vector<Vec2> outline;
            for (const Vec2& q : l.outline) outline.push_back(add(q, off));
            const std::vector<std::vector<occt::Seg>> loops{closed_lines(outline)};
            if (auto ok = unite(loops); !ok) return std::unexpected(ok.error());
        }
        for (const Bend& b : bends) {
            if (b.piece != piece) continue;
            std::vector<Vec2> zone;
            for (const Vec2& q : b.zone) zone.push_back(add(q, off));
            if (std::abs(signed_area2(zone)) / 2 < kNoStrip) continue;
            const std::vector<std::vector<occt::Seg>> loops{closed_lines(zone)};
            if (auto ok = unite(loops); !ok) return std::unexpected(ok.error());
        }
        if (shape) pieces.push_back(std::move(*shape));
    }
    if (pieces.empty()) return std::unexpected(std::string(msg::kEmptySheet));
    occt::Shape whole;
    if (pieces.size() == 1) {
        whole = std::move(pieces.front());
    } else {
        auto all = occt::compound(pieces);
        if (!all) return std::unexpected(all.error());
        whole = std::move(*all);
    }
    auto lines = whole.hlr({0, 0, 1}, {1, 0, 0}, kDeflection);
    if (!lines) return std::unexpected(lines.error());

    model::FlatPattern out;
    for (auto& line : *lines)
        if (line.kind != kHiddenLine) out.outline.push_back(std::move(line.points));
    for (const Bend& b : bends) {
        const Vec2 off = offsets[b.piece];
        const Vec2 a = add(b.line[0], off), e = add(b.line[1], off);
        out.bends.push_back({.a = {a.x, a.y}, .b = {e.x, e.y}, .angle = b.angle, .radius = b.radius, .up = b.up});
    }
    out.thickness = thickness;
    return out;
}

}  // namespace sheet
