// Sliver solids: a Boolean whose tool face grazes the body (a plane tangent to a thread's crest,
// faces that meet within the fuzzy value) leaves specks of solid that no designer made, drawn as
// dots and exported as solids. Every Boolean's result passes through here; the solids far below
// the scale of the body it worked on are dropped, and the count is kept for px_boolean_dropped.
// Integrating a whole body costs a sixth of a cut on a plate with a few dozen round faces, so a
// result of one solid is integrated only when no cheaper bound settles it: a fuse holds a tool
// that is no sliver, a cut leaves at least the volume of its body less the boxes of its tools.
// Each thread keeps the volume found (or the bound) for the last result it made, which is the
// body of the next Boolean of a chain of features.
#include <algorithm>
#include <cmath>
#include <vector>

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_TShape.hxx>

#include "kernel.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

thread_local int dropped_by_last = 0;

// The least volume of the last result made on this thread: the bound found while its slivers were
// looked for, then tied to the shape registered for it. A held handle, so that no other shape can
// come to have its address.
struct KnownVolume {
    Handle(TopoDS_TShape) shape;
    double at_least = 0;
};
thread_local KnownVolume last_result;
thread_local double last_bound = 0;  // found by without_slivers, not yet tied to a shape

// A volume merging may shift by rounding: the bound is lowered by far more than that.
constexpr double kMergeMargin = 1e-3;

// The volume of the box around the shape; 0 for an empty or flat one.
double box_volume(const TopoDS_Shape& shape) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box, Standard_False);
    if (box.IsVoid()) return 0;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return std::max(0.0, x1 - x0) * std::max(0.0, y1 - y0) * std::max(0.0, z1 - z0);
}

double volume(const TopoDS_Shape& solid) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    return std::abs(props.Mass());
}

bool is_sliver(const TopoDS_Shape& solid, double below) {
    // A solid lies within its box: a small box settles it without integrating the faces.
    return box_volume(solid) < below || volume(solid) < below;
}

// Whether one of the solids of the shapes is not a sliver. The boxes are tried first; a solid
// is integrated only when its box leaves the question open.
bool holds_a_non_sliver(const std::vector<TopoDS_Shape>& shapes, double below) {
    for (const TopoDS_Shape& shape : shapes)
        for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next())
            if (!is_sliver(solid.Current(), below)) return true;
    return false;
}

}  // namespace

double sliver_volume(const TopoDS_Shape& body) { return std::max(kSliverFloor, kSliverShare * box_volume(body)); }

namespace {

double known_volume(const TopoDS_Shape& body) {
    return !body.IsNull() && last_result.shape == body.TShape() ? last_result.at_least : 0;
}

// The least volume a cut leaves of the body: the tools take at most their boxes (which hold the
// fuzzy value's reach too).
double left_by_cut(const TopoDS_Shape& body, const std::vector<TopoDS_Shape>& tools) {
    double left = known_volume(body);
    for (const TopoDS_Shape& tool : tools) {
        if (left <= 0) break;
        left -= box_volume(tool);
    }
    return std::max(0.0, left);
}

// The result of one solid (a solid, or a compound whose only solid it is), sliver or not, with the
// least volume it is known to hold in `at_least`.
bool one_solid_is_sliver(const TopoDS_Shape& solid, const TopoDS_Shape& body, const std::vector<TopoDS_Shape>& tools,
                         int op, double below, double& at_least) {
    at_least = 0;
    if (op == 0 && holds_a_non_sliver(tools, below)) {
        at_least = known_volume(body);  // a fuse holds all of its body
        return false;
    }
    if (op == 1) {
        const double left = left_by_cut(body, tools);
        if (left >= below) {
            at_least = left;
            return false;
        }
    }
    if (box_volume(solid) < below) return true;
    at_least = volume(solid);
    return at_least < below;
}

}  // namespace

TopoDS_Shape without_slivers(const TopoDS_Shape& result, const TopoDS_Shape& body,
                             const std::vector<TopoDS_Shape>& tools, int op, int& dropped) {
    dropped = 0;
    last_bound = 0;
    if (result.IsNull()) return result;
    const double below = sliver_volume(body);
    if (result.ShapeType() == TopAbs_SOLID) {
        if (one_solid_is_sliver(result, body, tools, op, below, last_bound)) dropped = 1;
        return dropped ? TopoDS_Shape() : result;
    }
    if (result.ShapeType() != TopAbs_COMPOUND) return result;
    // A Boolean answers a compound of its pieces; the pieces other than solids stay as they are.
    std::vector<TopoDS_Shape> kept;
    int solids = 0;
    TopoDS_Shape only_solid;
    for (TopoDS_Iterator it(result); it.More(); it.Next())
        if (it.Value().ShapeType() == TopAbs_SOLID) {
            ++solids;
            only_solid = it.Value();
        }
    if (solids == 1) {
        double at_least = 0;
        if (!one_solid_is_sliver(only_solid, body, tools, op, below, at_least)) {
            last_bound = at_least;
            return result;
        }
    }
    double kept_volume = 0;
    for (TopoDS_Iterator it(result); it.More(); it.Next()) {
        const TopoDS_Shape& piece = it.Value();
        if (piece.ShapeType() != TopAbs_SOLID) {
            kept.push_back(piece);
            continue;
        }
        if (box_volume(piece) >= below)
            if (const double v = volume(piece); v >= below) {
                kept_volume += v;
                kept.push_back(piece);
                continue;
            }
        ++dropped;
    }
    last_bound = kept_volume;
    if (dropped == 0) return result;
    if (kept.empty()) return TopoDS_Shape();
    BRep_Builder builder;
    TopoDS_Compound out;
    builder.MakeCompound(out);
    for (const TopoDS_Shape& piece : kept) builder.Add(out, piece);
    return out;
}

void keep_volume_known(const TopoDS_Shape& registered) {
    last_result.shape = registered.IsNull() ? Handle(TopoDS_TShape)() : registered.TShape();
    last_result.at_least = last_bound * (1 - kMergeMargin);
    last_bound = 0;
}

void set_dropped_by_last(int dropped) { dropped_by_last = dropped; }

}  // namespace kernel

extern "C" int px_boolean_dropped(void) { return kernel::dropped_by_last; }
