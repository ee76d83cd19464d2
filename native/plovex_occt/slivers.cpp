// Sliver solids: a Boolean whose tool face grazes the body (a plane tangent to a thread's crest,
// faces that meet within the fuzzy value) leaves specks of solid that no designer made, drawn as
// dots and exported as solids. Every Boolean's result passes through here; the solids far below
// the scale of the body it worked on are dropped, and the count is kept for px_boolean_dropped.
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

#include "kernel.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

thread_local int dropped_by_last = 0;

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

TopoDS_Shape without_slivers(const TopoDS_Shape& result, const TopoDS_Shape& body,
                             const std::vector<TopoDS_Shape>& tools, bool fused, int& dropped) {
    dropped = 0;
    if (result.IsNull()) return result;
    const double below = sliver_volume(body);
    if (result.ShapeType() == TopAbs_SOLID) {
        // A fuse's one solid holds every solid it was made of, so it is no sliver when one of them
        // is none: the tools are small as a rule, and integrating one of them costs little against
        // the whole body.
        if (fused && holds_a_non_sliver(tools, below)) return result;
        if (is_sliver(result, below)) dropped = 1;
        return dropped ? TopoDS_Shape() : result;
    }
    if (result.ShapeType() != TopAbs_COMPOUND) return result;
    // A Boolean answers a compound of its pieces; the pieces other than solids stay as they are.
    std::vector<TopoDS_Shape> kept;
    int solids = 0;
    for (TopoDS_Iterator it(result); it.More(); it.Next()) solids += it.Value().ShapeType() == TopAbs_SOLID;
    if (solids == 1 && fused && holds_a_non_sliver(tools, below)) return result;
    for (TopoDS_Iterator it(result); it.More(); it.Next()) {
        if (it.Value().ShapeType() == TopAbs_SOLID && is_sliver(it.Value(), below)) ++dropped;
        else kept.push_back(it.Value());
    }
    if (dropped == 0) return result;
    if (kept.empty()) return TopoDS_Shape();
    BRep_Builder builder;
    TopoDS_Compound out;
    builder.MakeCompound(out);
    for (const TopoDS_Shape& piece : kept) builder.Add(out, piece);
    return out;
}

void set_dropped_by_last(int dropped) { dropped_by_last = dropped; }

}  // namespace kernel

extern "C" int px_boolean_dropped(void) { return kernel::dropped_by_last; }
