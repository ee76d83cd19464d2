// Kernel documents for the rebuild tests, written the way the workbench writes them: features with
// id, name, type and their fields inline, sketches with their solved curves and closed regions.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/parse.h"
#include "rebuild/replay.h"

namespace rt {

using P2 = std::array<double, 2>;
using P3 = std::array<double, 3>;

std::string num(double v);
std::string p2(const P2& p);
std::string p3(const P3& p);

struct Plane {
    P3 origin{0, 0, 0};
    P3 x{1, 0, 0};
    P3 normal{0, 0, 1};
};
inline const Plane kXY{};
inline const Plane kXZ{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
inline const Plane kYZ{{0, 0, 0}, {0, 0, -1}, {1, 0, 0}};
std::string plane(const Plane& p);

// Region-loop entries and curves.
std::string seg_line(const P2& a, const P2& b);
std::string seg_circle(const P2& c, double r);
std::string line(const std::string& id, const P2& a, const P2& b, bool construction = false);
std::string circle(const std::string& id, const P2& c, double r);
std::string arc(const std::string& id, const P2& c, const P2& a, const P2& b);

// The four lines of an axis-aligned rectangle, counter-clockwise from (x0, y0).
std::vector<std::string> rect_loop(double x0, double y0, double x1, double y1);
std::string region(std::initializer_list<std::vector<std::string>> loops);

// A sketch feature: its plane, curves and regions; `extra` adds fields (e.g. an attach).
std::string sketch(const std::string& id, const Plane& pl, const std::vector<std::string>& geom,
                   const std::vector<std::string>& regions, const std::string& extra = "");
// A sketch holding one rectangle (curves r1..r4 and one region).
std::string rect_sketch(const std::string& id, double x0, double y0, double x1, double y1, const Plane& pl = kXY,
                        const std::string& extra = "");
// A sketch holding one circle (curve c1 and one region).
std::string circle_sketch(const std::string& id, const P2& c, double r, const Plane& pl = kXY);
// Any feature: {"id", "name", "type", "suppressed": false, fields...}; `fields` without braces.
std::string feature(const std::string& id, const std::string& type, const std::string& fields, bool suppressed = false);
std::string extrude(const std::string& id, const std::string& sk, double distance, const std::string& more = "");
std::string doc(const std::vector<std::string>& features);

// The document parsed and replayed at depth 0; a parse failure fails the test.
rebuild::Model replay(const std::string& document);

}  // namespace rt
