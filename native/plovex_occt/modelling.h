// Steps shared by the kernel functions that dress, hollow, thicken, sweep and coil existing shapes:
// finding edges and faces again from reference points, volumes, the shell's acceptance bounds,
// booleans that report their own failure, and quiet attempts whose failures (signals included)
// only mean "no candidate". Inside the kernel only, like kernel.h.
#pragma once

#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include <Bnd_Box.hxx>
#include <Standard_ErrorHandler.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include "kernel.h"

namespace kernel {

// Every number a call takes must be finite: NaN or an infinity sends some OpenCASCADE builders
// (offsets, thick solids) into endless loops. A non-finite value ends the call with "invalid
// argument", the text of a missing array.
inline bool finite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) {
            fail("invalid argument");
            return false;
        }
    }
    return true;
}
// The same for `count` doubles of an array (3 per point); a null array is refused too.
inline bool finite(const double* values, int count) {
    if (count <= 0) return true;
    if (!present(values)) return false;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            fail("invalid argument");
            return false;
        }
    }
    return true;
}

inline constexpr std::string_view kEdgeGone = "referenced edge no longer exists";
inline constexpr std::string_view kFaceGone = "referenced face no longer exists";
// The text OpenCASCADE's own cast gives when a shape is not a wire.
inline constexpr std::string_view kNotWire = "TopoDS::Wire";

// How far a reference point may lie from the edge or face it names.
inline constexpr double kPickReach = 0.5;

// Resolves n reference points (3n doubles) to edges or faces of `shape`: for each point the
// nearest candidate (first met on a tie, degenerated edges never) within kPickReach, appended to
// `resolved` unless already there. False, with the kind's "no longer exists" text, at the first
// point that names nothing.
bool pick(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind, int n, const double* points,
          TopTools_ListOfShape& resolved);

// A box around each element of the map (element i at i - 1), widened by 1e-3 mm and 1% of its
// size so that it surely holds the element even where its curve or surface is bounded by samples;
// a void box for an element with nothing to bound. What the searches by distance use to leave out
// elements that cannot be near a point without measuring them.
std::vector<Bnd_Box> widened_boxes(const TopTools_IndexedMapOfShape& elements);
// The distance from the point to the box: a lower bound of its distance to what the box holds (0
// for a void box, which holds nothing known).
double box_distance(const Bnd_Box& box, const gp_Pnt& p);

// True when the list holds a shape with the same topology and location (orientation ignored).
bool holds_same(const TopTools_ListOfShape& list, const TopoDS_Shape& shape);

// Signed volume of the shape's solids (negative for an inside-out solid), without triangulation.
double signed_volume(const TopoDS_Shape& shape);

// The signed volume of a closed solid, by some means; sewing turns a solid whose volume is negative.
using SignedVolume = std::function<double(const TopoDS_Shape& solid)>;

// The shapes sewn with the tolerance: every closed shell made a solid and turned outward by the sign
// of `volume`, open shells and loose faces kept as they are; a single piece is answered itself,
// several as a compound. 0 with a text when the sewing fails or is stopped.
int sew_shapes(const TopTools_ListOfShape& shapes, double tolerance, const SignedVolume& volume);

// The volume window a hollowed candidate must fall in: strictly above 1e-9 and strictly below
// 0.999999999 of the body's volume v0.
bool within_shell_bounds(double volume, double v0);

// Booleans without fuzzy value or parallel mode that leave their arguments' topology untouched
// (registered shapes share it with other entries); nullopt when the report holds an error.
std::optional<TopoDS_Shape> cut(const TopoDS_Shape& object, const TopoDS_Shape& tool);
std::optional<TopoDS_Shape> common(const TopoDS_Shape& object, const TopoDS_Shape& tool);
std::optional<TopoDS_Shape> fuse(const TopoDS_Shape& object, const TopoDS_Shape& tool);

// Runs one attempt of a construction that has fallbacks. Whatever it throws or raises (a signal
// comes back through its own handler scope) only makes the attempt answer a null shape; the
// thread's error text is left alone.
template <class Body>
TopoDS_Shape attempt(Body&& body) noexcept {
    try {
        OCC_CATCH_SIGNALS
        return body();
    } catch (...) {
        return TopoDS_Shape();
    }
}

}  // namespace kernel
