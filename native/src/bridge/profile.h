// Sketch profiles on the bridge: the sketch plane, the six segment kinds and their encoding (the
// flat array of doubles the kernel reads back), and the operations that make wires, faces and
// polylines from them.
#pragma once

#include <array>
#include <span>
#include <variant>
#include <vector>

#include "bridge/shape.h"

namespace occt {

struct Vec2 {
    double x = 0, y = 0;
};

// A sketch plane: origin, x direction and normal. The vectors need not be unit length; the
// kernel normalises them.
struct Plane {
    Vec3 origin;
    Vec3 x{1, 0, 0};
    Vec3 normal{0, 0, 1};

    // The 9 doubles the kernel takes: origin, x direction, normal.
    std::array<double, 9> values() const;
    // origin + u·x + v·(normal × x), with the vectors as stored (not normalised).
    Vec3 to3d(double u, double v) const;
};

// One profile segment in sketch coordinates. The order of the alternatives is the kind code of
// the encoding (0 line ... 5 Bezier chain).
struct Seg {
    struct Line {
        Vec2 a, b;
    };
    struct Arc {
        Vec2 a, b, m;
    };  // from a to b through m
    struct Circle {
        Vec2 c;
        double r = 0;
    };
    // r along the direction at rot (radians) from the plane's x axis, r2 at right angles to it.
    struct Ellipse {
        Vec2 c;
        double r = 0, r2 = 0, rot = 0;
    };
    struct Spline {
        std::vector<Vec2> points;
    };  // fit points
    struct Bezier {
        std::vector<Vec2> poles;
    };  // 1 + 3k poles of k cubic pieces

    std::variant<Line, Arc, Circle, Ellipse, Spline, Bezier> kind;

    // Appends the kind code, the value count and the values.
    void encode(std::vector<double>& out) const;
    // The defining points: line a, b; arc a, m, b; circle and ellipse the centre; spline its fit
    // points; Bezier its poles.
    std::vector<Vec2> points() const;
};

Result wire_from_segs(const Plane& plane, std::span<const Seg> segs);
// The first loop is the outline, every further loop a hole.
Result face_from_loops(const Plane& plane, std::span<const std::vector<Seg>> loops);
Result polyline3d(std::span<const Vec3> points);

}  // namespace occt
