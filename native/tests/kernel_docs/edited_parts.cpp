// The parts of edited_parts.h written as kernel documents.
#include "edited_parts.h"

#include <vector>

#include "kernel_docs.h"

namespace kdoc {

namespace {

// A pick as the workbench stores it, always on body 0: pick({0, 5, 0}, {0, 1, 0}) gives
// {"body":0,"p":[0,5,0],"d":[0,1,0]}.
std::string pick(const P3& p, const P3& d) { return R"({"body":0,"p":)" + p3(p) + R"(,"d":)" + p3(d) + "}"; }

// The first hole's centre on the plate's top and its counterbore's radius.
constexpr double kHoleX = 15, kHoleZ = -15, kCounterbore = 11;

}  // namespace

// Sizes come from s and every picked point from p, so with s equal to p the picks land on the
// built edges and faces. The hole's 6.6 diameter, the counterbore's 11, its x and z, and the
// pattern's 20 spacing across stay fixed in both.
std::string plate_doc(const Plate& s, const Plate& p) {
    const P3 up{0, 1, 0};
    std::vector<std::string> corners;
    // Each upright edge is picked at half the picked depth with direction +y. With the defaults
    // the points are (0, 5, 0), (80, 5, 0), (0, 5, -50) and (80, 5, -50), since kXZ lays the
    // sketch's length along -z.
    for (const auto& [x, z] : {std::pair{0.0, 0.0}, {p.width, 0.0}, {0.0, -p.length}, {p.width, -p.length}})
        corners.push_back(pick({x, p.depth / 2, z}, up));
    // 5 mm beside the first counterbore's rim, on the top.
    const P3 top{kHoleX + kCounterbore / 2 + 5, p.depth, kHoleZ};
    // The chamfer picks the bottom front edge through (width / 2, 0, 0) along x. With the defaults
    // the shell's top face is picked at (15 + 5.5 + 5, 10, -15) = (25.5, 10, -15).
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

// The hole sits at the picked top's centre, so changing only the length or depth in s leaves it
// where the old block had its middle. The chamfer and shell picks both lie on the front at y = 0.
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

// The flanges are picked on the Face's top edges at y = 0 and y = D, and the hems on the flanges'
// far edges. With the defaults tip is 2 + 2 + 20 = 24.
std::string channel_doc(const Channel& s, const Channel& p) {
    const P3 along{1, 0, 0};
    const double x = p.width / 2;
    // The front flange's inner face lies at y = -R, the back one's at y = D + R; both rise from
    // z = t + R to t + R + L.
    const double tip = p.thickness + p.radius + p.length;
    // Both hems fold 180° with a length of 10 and a bend radius of 0.5 whatever the shape's
    // values; only the flanges take their length from s.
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
