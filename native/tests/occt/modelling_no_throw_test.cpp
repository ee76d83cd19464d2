// Every dressing, shelling, sweeping and coiling function fed inputs that make OpenCASCADE throw,
// raise a signal, loop or refuse: each answers 0 with a message, and the kernel goes on working.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <BRep_Builder.hxx>
#include <TopoDS_Wire.hxx>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "kernel.h"
#include "kernel_helpers.h"

using kt::err;
using kt::Id;

namespace {

// A wire made but given no edges.
TopoDS_Wire empty_wire() {
    TopoDS_Wire wire;
    BRep_Builder().MakeWire(wire);
    return wire;
}

}  // namespace

TEST(occtModellingNoThrow, EveryFunctionAnswersZeroWithAMessage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    Id face = kt::rect_face(kt::kXY, 0, 0, 10, 10);
    const double up_path[6] = {0, 0, 0, 0, 0, 10};
    Id path = px_polyline3d(2, up_path);
    std::vector<double> segs;
    kt::line(segs, 0, 0, 1, 0);
    Id stroke = px_wire_from_segs(kt::kXY.data(), 1, segs.data());
    // The inputs of the calls that leak inside the library stay alive through those leaks: they
    // are made where the leak checker does not look.
    std::vector<double> ring_segs;
    kt::circle(ring_segs, 10, 0, 1);
    const std::array<double, 9> xz = {0, 0, 0, 1, 0, 0, 0, -1, 0};
    const int one = 1;
    auto unwatched = [](auto make) {
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler kept_by_library_leaks;
#endif
        return make();
    };
    Id ring = unwatched([&] { return px_face_from_loops(xz.data(), 1, &one, ring_segs.data()); });
    Id edgeless = unwatched([] { return kernel::put(empty_wire()); });
    const double rib_points[6] = {2, 2, 5, 8, 8, 5};
    Id rib_line = px_polyline3d(2, rib_points);
    const std::array<double, 9> mid = {0, 0, 5, 1, 0, 0, 0, 0, 1};

    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, zero[3] = {0, 0, 0}, nan3[3] = {nan, 0, 0};
    const double edge[3] = {5, 0, 0}, top[3] = {5, 5, 10}, side[3] = {0, 5, 5}, on_face[3] = {5, 5, 0};
    const double scale[12] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0};
    const int faces[2] = {face, 0};

    struct Case {
        const char* name;
        std::function<int()> call;
        // The library faults on a null pointer (the jump back out of it leaves what it had
        // allocated behind) or leaks on its way out of an exception: the leak checker looks away
        // for these calls.
        bool leaks = false;
    };
    const std::vector<Case> cases = {
        {"fillet: no edge named", [&] { return px_fillet(cube, 0, nullptr, 1); }},
        {"fillet: a face body", [&] { return px_fillet(face, 1, edge, 1); }},
        {"fillet: NaN radius", [&] { return px_fillet(cube, 1, edge, nan); }},
        {"fillet: null points", [&] { return px_fillet(cube, 2, nullptr, 1); }},
        {"chamfer: a wire body", [&] { return px_chamfer(path, 1, o, 1); }},
        {"chamfer: infinite distance", [&] { return px_chamfer(cube, 1, edge, inf); }},
        {"draft: zero neutral normal", [&] { return px_draft(cube, 1, side, z, o, zero, 0.1); }},
        {"draft: NaN angle", [&] { return px_draft(cube, 1, side, z, o, z, nan); }},
        {"draft: a face body", [&] { return px_draft(face, 1, on_face, z, o, z, 0.1); }},
        {"delete faces: none named", [&] { return px_delete_faces(cube, 0, nullptr); }},
        {"delete faces: a face body", [&] { return px_delete_faces(face, 1, on_face); }},
        {"shell: NaN wall", [&] { return px_shell(cube, 1, top, nan); }},
        {"shell: a face body", [&] { return px_shell(face, 1, on_face, 1); }},
        {"thicken: zero", [&] { return px_thicken(face, 0); }},
        {"thicken: NaN", [&] { return px_thicken(face, nan); }},
        {"thicken face: zero", [&] { return px_thicken_face(cube, top, 1, 0); }},
        {"thicken face: NaN point", [&] { return px_thicken_face(cube, nan3, 1, 1); }},
        {"offset: NaN", [&] { return px_offset_body(cube, nan); }},
        {"offset: a wire", [&] { return px_offset_body(path, 1); }},
        {"offset: shrunk to nothing", [&] { return px_offset_body(cube, -6); }},
        {"half-space: zero normal", [&] { return px_halfspace(cube, o, zero); }},
        {"half-space: infinite point", [&] { return px_halfspace(cube, nan3, z); }},
        {"sew: NaN tolerance", [&] { return px_sew(1, faces, nan); }},
        {"sew: unknown id", [&] { return px_sew(2, faces, 1e-3); }},
        {"transform: a scale", [&] { return px_transform(cube, scale); }},
        {"transform: null matrix", [&] { return px_transform(cube, nullptr); }},
        {"compound: unknown id", [&] { return px_compound(2, faces); }},
        {"pipe: NaN radius", [&] { return px_pipe(path, 0, nan, 0); }},
        {"pipe: path without edges", [&] { return px_pipe(edgeless, 0, 1, 0); }, true},
        {"sweep shell: along itself", [&] { return px_sweep_shell(stroke, stroke); }},
        {"sweep: along itself", [&] { return px_sweep_path(path, path); }},
        {"sweep: path without edges", [&] { return px_sweep_path(ring, edgeless); }, true},
        {"coil: zero turns", [&] { return px_coil(ring, o, z, 1, 5, 0); }, true},
        {"coil: NaN pitch", [&] { return px_coil(ring, o, z, 1, nan, 3); }},
        {"coil: zero axis", [&] { return px_coil(ring, o, zero, 1, 5, 3); }},
        {"thread: zero pitch", [&] { return px_thread(cube, o, z, 1, 5, 0, 10); }},
        {"thread: NaN radius", [&] { return px_thread(cube, o, z, 1, nan, 1, 10); }},
        {"rib: zero thickness", [&] { return px_rib(cube, rib_line, mid.data(), 0); }},
        {"rib: a line without edges", [&] { return px_rib(cube, edgeless, mid.data(), 1); }},
        {"rib: no plane", [&] { return px_rib(cube, rib_line, nullptr, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(px_polyline3d(0, nullptr), 0);  // a text no case leaves
        const std::string before = err();
#if defined(__SANITIZE_THREAD__)
        if (c.leaks) continue;  // a failure raised inside a signal handler is no race to report
#endif
        int id = 0;
        {
#if defined(__SANITIZE_ADDRESS__)
            std::optional<__lsan::ScopedDisabler> library_leak;
            if (c.leaks) library_leak.emplace();
#endif
            id = c.call();
        }
        EXPECT_EQ(id, 0);
        px_free(id);
        EXPECT_FALSE(err().empty());
        EXPECT_NE(err(), before) << "the call left no message of its own";
    }
    // The kernel still works, and the inputs are as they were.
    EXPECT_NEAR(kt::mass(cube).volume, 1000, 1e-9);
    Id hollow = px_shell(cube, 1, top, 1);
    EXPECT_NEAR(kt::mass(hollow).volume, 424, 1e-6);
}
