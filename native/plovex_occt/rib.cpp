// Ribs: a slab of the given thickness about an open sketch line, grown on the one side of the line
// where it closes against the body, and fused on. Both sides are tried; a side whose region runs
// out past the body is no rib, and of the sides that close, the smaller region wins.
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include "kernel.h"
#include "modelling.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

constexpr std::string_view kNeedsOpenLine = "rib needs an open sketch line";
constexpr std::string_view kLineTooShort = "rib line too short";
constexpr std::string_view kNoSide = "rib failed - extend the line so the rib can close against the part on one side";
constexpr std::string_view kSideBooleanFailed = "rib: clipping the rib against the part failed";
constexpr std::string_view kFuseFailed = "rib: joining the rib to the part failed";

// The line as a polyline: its vertices in connection order (a curved edge counts as its chord).
std::vector<gp_Pnt> line_points(const TopoDS_Wire& wire) {
    std::vector<gp_Pnt> points;
    BRepTools_WireExplorer ex(wire);
    // The first vertex seeds the list, and each edge then adds the end that is not the previous
    // point, so the points follow the line's connection order.
    if (ex.More()) points.push_back(BRep_Tool::Pnt(ex.CurrentVertex()));
    for (; ex.More(); ex.Next()) {
        TopoDS_Vertex first, last;
        TopExp::Vertices(ex.Current(), first, last, Standard_True);
        gp_Pnt p = BRep_Tool::Pnt(last);
        // An edge that runs against the wire order has its `last` vertex on the point just added,
        // so its `first` vertex is the new one.
        if (p.Distance(points.back()) < 1e-7) p = BRep_Tool::Pnt(first);
        points.push_back(p);
    }
    return points;
}

// The corners of a Bnd_Box indexed by axis, so the escape test in side_region can loop over x, y
// and z.
struct Box {
    double lo[3], hi[3];
};

Box bounds(const Bnd_Box& box) {
    Box b;
    box.Get(b.lo[0], b.lo[1], b.lo[2], b.hi[0], b.hi[1], b.hi[2]);
    return b;
}

// One side's region between the line and the body: the solids outside the body that touch the
// line, or nothing when one of them runs out past the reference box.
struct Side {
    // Set once any kept solid touches the line; volume is the sum of those solids' absolute
    // volumes.
    bool closes = false;
    double volume = 0;
    TopoDS_Compound solids;
};

// ok means the region was measured (it may hold no solid); dropped means this side gives no rib;
// failed means a Boolean errored, and rib then stops outright.
enum class SideStep { ok, dropped, failed };

SideStep side_region(const TopoDS_Shape& body, const TopoDS_Wire& line, const std::vector<gp_Pnt>& extended,
                     const gp_Vec& n, const gp_Vec& side, double t, const TopoDS_Shape& clip, const Box& ref,
                     Side& out) {
    // The polygon runs along the extended line, sunk half a thickness along n, and returns through
    // both ends shifted by `side`. The prism by n·t makes a slab centred on the sketch plane: with
    // t = 4 it spans −2 to +2.
    BRepBuilderAPI_MakePolygon polygon;
    const gp_Vec down = n * (-t / 2);
    for (const gp_Pnt& p : extended) polygon.Add(p.Translated(down));
    polygon.Add(extended.back().Translated(down + side));
    polygon.Add(extended.front().Translated(down + side));
    polygon.Close();
    if (!polygon.IsDone()) return SideStep::dropped;
    BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_True);
    if (!face.IsDone()) return SideStep::dropped;
    const TopoDS_Shape slab = BRepPrimAPI_MakePrism(face.Face(), n * t, Standard_False, Standard_True).Shape();
    // Clipping to the box keeps the region finite. Cutting the body away leaves only the empty
    // space beside the line.
    const std::optional<TopoDS_Shape> clipped = common(slab, clip);
    if (!clipped) return SideStep::failed;
    const std::optional<TopoDS_Shape> outside = cut(*clipped, body);
    if (!outside) return SideStep::failed;

    BRep_Builder builder;
    builder.MakeCompound(out.solids);
    for (TopExp_Explorer ex(*outside, TopAbs_SOLID); ex.More(); ex.Next()) {
        BRepExtrema_DistShapeShape distance(ex.Current(), line);
        // Only pieces within 0.001 of the unextended line count. Pockets elsewhere in the slab are
        // skipped.
        if (!distance.IsDone() || distance.Value() > 0.001) continue;
        Bnd_Box solid_box;
        BRepBndLib::Add(ex.Current(), solid_box, Standard_True);
        const Box b = bounds(solid_box);
        for (int i = 0; i < 3; ++i) {
            // The clip box lies 1 past ref, so a region open to the outside reaches past the 0.5
            // margin. One such piece drops the whole side.
            if (b.lo[i] < ref.lo[i] - 0.5 || b.hi[i] > ref.hi[i] + 0.5) return SideStep::dropped;
        }
        out.volume += std::abs(signed_volume(ex.Current()));
        builder.Add(out.solids, ex.Current());
        out.closes = true;
    }
    return SideStep::ok;
}

