// Every modelling function of the interface, fed inputs that make OpenCASCADE throw (or that it
// must refuse): each answers its failure value with a message, and the process goes on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kernel_helpers.h"

using kt::err;
using kt::Id;

TEST(occtNoThrow, EveryFunctionAnswersFailureWithAMessage) {
    // Valid shapes, so a case that passes one of them fails only on the argument it names. The box
    // is checked again at the end.
    Id square = kt::rect_face(kt::kXY, 0, 0, 2, 2);
    Id box = kt::box(0, 0, 0, 1, 1, 1);
    // A plane frame is nine numbers: origin, X direction, then normal. All zero leaves no
    // direction to build a frame from.
    const std::array<double, 9> zero_plane = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    const double o[3] = {0, 0, 0}, zero[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    // One straight segment: kind 0, then a count of 4 numbers, running from (0, 0) to (1, 0).
    const std::vector<double> line = {0, 4, 0, 0, 1, 0};
    // An arc from (0, 0) to (2, 0) through (1, 0). All three points lie on one line, so no circle
    // passes through them.
    const std::vector<double> collinear_arc = {1, 6, 0, 0, 2, 0, 1, 0};
    // A spline (kind 4) whose two points are both the origin.
    const std::vector<double> same_points = {4, 4, 0, 0, 0, 0};
    const int one = 1;
    const int single[1] = {square};
    // Id 0 is never a valid handle; this fills a list of two sections with it.
    const int none[2] = {0, 0};
    // Fourteen numbers is the length of a px_ref_geom record.
    double out[14];
    uint64_t hashes[2];
    // The outputs of px_tessellate: a buffer pointer and its size.
    unsigned char* blob = nullptr;
    size_t size = 0;

    // One row: a name for the trace, and a call that reports whether it gave its own failure
    // value, which is 0 or -1 depending on the call.
    struct Case {
        const char* name;
        std::function<bool()> fails;  // true when the call answered its failure value
    };
    const std::vector<Case> cases = {
        {"wire: zero plane", [&] { return px_wire_from_segs(zero_plane.data(), 1, line.data()) == 0; }},
        {"wire: arc on a line", [&] { return px_wire_from_segs(kt::kXY.data(), 1, collinear_arc.data()) == 0; }},
        {"wire: spline of one point", [&] { return px_wire_from_segs(kt::kXY.data(), 1, same_points.data()) == 0; }},
        {"wire: null segments", [&] { return px_wire_from_segs(kt::kXY.data(), 1, nullptr) == 0; }},
        {"face: zero plane", [&] { return px_face_from_loops(zero_plane.data(), 1, &one, line.data()) == 0; }},
        {"face: degenerate arc",
         [&] { return px_face_from_loops(kt::kXY.data(), 1, &one, collinear_arc.data()) == 0; }},
        {"face: null plane", [&] { return px_face_from_loops(nullptr, 1, &one, line.data()) == 0; }},
        {"polyline: one point", [&] { return px_polyline3d(1, o) == 0; }},
        {"prism: null id", [&] { return px_prism(0, 0, 0, 1) == 0; }},
        {"prism: zero vector", [&] { return px_prism(square, 0, 0, 0) == 0; }},
        {"taper: null id", [&] { return px_prism_taper(0, 0, 0, 1, 5) == 0; }},
        {"revolve: zero axis", [&] { return px_revolve(square, o, zero, 1) == 0; }},
        {"revolve: zero angle", [&] { return px_revolve(square, o, z, 0) == 0; }},
        {"revolve: null id", [&] { return px_revolve(0, o, z, 1) == 0; }},
        {"loft: one section", [&] { return px_loft(1, single, 1, 0) == 0; }},
        {"loft: no sections", [&] { return px_loft(0, single, 1, 0) == 0; }},
        {"loft: null ids", [&] { return px_loft(2, none, 1, 0) == 0; }},
        {"boolean: null ids", [&] { return px_boolean(0, 0, 1) == 0; }},
        {"boolean of many: no tools", [&] { return px_boolean_all(box, 0, single, 1) == 0; }},
        {"cylinder: zero axis", [&] { return px_cylinder(o, zero, 1, 1) == 0; }},
        {"cylinder: negative radius", [&] { return px_cylinder(o, z, -1, 1) == 0; }},
        {"cone: equal radii", [&] { return px_cone(o, z, 1, 1, 1) == 0; }},
        {"cone: zero axis", [&] { return px_cone(o, zero, 2, 1, 1) == 0; }},
        {"bbox: null id", [&] { return px_bbox(0, out) == 0; }},
        {"bbox: null output", [&] { return px_bbox(box, nullptr) == 0; }},
        {"mass: null id", [&] { return px_mass_props(0, out) == 0; }},
        {"solids: null id", [&] { return px_solid_count(0) == -1; }},
        {"solid at: null id", [&] { return px_solid_at(0, 0) == 0; }},
        {"fingerprint: null id", [&] { return px_fingerprint(0, hashes) == 0; }},
        {"fingerprint: null output", [&] { return px_fingerprint(box, nullptr) == 0; }},
        {"mesh to solid: negative counts", [&] { return px_mesh_to_solid(-1, nullptr, -3, nullptr) == 0; }},
        {"mesh to solid: null positions", [&] { return px_mesh_to_solid(3, nullptr, 0, nullptr) == 0; }},
        {"mesh to solid: null indices",
         [&] {
             // The corners of one triangle: three positions and one triangle, so the only wrong
             // argument is the null index array.
             const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
             return px_mesh_to_solid(3, corners, 1, nullptr) == 0;
         }},
        {"snap: null id", [&] { return px_snap_ref(0, 0, o, z, out, 1) == 0; }},
        {"ref geom: null id", [&] { return px_ref_geom(0, 1, o, out) == 0; }},
        {"plane face: zero normal", [&] { return px_find_plane_face(box, o, zero, out) == -1; }},
        {"tessellate: null id", [&] { return px_tessellate(0, &blob, &size, 0.01, 0.35) == 0; }},
        {"tessellate: null output", [&] { return px_tessellate(box, nullptr, &size, 0.01, 0.35) == 0; }},
    };
    for (const Case& c : cases) {
        // Names the case in any failure below, since every case runs the same two checks.
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.fails());
        // Each failing call must leave a message for err() to read.
        EXPECT_FALSE(err().empty());
    }
    // px_distance answers -1 for a null id.
    EXPECT_EQ(px_distance(0, box), -1);
    // After all these failures, the box made at the start still answers: a unit cube has volume 1.
    EXPECT_NEAR(kt::mass(box).volume, 1, 1e-9);
}
