// The parts of edited_parts.h written as kernel documents.
#include "edited_parts.h"

#include <vector>

#include "kernel_docs.h"

namespace kdoc {

namespace {

std::string pick(const P3& p, const P3& d) { return R"({"body":0,"p":)" + p3(p) + R"(,"d":)" + p3(d) + "}"; }

// The first hole's centre on the plate's top and its counterbore's radius.
constexpr double kHoleX = 15, kHoleZ = -15, kCounterbore = 11;

}  // namespace

std::string plate_doc(const Plate& s, const Plate& p) {
    const P3 up{0, 1, 0};
    std::vector<std::string> corners;
    for (const auto& [x, z] : {std::pair{0.0, 0.0}, {p.width, 0.0}, {0.0, -p.length}, {p.width, -p.length}})
        corners.push_back(pick({x, p.depth / 2, z}, up));
    // 5 mm beside the first counterbore's rim, on the top.
    const P3 top{kHoleX + kCounterbore / 2 + 5, p.depth, kHoleZ};
    return doc({
        rect_sketch("s1", 0, 0, s.width, s.length, kXZ),
        extrude("e1", "s1", s.depth),
        feature("f1", "fillet", R"("edges":)" + list(corners) + R"(,"radius":)" + num(s.fillet)),
        feature("h1", "hole",
                R"("body":0,"positions":[)" + p3({kHoleX, p.depth, kHoleZ}) + R"(],"normal":[0,1,0],"diameter":6.6,)" +
                    R"("depth":0,"through":true,"holeType":"counterbore","cbDiameter":)" + num(kCounterbore) +
                    R"(,"cbDepth":)" + num(s.cb_depth)),
        feature("p1", "patternRect",
                R"("body":0,"features":["h1"],"dir1":[1,0,0],"count1":3,"spacing1":)" + num(s.spacing) +
                    R"(,"dir2":[0,0,-1],"count2":2,"spacing2":20)"),
        feature("c1", "chamfer",
                R"("edges":[)" + pick({p.width / 2, 0, 0}, {1, 0, 0}) + R"(],"distance":)" + num(s.chamfer)),
        feature("sh1", "shell", R"("faces":[)" + pick(top, up) + R"(],"thickness":)" + num(s.wall)),
    });
}

std::string block_doc(const Block& s, const Block& p) {
    const P3 up{0, 0, 1};
    const P3 centre{p.length / 2, 15, p.depth};
    return doc({
        rect_sketch("s1", 0, 0, s.length, 30),
        extrude("e1", "s1", s.depth),
        feature("h1", "hole",
                R"("body":0,"positions":[)" + p3(centre) + R"(],"normal":[0,0,1],"diameter":)" + num(s.hole) +
                    R"(,"depth":)" + num(s.hole_depth) + R"(,"through":false,"holeType":"simple")"),
        feature("f1", "fillet",
                R"("edges":[)" + pick({centre[0] + p.hole / 2, 15, p.depth}, up) + R"(],"radius":)" + num(s.rim)),
        feature("c1", "chamfer",
                R"("edges":[)" + pick({p.length / 4, 0, p.depth}, {1, 0, 0}) + R"(],"distance":)" + num(s.chamfer)),
        feature(
            "sh1", "shell",
            R"("faces":[)" + pick({p.length * 3 / 4, 0, p.depth / 2}, {0, -1, 0}) + R"(],"thickness":)" + num(s.wall)),
    });
}

std::string form_doc(const FormCube& s, const FormCube& p) {
    const double h = s.size / 2;
    const std::string verts = list({p3({-h, -h, -h}), p3({-h, h, -h}), p3({-h, h, s.top}), p3({-h, -h, s.top}),
                                    p3({h, -h, -h}), p3({h, h, -h}), p3({h, h, s.top}), p3({h, -h, s.top})});
    const std::string creases =
        s.creased ? R"(,"creases":[[2,3],[1,2],[0,1],[0,3],[4,5],[5,6],[6,7],[4,7],[3,7],[0,4],[2,6],[1,5]])" : "";
    const double middle = (p.top - p.size / 2) / 2;
    return doc({
        feature("cube", "form",
                R"("verts":)" + verts + R"(,"faces":[[3,2,1,0],[4,5,6,7],[4,7,3,0],[1,2,6,5],[1,5,4,0],[3,7,6,2]])" +
                    creases),
        feature("t1", "thicken",
                R"("faces":[)" + pick({p.size / 2, 0, middle}, {1, 0, 0}) + R"(],"distance":)" + num(s.slab) +
                    R"(,"mode":"face")"),
        feature("sh1", "shell", R"("faces":[)" + pick({0, 0, p.top}, {0, 0, 1}) + R"(],"thickness":)" + num(s.wall)),
    });
}

std::string barrel_doc(const Barrel& s, const Barrel& p) {
    const auto ring = [](const std::string& id, double z, double r) {
        return circle_sketch(id, {0, 0}, r, {{0, 0, z}, {1, 0, 0}, {0, 0, 1}});
    };
    return doc({
        ring("c0", 0, s.low),
        ring("c1", s.height / 2, s.middle),
        ring("c2", s.height, s.high),
        feature("lf", "loft",
                R"("sections":[{"sketch":"c0","region":0},{"sketch":"c1","region":0},{"sketch":"c2","region":0}],)"
                R"("ruled":false,"operation":"new","surface":false)"),
        feature("t1", "thicken",
                R"("faces":[)" + pick({p.middle, 0, p.height / 2}, {1, 0, 0}) + R"(],"distance":)" + num(s.slab) +
                    R"(,"mode":"face")"),
        feature("sh1", "shell", R"("faces":[)" + pick({0, 0, p.height}, {0, 0, 1}) + R"(],"thickness":)" + num(s.wall)),
    });
}

std::string sheet_doc(const Sheet& s, const Sheet& p) {
    return doc({
        rect_sketch("s1", 0, 0, s.width, s.length),
        feature("f", "smFace",
                R"("sketch":"s1","regions":[],"thickness":)" + num(s.thickness) +
                    R"(,"bendRadius":2,"kFactor":0.44,"reverse":false)"),
        feature("fl", "smFlange",
                R"("edge":{"body":0,"p":)" + p3({p.width / 2, p.length, p.thickness}) + R"(},"angle":)" + num(s.angle) +
                    R"(,"length":)" + num(s.flange)),
        feature("t1", "thicken",
                R"("faces":[)" + pick({p.width / 2, 5, p.thickness}, {0, 0, 1}) + R"(],"distance":)" + num(s.slab) +
                    R"(,"mode":"face")"),
    });
}

std::string channel_doc(const Channel& s, const Channel& p) {
    const P3 along{1, 0, 0};
    const double x = p.width / 2;
    // The front flange's inner face lies at y = -R, the back one's at y = D + R; both rise from
    // z = t + R to t + R + L.
    const double tip = p.thickness + p.radius + p.length;
    const std::string hem = R"(,"angle":180,"length":10,"bendRadius":0.5,"hem":true)";
    const std::string sheet = R"(,"angle":90,"length":)" + num(s.length);
    return doc({
        rect_sketch("s1", 0, 0, s.width, s.depth),
        feature("f", "smFace",
                R"("sketch":"s1","regions":[],"thickness":)" + num(s.thickness) + R"(,"bendRadius":)" + num(s.radius) +
                    R"(,"kFactor":0.44,"reverse":false)"),
        feature("fl1", "smFlange", R"("edge":)" + pick({x, 0, p.thickness}, along) + sheet),
        feature("fl2", "smFlange", R"("edge":)" + pick({x, p.depth, p.thickness}, along) + sheet),
        feature("hem", "smFlange", R"("edge":)" + pick({x, -p.radius, tip}, along) + hem),
        feature("hem2", "smFlange", R"("edge":)" + pick({x, p.depth + p.radius, tip}, along) + hem),
    });
}

}  // namespace kdoc
