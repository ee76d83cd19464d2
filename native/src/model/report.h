// The rebuild report: one status per feature, the properties of every body and, for sheet metal,
// the flat pattern. The rebuild engine fills it; report_writer.h writes it as compact JSON.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/values.h"

namespace model {

// Where referenced model geometry lies now: type, point (3), direction (3), radius, edge start (3),
// edge end (3).
using RefGeom = std::array<double, 14>;

struct FeatureStatus {
    std::string id;
    bool ok = true;
    std::optional<std::string> error;  // only when the feature failed
    std::optional<Vec3> planeOrigin;   // a face-attached sketch whose face moved
    std::optional<Vec3> attachPoint;   // always together with planeOrigin
    std::optional<std::vector<std::optional<RefGeom>>> refs;
};

struct BodyInfo {
    double volume = 0;
    double area = 0;
    Vec3 cog{};
    std::array<double, 6> bbox{};  // xmin, ymin, zmin, xmax, ymax, zmax
    bool surface = false;
    std::string key;
};

struct FlatBend {
    Vec2 a{};
    Vec2 b{};
    double angle = 0;
    double radius = 0;
    bool up = false;
};

struct FlatPattern {
    std::vector<std::vector<std::array<float, 2>>> outline;  // polylines of single-precision points
    std::vector<FlatBend> bends;
    double thickness = 0;
};

struct RebuildReport {
    std::vector<FeatureStatus> features;
    std::vector<BodyInfo> bodies;
    std::optional<FlatPattern> flat;
};

}  // namespace model
