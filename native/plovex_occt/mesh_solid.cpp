// px_mesh_to_solid: a triangle mesh sewn into solids. Every triangle becomes a planar face, the
// faces are sewn, and every shell of the sewn result becomes a solid turned outward. The mesh must
// be whole: an index past the vertices, a coordinate that is not finite, a shell with a free or a
// shared-by-more-than-two edge, or a face left outside every shell refuses the whole mesh.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include "kernel.h"
#include "modelling.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

constexpr std::string_view kMeshNotClosed = "mesh is not closed - repair holes first";
constexpr std::string_view kMeshIndexOutOfRange = "mesh index out of range";
constexpr std::string_view kMeshNotFinite = "mesh coordinates must be finite";

// Sewing tolerance (mm) and the shortest triangle side that still makes a face (mm).
constexpr double kSewTolerance = 1e-4;
constexpr double kShortestSide = 1e-9;

bool valid_mesh(int nv, const float* positions, int nt, const std::uint32_t* indices) {
    if (nv < 0 || nt < 0) {
        fail("invalid argument");
        return false;
    }
    if ((nv > 0 && !present(positions)) || (nt > 0 && !present(indices))) return false;
    const std::size_t coords = static_cast<std::size_t>(nv) * 3;
    for (std::size_t i = 0; i < coords; ++i) {
        if (!std::isfinite(positions[i])) {
            fail(kMeshNotFinite);
            return false;
        }
    }
    const std::size_t corners = static_cast<std::size_t>(nt) * 3;
    for (std::size_t i = 0; i < corners; ++i) {
        if (indices[i] >= static_cast<std::uint32_t>(nv)) {
            fail(kMeshIndexOutOfRange);
            return false;
        }
    }
    return true;
}

// The triangle's planar face added to the sewing; a triangle with a side shorter than
// kShortestSide, or one the face builder refuses, is left out.
void add_triangle(BRepBuilderAPI_Sewing& sewing, const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c) {
    if (a.Distance(b) < kShortestSide || b.Distance(c) < kShortestSide || c.Distance(a) < kShortestSide) return;
    BRepBuilderAPI_MakePolygon polygon(a, b, c, Standard_True);
    if (!polygon.IsDone()) return;
    BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_True);
    if (face.IsDone()) sewing.Add(face.Face());
}

int mesh_to_solid(int nv, const float* positions, int nt, const std::uint32_t* indices) {
    if (!valid_mesh(nv, positions, nt, indices)) return 0;
    std::vector<gp_Pnt> points;
    points.reserve(static_cast<std::size_t>(nv));
    for (int i = 0; i < nv; ++i) {
        const float* p = positions + static_cast<std::size_t>(i) * 3;
        points.emplace_back(p[0], p[1], p[2]);
    }
    BRepBuilderAPI_Sewing sewing(kSewTolerance, Standard_True, Standard_True, Standard_True, Standard_False);
    for (int t = 0; t < nt; ++t) {
        const std::uint32_t* tri = indices + static_cast<std::size_t>(t) * 3;
        add_triangle(sewing, points[tri[0]], points[tri[1]], points[tri[2]]);
    }
    sewing.Perform(job_range());
    // A stopped sewing answers what it had sewn so far, which is no result.
    if (job_stopped()) {
        fail(kStopped);
        return 0;
    }
    const TopoDS_Shape sewn = sewing.SewedShape();
    // Free edges are holes; multiple edges (shared by more than two faces) are non-manifold.
    if (sewn.IsNull() || sewing.NbFreeEdges() > 0 || sewing.NbMultipleEdges() > 0 ||
        TopExp_Explorer(sewn, TopAbs_FACE, TopAbs_SHELL).More()) {
        fail(kMeshNotClosed);
        return 0;
    }
    BRep_Builder builder;
    TopoDS_Compound solids;
    builder.MakeCompound(solids);
    TopoDS_Shape last;
    int count = 0;
    for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next()) {
        const TopoDS_Shell& shell = TopoDS::Shell(ex.Current());
        if (!BRep_Tool::IsClosed(shell)) {
            fail(kMeshNotClosed);
            return 0;
        }
        BRepBuilderAPI_MakeSolid maker(shell);
        if (!maker.IsDone()) {
            fail(kMeshNotClosed);
            return 0;
        }
        ShapeFix_Solid fix(maker.Solid());
        fix.Perform(Message_ProgressRange());
        TopoDS_Shape solid = fix.Solid();
        if (signed_volume(solid) < 0) solid.Reverse();
        builder.Add(solids, solid);
        last = solid;
        ++count;
    }
    if (count == 0) {
        fail(kMeshNotClosed);
        return 0;
    }
    return put(count == 1 ? last : TopoDS_Shape(solids));
}

}  // namespace

}  // namespace kernel

extern "C" {

int px_mesh_to_solid(int nv, const float* positions, int nt, const std::uint32_t* indices) {
    return kernel::guarded(0, [&] { return kernel::mesh_to_solid(nv, positions, nt, indices); });
}

}  // extern "C"
