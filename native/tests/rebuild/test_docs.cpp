// Builders of the rebuild tests' kernel documents.
#include "test_docs.h"

#include "rebuild/checks.h"

namespace rt {

std::string num(double v) { return rebuild::shortest(v); }
std::string p2(const P2& p) { return "[" + num(p[0]) + "," + num(p[1]) + "]"; }
std::string p3(const P3& p) { return "[" + num(p[0]) + "," + num(p[1]) + "," + num(p[2]) + "]"; }

std::string plane(const Plane& p) {
    return R"({"origin":)" + p3(p.origin) + R"(,"xDir":)" + p3(p.x) + R"(,"normal":)" + p3(p.normal) + "}";
}

std::string seg_line(const P2& a, const P2& b) { return R"({"k":"line","a":)" + p2(a) + R"(,"b":)" + p2(b) + "}"; }
std::string seg_circle(const P2& c, double r) { return R"({"k":"circle","c":)" + p2(c) + R"(,"r":)" + num(r) + "}"; }

std::string line(const std::string& id, const P2& a, const P2& b, bool construction) {
    return R"({"id":")" + id + R"(","k":"line","a":)" + p2(a) + R"(,"b":)" + p2(b) +
           (construction ? R"(,"construction":true)" : "") + "}";
}
std::string circle(const std::string& id, const P2& c, double r) {
    return R"({"id":")" + id + R"(","k":"circle","c":)" + p2(c) + R"(,"r":)" + num(r) + "}";
}
std::string arc(const std::string& id, const P2& c, const P2& a, const P2& b) {
    return R"({"id":")" + id + R"(","k":"arc","c":)" + p2(c) + R"(,"a":)" + p2(a) + R"(,"b":)" + p2(b) + "}";
}

std::vector<std::string> rect_loop(double x0, double y0, double x1, double y1) {
    return {seg_line({x0, y0}, {x1, y0}), seg_line({x1, y0}, {x1, y1}), seg_line({x1, y1}, {x0, y1}),
            seg_line({x0, y1}, {x0, y0})};
}

namespace {
std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ",") + s;
    return out;
}
}  // namespace

std::string region(std::initializer_list<std::vector<std::string>> loops) {
    std::string out = R"({"loops":[)";
    bool first = true;
    for (const auto& loop : loops) {
        out += (first ? "[" : ",[") + join(loop) + "]";
        first = false;
    }
    // The workbench writes these too; the service ignores them.
    return out + R"(],"area":0,"poly":[],"holes":[],"island":false})";
}

std::string sketch(const std::string& id, const Plane& pl, const std::vector<std::string>& geom,
                   const std::vector<std::string>& regions, const std::string& extra) {
    return feature(id, "sketch",
                   R"("plane":)" + plane(pl) + R"(,"geom":[)" + join(geom) + R"(],"regions":[)" + join(regions) + "]" +
                       (extra.empty() ? "" : "," + extra));
}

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

std::string feature(const std::string& id, const std::string& type, const std::string& fields, bool suppressed) {
    return R"({"id":")" + id + R"(","name":")" + type + " " + id + R"(","type":")" + type + R"(","suppressed":)" +
           (suppressed ? "true" : "false") + (fields.empty() ? "" : "," + fields) + "}";
}

std::string extrude(const std::string& id, const std::string& sk, double distance, const std::string& more) {
    // Fields given in `more` stand instead of the defaults the workbench would write.
    std::string fields = R"("sketch":")" + sk + R"(","regions":[],"distance":)" + num(distance);
    if (more.find("\"direction\"") == std::string::npos) fields += R"(,"direction":"one")";
    if (more.find("\"operation\"") == std::string::npos) fields += R"(,"operation":"new")";
    return feature(id, "extrude", fields + (more.empty() ? "" : "," + more));
}

std::string doc(const std::vector<std::string>& features) {
    return R"({"features":[)" + join(features) + R"(],"meshes":[]})";
}

rebuild::Model replay(const std::string& document) {
    auto parsed = lib::parse(document);
    EXPECT_TRUE(parsed.has_value()) << (parsed ? "" : parsed.error()) << "\n" << document;
    if (!parsed) return {};
    return rebuild::rebuild_depth(*parsed, 0);
}

}  // namespace rt
