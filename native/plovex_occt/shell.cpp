// Hollowing a solid to a wall thickness with named faces opened. No single OpenCASCADE
// construction shells every body, so px_shell walks a ladder of roads: four settings of the
// join-offset thick solid, an inner offset cut out of the body, and a simple offset of the body's
// remaining faces. The simple offset comes first for smooth form bodies (the join offset handles
// their B-spline faces badly), where the remaining faces meet in smooth form seams; for every other
// body it is the last road, taken only when its wall holds a plausible volume, since faces offset
// one by one leave the corners of sharp edges out. A closed shell (no face opened) is the body less
// its inward offset. Every road starts from the body itself, every attempt swallows its own
// failures, and the first candidate that is valid and has a plausible volume is the answer.
#include <cmath>
#include <string_view>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shell.hxx>

#include "form_registry.h"
#include "kernel.h"
#include "modelling.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

constexpr std::string_view kShellFailed =
    "shell failed - OCCT could not offset this shape's faces (try another wall thickness, or fewer faces to remove)";
constexpr double kTolerance = 1e-4;

struct JoinSetting {
    GeomAbs_JoinType join;
    bool intersection;
    bool remove_internal_edges;
};

constexpr JoinSetting kLadder[] = {
    {GeomAbs_Arc, false, false},
    {GeomAbs_Intersection, false, false},
    {GeomAbs_Intersection, true, true},
    {GeomAbs_Arc, true, true},
};

bool accepted(const TopoDS_Shape& candidate, double v0) {
    if (candidate.IsNull()) return false;
    if (!within_shell_bounds(std::abs(signed_volume(candidate)), v0)) return false;
    return BRepCheck_Analyzer(candidate, Standard_True, Standard_False).IsValid();
}

// A wall made of faces of that area and thickness t holds about area·t; offsets of faces that meet
// at sharp edges leave the corners out and fall far below that (a creased cube: under half).
constexpr double kLeastWallShare = 0.75;
constexpr double kMostWallShare = 1.25;

// The body's faces other than the opened ones, offset as one loose shell. With check_wall the
// result must hold a plausible share of the remaining faces' area times the wall.
TopoDS_Shape simple_shell(const TopoDS_Shape& body, const TopTools_ListOfShape& open, double t, double v0,
                          bool check_wall) {
    return attempt([&] {
        BRep_Builder builder;
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        int added = 0;
        for (TopExp_Explorer ex(body, TopAbs_FACE); ex.More(); ex.Next()) {
            if (holds_same(open, ex.Current())) continue;
            builder.Add(shell, ex.Current());
            ++added;
        }
        if (added == 0) return TopoDS_Shape();
        BRepOffsetAPI_MakeThickSolid maker;
        maker.MakeThickSolidBySimple(shell, -t);
        maker.Build();
        if (!maker.IsDone() || maker.Shape().IsNull()) return TopoDS_Shape();
        if (!accepted(maker.Shape(), v0)) return TopoDS_Shape();
        if (check_wall) {
            GProp_GProps props;
            BRepGProp::SurfaceProperties(shell, props, Standard_False, Standard_False);
            const double wall = props.Mass() * t;
            const double volume = std::abs(signed_volume(maker.Shape()));
            if (volume < kLeastWallShare * wall || volume > kMostWallShare * wall) return TopoDS_Shape();
        }
        return maker.Shape();
    });
}

// Whether every edge that two remaining faces share is a smooth seam between form faces. Only
// there do the faces, each offset on its own, close up into a wall: where they meet at a sharp edge
// the loose offsets leave the corners out, and the volume comes out far too small.
bool smooth_remaining(const TopoDS_Shape& body, const TopTools_ListOfShape& open) {
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    TopExp::MapShapesAndAncestors(body, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    for (int i = 1; i <= edge_faces.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edge_faces.FindKey(i));
        if (BRep_Tool::Degenerated(edge)) continue;
        bool rim = false;
        for (TopTools_ListOfShape::Iterator it(edge_faces(i)); it.More(); it.Next())
            rim = rim || holds_same(open, it.Value());
        // the rim of an opened face is where the wall ends
        if (rim) continue;
        if (!formSeam(edge, edge_faces)) return false;
    }
    return true;
}

TopoDS_Shape thick_solid(const TopoDS_Shape& body, const TopTools_ListOfShape& open, double t, double v0,
                         const JoinSetting& setting) {
    return attempt([&] {
        BRepOffsetAPI_MakeThickSolid maker;
        maker.MakeThickSolidByJoin(body, open, -t, kTolerance, BRepOffset_Skin, setting.intersection, Standard_False,
                                   setting.join, setting.remove_internal_edges, job_range());
        maker.Build();
        if (!maker.IsDone()) return TopoDS_Shape();
        return accepted(maker.Shape(), v0) ? unify(maker.Shape()) : TopoDS_Shape();
    });
}

