// One recipe of sketched extrusions, written both as a kernel document and as direct OpenCASCADE
// calls, and the display data (triangles, normals, edge polylines) a direct program meshes its
// shape into: what the rebuild benchmarks compare the rebuild job with.
#pragma once

#include <string>
#include <vector>

#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

namespace recipe {

struct Loop {
    bool circle;
    double a, b, c, d;  // rectangle x0, y0, x1, y1, or circle cx, cy, r
};
struct Frame {
    double o[3], x[3], n[3];
};
struct Step {
    Frame plane;
    std::vector<std::vector<Loop>> regions;  // each region: outline, then holes
    double distance;
    const char* op;
};

inline constexpr Frame kXY{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
inline constexpr Frame kXZ{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};  // sketch y runs along -z
inline Frame lifted(double z) { return {{0, 0, z}, {1, 0, 0}, {0, 0, 1}}; }

inline Loop rect(double x0, double y0, double x1, double y1) { return {false, x0, y0, x1, y1}; }
inline Loop circle(double cx, double cy, double r) { return {true, cx, cy, r, 0}; }

// A 400 × 400 × 10 plate and then Ø10 × 4 bosses joined one at a time on its top: features = 2
// per step (a sketch and an extrusion), so chain(10) is the plate and four bosses.
std::vector<Step> chain(int features);
// The same steps moved by dx along x: the same part elsewhere, which no checkpoint of another
// placing serves.
std::vector<Step> shifted(std::vector<Step> steps, double dx);

// A 400 × 400 × 5 plate (at x offset dx) with a Ø4 hole through it, repeated by a rectangular
// pattern to n instances at 9 mm: a sketch, an extrusion, a hole and a pattern.
std::string hole_pattern_document(int n, double dx = 0);

// The tray: a 200 × 200 × 20 box with its four upright edges rounded at r 10, shelled open at the
// top to a 4 mm wall, four Ø6.6 holes counterbored Ø11 × 2 through the floor at the corners below,
// and a hole of `grid_hole` through the floor repeated 10 × 10 at 15 mm.
inline constexpr double kTrayCorners[4][2] = {{20, 20}, {180, 20}, {20, 180}, {180, 180}};
std::string tray_document(double grid_hole = 4);

// The steps as a kernel document: a sketch and an extrusion of all its regions per step.
std::string document(const std::vector<Step>& steps);

// Same-domain faces and edges merged, as the kernel does after every modelling step.
TopoDS_Shape unify(const TopoDS_Shape& s);
// What a direct program does. `prescribed`: the kernel's own steps, a Boolean with the fuzzy
// value 1e-5 on several threads and the faces and edges of every prism and every Boolean's result
// merged (1e-5 mm, 1e-6 rad). `plain`: the library's defaults, one thread, nothing merged.
enum class Twin { prescribed, plain };
inline constexpr const char* kPrescribedSteps =
    "twin: fuzzy 1e-5 parallel Booleans, faces merged after every prism and Boolean, no checks";
inline constexpr const char* kPlainSteps = "plain: default Booleans, nothing merged, no checks";

// The body cut by (cut) or fused with (any other op) all the tools in one Boolean.
TopoDS_Shape boolean(const TopoDS_Shape& body, const TopTools_ListOfShape& tools, bool cut,
                     Twin twin = Twin::prescribed);
// The direct program: faces with their holes, prisms, one Boolean per step.
TopoDS_Shape direct(const std::vector<Step>& steps, Twin twin = Twin::prescribed);

// Who meshes: BRepMesh_IncrementalMesh as it comes, or the kernel's mesh routine (the one behind
// the reply's display data), which gives plane faces a coarser circle search grid.
enum class Mesher { library, kernel };

// The shape meshed and read into display data at the reply's tolerances (0.0006 × the diagonal
// within 0.002 .. 0.5 mm, 0.35 rad); answers the number of floats, so the work cannot be skipped.
std::size_t mesh_direct(const TopoDS_Shape& body, Mesher mesher = Mesher::library);

}  // namespace recipe
