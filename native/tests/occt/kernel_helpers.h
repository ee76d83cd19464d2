// Small helpers for the kernel's tests: ids that free themselves, profiles and boxes made through
// the px_ interface, measurements as values, and the placements a geometry test re-runs under.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "plovex_occt.h"

namespace kt {

inline std::string err() { return px_last_error(); }

// Owns one id for the length of a test.
class Id {
public:
    Id(int id = 0) : id_(id) {}
    Id(const Id&) = delete;
    Id& operator=(const Id&) = delete;
    Id(Id&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    ~Id() { px_free(id_); }
    operator int() const { return id_; }

private:
    int id_;
};

using Vec = std::array<double, 3>;

// A sketch plane (origin, x direction, normal) and the vector along its normal of length d.
struct Placement {
    const char* name;
    std::array<double, 9> plane;
    Vec along(double d) const {
        const double* n = plane.data() + 6;
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        return {n[0] / len * d, n[1] / len * d, n[2] / len * d};
    }
    // The 3-D point of the sketch point (u, v): origin + u·X + v·(N × X), where N is the unit
    // normal and X the unit part of the x direction at right angles to N.
    Vec at(double u, double v) const {
        const double* o = plane.data();
        Vec x{plane[3], plane[4], plane[5]}, n{plane[6], plane[7], plane[8]};
        auto norm = [](Vec& a) {
            const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
            for (double& c : a) c /= l;
        };
        norm(n);
        const double along = x[0] * n[0] + x[1] * n[1] + x[2] * n[2];
        for (int i = 0; i < 3; ++i) x[i] -= along * n[i];
        norm(x);
        const Vec y{n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2], n[0] * x[1] - n[1] * x[0]};
        return {o[0] + u * x[0] + v * y[0], o[1] + u * x[1] + v * y[1], o[2] + u * x[2] + v * y[2]};
    }
};

// The same sketch at home, moved, turned (with an x direction that is not at right angles to the
// normal, as the kernel allows), and mirrored (normal flipped, x kept).
inline const std::vector<Placement>& placements() {
    static const std::vector<Placement> all = {
        {"home", {0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"translated", {12.5, -40, 7, 1, 0, 0, 0, 0, 1}},
        {"rotated", {3, 1, -2, 0.6, 0.8, 0, 0, 0.6, 0.8}},
        {"mirrored", {0, 0, 0, 1, 0, 0, 0, 0, -1}},
    };
    return all;
}

inline constexpr std::array<double, 9> kXY = {0, 0, 0, 1, 0, 0, 0, 0, 1};

// Segment encodings.
inline void line(std::vector<double>& s, double ax, double ay, double bx, double by) {
    s.insert(s.end(), {0, 4, ax, ay, bx, by});
}
inline void circle(std::vector<double>& s, double cx, double cy, double r) { s.insert(s.end(), {2, 3, cx, cy, r}); }
inline void rect(std::vector<double>& s, double x0, double y0, double x1, double y1) {
    line(s, x0, y0, x1, y0);
    line(s, x1, y0, x1, y1);
    line(s, x1, y1, x0, y1);
    line(s, x0, y1, x0, y0);
}

inline int rect_face(const std::array<double, 9>& plane, double x0, double y0, double x1, double y1) {
    std::vector<double> s;
    rect(s, x0, y0, x1, y1);
    const int count = 4;
    return px_face_from_loops(plane.data(), 1, &count, s.data());
}

// A box from (x, y, z) with sizes (dx, dy, dz), made as an extruded rectangle.
inline int box(double x, double y, double z, double dx, double dy, double dz) {
    const std::array<double, 9> plane = {0, 0, z, 1, 0, 0, 0, 0, 1};
    Id face = rect_face(plane, x, y, x + dx, y + dy);
    return px_prism(face, 0, 0, dz);
}

struct Mass {
    double volume = 0, area = 0;
    Vec centre{};
};
inline Mass mass(int id) {
    double out[5] = {};
    if (!px_mass_props(id, out)) return {-1, -1, {}};
    return {out[0], out[1], {out[2], out[3], out[4]}};
}

inline std::array<double, 6> bbox(int id) {
    std::array<double, 6> out{};
    px_bbox(id, out.data());
    return out;
}

inline double distance(const Vec& a, const Vec& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace kt
