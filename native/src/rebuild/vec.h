// Small vector helpers over the document's points (model::Vec3) and the bridge's (occt::Vec3).
#pragma once

#include <cmath>

#include "model/values.h"
#include "occt/shape.h"

namespace rebuild {

inline occt::Vec3 to_occt(const model::Vec3& v) { return {v[0], v[1], v[2]}; }
inline model::Vec3 to_model(const occt::Vec3& v) { return {v.x, v.y, v.z}; }

inline occt::Vec3 operator+(const occt::Vec3& a, const occt::Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline occt::Vec3 operator-(const occt::Vec3& a, const occt::Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline occt::Vec3 operator-(const occt::Vec3& a) { return {-a.x, -a.y, -a.z}; }
inline occt::Vec3 operator*(const occt::Vec3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(const occt::Vec3& a, const occt::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline occt::Vec3 cross(const occt::Vec3& a, const occt::Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const occt::Vec3& a) { return std::sqrt(dot(a, a)); }

// The unit vector; a vector shorter than 1e-15 is answered unchanged.
inline occt::Vec3 normalized(const occt::Vec3& a) {
    const double l = length(a);
    return l < 1e-15 ? a : a * (1.0 / l);
}

}  // namespace rebuild