// The solid inside an offset result: the result itself, its first solid, or its first shell
// closed into a solid.
TopoDS_Shape inner_solid(const TopoDS_Shape& offset) {
    if (offset.IsNull()) return TopoDS_Shape();
    if (offset.ShapeType() == TopAbs_SOLID) return offset;
    TopExp_Explorer solids(offset, TopAbs_SOLID);
    if (solids.More()) return solids.Current();
    TopExp_Explorer shells(offset, TopAbs_SHELL);
    if (!shells.More()) return TopoDS_Shape();
    BRepBuilderAPI_MakeSolid maker(TopoDS::Shell(shells.Current()));
    if (!maker.IsDone()) return TopoDS_Shape();
    TopoDS_Solid solid = maker.Solid();
    BRepLib::OrientClosedSolid(solid);
    return solid;
}

// The least share of the body that cutting the inner offset out must take away.
constexpr double kLeastCavityShare = 1e-6;

// The body less its inward offset, with a slab 1.5 walls deep cut away under each opened face.
TopoDS_Shape offset_and_cut(const TopoDS_Shape& body, const TopTools_ListOfShape& open, double t, double v0) {
    return attempt([&] {
        TopoDS_Shape inner;
        for (GeomAbs_JoinType join : {GeomAbs_Arc, GeomAbs_Intersection}) {
            BRepOffsetAPI_MakeOffsetShape offset;
            offset.PerformByJoin(body, -t, kTolerance, BRepOffset_Skin, Standard_False, Standard_False, join,
                                 Standard_False, job_range());
            if (!offset.IsDone()) continue;
            // The offset gives its faces in an order of memory addresses, and the cut below
            // answers differently for the same faces in another order: where the offset closes a
            // wall up (a ring no thicker than two walls), it took all of the body in one process
            // and nothing in the next.
            const TopoDS_Shape candidate = inner_solid(in_fixed_order(offset.Shape()));
            if (candidate.IsNull()) continue;
            // The same body's offset now and then comes out inside out (a negative volume), and
            // cutting the complement of the inner solid would take the whole body away.
            const double volume = signed_volume(candidate);
            if (std::abs(volume) < 1e-9) continue;
            inner = volume < 0 ? candidate.Reversed() : candidate;
            break;
        }
        if (inner.IsNull()) return TopoDS_Shape();
        std::optional<TopoDS_Shape> hollow = cut(body, inner);
        if (!hollow) return TopoDS_Shape();
        // Where the walls from both sides meet (a section no thicker than two walls) the offset
        // closes up into a sliver, and cutting it out takes nothing away: the body with only a
        // slab cut from under its opened faces would pass for a shell with no cavity.
        if (v0 - std::abs(signed_volume(*hollow)) <= kLeastCavityShare * v0) return TopoDS_Shape();
        for (TopTools_ListOfShape::Iterator it(open); it.More(); it.Next()) {
            BRepOffsetAPI_MakeThickSolid slab;
            slab.MakeThickSolidBySimple(it.Value(), -1.5 * t);
            slab.Build();
            if (!slab.IsDone()) return TopoDS_Shape();
            hollow = cut(*hollow, slab.Shape());
            if (!hollow) return TopoDS_Shape();
        }
        return accepted(*hollow, v0) ? unify(*hollow) : TopoDS_Shape();
    });
}

int shell(int id, int n, const double* points, double t) {
    if (!finite(points, 3 * n) || !finite({t})) return 0;
    TopoDS_Shape body;
    if (!get(id, body)) return 0;
    TopTools_ListOfShape open;
    if (!pick(body, TopAbs_FACE, n, points, open)) return 0;
    const double v0 = std::abs(signed_volume(body));

    // the simple offset is sound only where the remaining faces meet smoothly (a smooth form body)
    const bool smooth = !open.IsEmpty() && hasFormFaces(body) && smooth_remaining(body, open);
    if (smooth) {
        const TopoDS_Shape result = simple_shell(body, open, t, v0, false);
        if (!result.IsNull()) return put(in_fixed_order(result));
    }
    // With no face to open, the thick-solid builder answers only the inward offset of the body,
    // not the body hollowed around it: a closed shell is made by the offset-and-cut road alone.
    if (!open.IsEmpty()) {
        for (const JoinSetting& setting : kLadder) {
            const TopoDS_Shape result = thick_solid(body, open, t, v0, setting);
            if (!result.IsNull()) return put(in_fixed_order(result));
        }
    }
    {
        const TopoDS_Shape result = offset_and_cut(body, open, t, v0);
        if (!result.IsNull()) return put(in_fixed_order(result));
    }
    // the last resort: smooth form bodies as above, every other body only with a wall of plausible
    // volume
    if (!open.IsEmpty()) {
        const TopoDS_Shape result = simple_shell(body, open, t, v0, !smooth);
        if (!result.IsNull()) return put(in_fixed_order(result));
    }
    fail(kShellFailed);
    return 0;
}

}  // namespace

}  // namespace kernel

extern "C" int px_shell(int id, int n, const double* points, double thickness) {
    return kernel::guarded(0, [&] { return kernel::shell(id, n, points, thickness); });
}
