// Small vector arithmetic over the bridge's points and directions (occt::Vec3), for the modules
// that compute with them above the bridge: the feature replay and the sheet-metal model. The
// operators live in their own namespace, brought in where they are used, so that no module's own
// helpers meet them by argument-dependent lookup.
#pragma once

#include <cmath>

#include "bridge/shape.h"

namespace occt::vec {

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(const Vec3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Vec3& a) { return std::sqrt(dot(a, a)); }

// The unit vector; a vector shorter than 1e-15 is answered unchanged.
inline Vec3 normalized(const Vec3& a) {
    const double l = length(a);
    return l < 1e-15 ? a : a * (1.0 / l);
}

}  // namespace occt::vec
