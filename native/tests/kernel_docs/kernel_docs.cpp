// The kernel document builders (see kernel_docs.h).
#include "kernel_docs.h"

#include <charconv>

namespace kdoc {

namespace {

// fields always follows a comma, so every caller passes at least one member: point("p", {1, 2})
// gives {"id":"p","k":"point","a":[1,2]}.
std::string curve(const std::string& id, std::string_view kind, const std::string& fields) {
    return R"({"id":)" + quoted(id) + R"(,"k":)" + quoted(kind) + "," + fields + "}";
}

std::string points(const std::vector<P2>& ps) {
    std::vector<std::string> items;
    items.reserve(ps.size());
    for (const P2& p : ps) items.push_back(p2(p));
    return list(items);
}

}  // namespace

std::string num(double v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
std::string p2(const P2& p) { return "[" + num(p[0]) + "," + num(p[1]) + "]"; }
std::string p3(const P3& p) { return "[" + num(p[0]) + "," + num(p[1]) + "," + num(p[2]) + "]"; }
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A comma goes before an item only once out is non-empty, so empty items leave no trace: join({"",
// "a"}) is "a". No items give an empty string, and list then gives [].
std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) {
        if (!out.empty()) out += ",";
        out += s;
    }
    return out;
}
std::string list(const std::vector<std::string>& items) { return "[" + join(items) + "]"; }

std::string plane(const Plane& p) {
    return R"({"origin":)" + p3(p.origin) + R"(,"xDir":)" + p3(p.x) + R"(,"normal":)" + p3(p.normal) + "}";
}

std::string seg_line(const P2& a, const P2& b) { return R"({"k":"line","a":)" + p2(a) + R"(,"b":)" + p2(b) + "}"; }
std::string seg_arc(const P2& a, const P2& b, const P2& m) {
    return R"({"k":"arc","a":)" + p2(a) + R"(,"b":)" + p2(b) + R"(,"m":)" + p2(m) + "}";
}
std::string seg_circle(const P2& c, double r) { return R"({"k":"circle","c":)" + p2(c) + R"(,"r":)" + num(r) + "}"; }
std::string seg_ellipse(const P2& c, double r, double r2, double rot) {
    return R"({"k":"ellipse","c":)" + p2(c) + R"(,"r":)" + num(r) + R"(,"r2":)" + num(r2) + R"(,"rot":)" + num(rot) +
           "}";
}

// Each line ends where the next begins, and the last returns to (x0, y0). The turn is
// counter-clockwise only when x0 < x1 and y0 < y1; swapping one pair reverses it.
std::vector<std::string> rect_loop(double x0, double y0, double x1, double y1) {
    return {seg_line({x0, y0}, {x1, y0}), seg_line({x1, y0}, {x1, y1}), seg_line({x1, y1}, {x0, y1}),
            seg_line({x0, y1}, {x0, y0})};
}

// The construction member is written only when true, so ordinary lines carry no such field.
std::string line(const std::string& id, const P2& a, const P2& b, bool construction) {
    return curve(id, "line", R"("a":)" + p2(a) + R"(,"b":)" + p2(b) + (construction ? R"(,"construction":true)" : ""));
}
// A radius of zero or less leaves the r member out.
std::string arc(const std::string& id, const P2& c, const P2& a, const P2& b, double r) {
    return curve(id, "arc",
                 R"("c":)" + p2(c) + R"(,"a":)" + p2(a) + R"(,"b":)" + p2(b) + (r > 0 ? R"(,"r":)" + num(r) : ""));
}
std::string circle(const std::string& id, const P2& c, double r) {
    return curve(id, "circle", R"("c":)" + p2(c) + R"(,"r":)" + num(r));
}
std::string ellipse(const std::string& id, const P2& c, double r, double r2) {
    return curve(id, "ellipse", R"("c":)" + p2(c) + R"(,"r":)" + num(r) + R"(,"r2":)" + num(r2));
}
// Without poles the member is omitted rather than written as an empty list.
std::string spline(const std::string& id, const std::vector<P2>& fit, const std::vector<P2>& poles) {
    return curve(id, "spline", R"("pts":)" + points(fit) + (poles.empty() ? "" : R"(,"poles":)" + points(poles)));
}
std::string point(const std::string& id, const P2& a) { return curve(id, "point", R"("a":)" + p2(a)); }

// Every loop is written as a list of its entries. poly and holes always go out empty, while area
// and island carry what the caller passed, 0 and false by default.
std::string region(const std::vector<std::vector<std::string>>& loops, double area, bool island) {
    std::vector<std::string> written;
    written.reserve(loops.size());
    for (const auto& loop : loops) written.push_back(list(loop));
    return R"({"loops":)" + list(written) + R"(,"area":)" + num(area) + R"(,"poly":[],"holes":[],"island":)" +
           (island ? "true" : "false") + "}";
}

// extra joins with a comma only when it is non-empty, so no trailing comma is left.
std::string sketch_fields(const Plane& pl, const std::vector<std::string>& geom,
                          const std::vector<std::string>& regions, const std::string& extra) {
    return R"("plane":)" + plane(pl) + R"(,"geom":)" + list(geom) + R"(,"regions":)" + list(regions) +
           (extra.empty() ? "" : "," + extra);
}

std::string sketch(const std::string& id, const Plane& pl, const std::vector<std::string>& geom,
                   const std::vector<std::string>& regions, const std::string& extra) {
    return feature(id, "sketch", sketch_fields(pl, geom, regions, extra));
}

// The curves r1..r4 and the region's loop come from the same four corners, so the region is
// bounded exactly by the sketch's lines.
std::string rect_sketch(const std::string& id, double x0, double y0, double x1, double y1, const Plane& pl,
                        const std::string& extra) {
    return sketch(id, pl,
                  {line("r1", {x0, y0}, {x1, y0}), line("r2", {x1, y0}, {x1, y1}), line("r3", {x1, y1}, {x0, y1}),
                   line("r4", {x0, y1}, {x0, y0})},
                  {region({rect_loop(x0, y0, x1, y1)})}, extra);
}

std::string circle_sketch(const std::string& id, const P2& c, double r, const Plane& pl) {
    return sketch(id, pl, {circle("c1", c, r)}, {region({{seg_circle(c, r)}})});
}

// feature("e1", "extrude", ...) is named "extrude e1". With empty fields, no comma follows the
// suppressed member.
std::string feature(const std::string& id, const std::string& type, const std::string& fields, bool suppressed) {
    return R"({"id":)" + quoted(id) + R"(,"name":)" + quoted(type + " " + id) + R"(,"type":)" + quoted(type) +
           R"(,"suppressed":)" + (suppressed ? "true" : "false") + (fields.empty() ? "" : "," + fields) + "}";
}

// A default is added only when more lacks its quoted key. The search is textual, so that key
// anywhere in more, even inside a nested value, drops the default. extrude("e1", "s1", 10) ends
// with "distance":10,"direction":"one","operation":"new".
std::string extrude(const std::string& id, const std::string& sk, double distance, const std::string& more) {
    std::string fields = R"("sketch":)" + quoted(sk) + R"(,"regions":[],"distance":)" + num(distance);
    if (more.find("\"direction\"") == std::string::npos) fields += R"(,"direction":"one")";
    if (more.find("\"operation\"") == std::string::npos) fields += R"(,"operation":"new")";
    return feature(id, "extrude", fields + (more.empty() ? "" : "," + more));
}

// Coordinates are narrowed to float as a mesh body holds them. Vertex 5, with bits 0 and 2 set,
// lies at (low x + size, low y, low z + size).
MeshArrays cube_mesh(const P3& low, double size) {
    MeshArrays m;
    for (int v = 0; v < 8; ++v) {
        m.positions.push_back(static_cast<float>(low[0] + (v & 1 ? size : 0)));
        m.positions.push_back(static_cast<float>(low[1] + (v & 2 ? size : 0)));
        m.positions.push_back(static_cast<float>(low[2] + (v & 4 ? size : 0)));
    }
    // Vertex v has x from bit 0, y from bit 1, z from bit 2.
    m.indices = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    return m;
}

// Positions are widened to double before num, so each float is written as the shortest text of its
// exact value: 0.1f writes 0.10000000149011612. Indices go through std::to_string.
std::string mesh(const std::string& id, std::span<const float> positions, std::span<const std::uint32_t> indices) {
    std::string out = R"({"id":)" + quoted(id) + R"(,"positions":[)";
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (i) out += ",";
        out += num(static_cast<double>(positions[i]));
    }
    out += R"(],"indices":[)";
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(indices[i]);
    }
    return out + "]}";
}

// meshes defaults to empty, which still writes "meshes":[].
std::string doc(const std::vector<std::string>& features, const std::vector<std::string>& meshes) {
    return R"({"features":)" + list(features) + R"(,"meshes":)" + list(meshes) + "}";
}

}  // namespace kdoc