int rib(int body_id, int line_id, const double* plane, double t) {
    // The plane is 9 doubles, and its normal is read from the last three.
    if (!finite(plane, 9) || !finite({t})) return 0;
    TopoDS_Shape body, line;
    if (!get(body_id, body) || !get(line_id, line)) return 0;
    const gp_Vec n(dir(plane + 6));
    if (line.ShapeType() != TopAbs_WIRE) {
        fail(kNotWire);
        return 0;
    }
    const TopoDS_Wire wire = TopoDS::Wire(line);
    const std::vector<gp_Pnt> points = line_points(wire);
    if (points.size() < 2) {
        fail(kNeedsOpenLine);
        return 0;
    }

    // The line's points join the body's box, so a line that sticks out past the body does not
    // count as escaping.
    Bnd_Box ref_box;
    BRepBndLib::Add(body, ref_box, Standard_True);
    for (const gp_Pnt& p : points) ref_box.Add(p);
    const Box ref = bounds(ref_box);

    // Both vectors point outward from the line's ends: d1 from the second point to the first, d2
    // from the second-to-last point to the last.
    const gp_Vec d1(points[1], points[0]);
    const gp_Vec d2(points[points.size() - 2], points.back());
    if (d1.Magnitude() < 1e-9 || d2.Magnitude() < 1e-9) {
        fail(kLineTooShort);
        return 0;
    }
    // Reach is the reference box's diagonal plus 10, so the extended ends and each side's band run
    // past everything. A 30×40×0 box gives a diagonal of 50 and a reach of 60.
    const double reach = std::sqrt(ref_box.SquareExtent()) + 10;
    std::vector<gp_Pnt> extended = points;
    extended.front().Translate(d1.Normalized() * reach);
    extended.back().Translate(d2.Normalized() * reach);
    // This vector is perpendicular to the normal and to the chord between the extended ends.
    // Scaled by ±reach, it picks each of the two sides.
    const gp_Vec across = n.Crossed(gp_Vec(extended.front(), extended.back())).Normalized();

    const TopoDS_Shape clip = BRepPrimAPI_MakeBox(gp_Pnt(ref.lo[0] - 1, ref.lo[1] - 1, ref.lo[2] - 1),
                                                  gp_Pnt(ref.hi[0] + 1, ref.hi[1] + 1, ref.hi[2] + 1))
                                  .Shape();
    double best = 1e300;
    TopoDS_Shape chosen;
    for (const double s : {-1.0, 1.0}) {
        Side side;
        const SideStep step = side_region(body, wire, extended, n, across * (s * reach), t, clip, ref, side);
        if (step == SideStep::failed) {
            fail(kSideBooleanFailed);
            return 0;
        }
        // A side counts only when it closed with a nonzero volume. Of two such sides, the smaller
        // volume wins.
        if (step == SideStep::ok && side.closes && side.volume > 1e-9 && side.volume < best) {
            best = side.volume;
            chosen = side.solids;
        }
    }
    if (chosen.IsNull()) {
        fail(kNoSide);
        return 0;
    }
    const std::optional<TopoDS_Shape> joined = fuse(body, chosen);
    if (!joined) {
        fail(kFuseFailed);
        return 0;
    }
    // Merges the coplanar faces left where the rib meets the body.
    ShapeUpgrade_UnifySameDomain unifier(*joined, Standard_True, Standard_True, Standard_False);
    unifier.Build();
    return put(unifier.Shape());
}

}  // namespace

}  // namespace kernel

// Returns the id that rib registers for the result, or 0 when rib refuses.
extern "C" int px_rib(int body, int line, const double* plane, double thickness) {
    return kernel::guarded(0, [&] { return kernel::rib(body, line, plane, thickness); });
}
