// Meshing on private copies (see mesh.h for why). Under ThreadSanitizer each face and edge that is
// about to be meshed is reported to the race detector as written: OpenCASCADE itself is not
// instrumented, so without this the detector could not see two threads meshing one face.
//
// Plane faces are triangulated from their boundary nodes alone, and while they are, thin
// triangles along long straight edges have circumcircles far larger than the face. The
// triangulator keeps circumcircles in a grid of cells and enters each circle into every cell its
// box covers, so on a face with many holes (a plate with a pattern of a thousand) the library's
// grid, 2^log10(nodes) cells along each side, spends most of the meshing entering and reading
// those circles: a grid a quarter as fine meshes such a plate three times faster. The grid only
// speeds up the search for the circles a node falls in, so the triangles are the same.
#include "mesh.h"

#include <algorithm>
#include <utility>

#include <BRepMesh_Context.hxx>
#include <BRepMesh_DefaultRangeSplitter.hxx>
#include <BRepMesh_DelaunayBaseMeshAlgo.hxx>
#include <BRepMesh_DelaunayNodeInsertionMeshAlgo.hxx>
#include <BRepMesh_FaceDiscret.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepMesh_MeshAlgoFactory.hxx>
#include <IMeshTools_MeshAlgoFactory.hxx>
#include <TopExp_Explorer.hxx>

#include "kernel.h"
#include "topology_copy.h"

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_write8(void* address);
#endif

namespace kernel {

namespace {

void announce_writes([[maybe_unused]] const TopoDS_Shape& shape) {
#if defined(__SANITIZE_THREAD__)
    for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE}) {
        for (TopExp_Explorer ex(shape, kind); ex.More(); ex.Next()) {
            __tsan_write8(ex.Current().TShape().get());
        }
    }
#endif
}

// The library's algorithm for plane faces, with the coarser circle grid.
using PlaneAlgoBase =
    BRepMesh_DelaunayNodeInsertionMeshAlgo<BRepMesh_DefaultRangeSplitter, BRepMesh_DelaunayBaseMeshAlgo>;

class PlaneAlgo : public PlaneAlgoBase {
protected:
    std::pair<Standard_Integer, Standard_Integer> getCellsCount(const Standard_Integer nodes) override {
        const auto [u, v] = PlaneAlgoBase::getCellsCount(nodes);
        return {std::max(1, u / 4), std::max(1, v / 4)};
    }
};

// The library's algorithms, but PlaneAlgo for the plane faces it would mesh with PlaneAlgoBase.
class AlgoFactory : public IMeshTools_MeshAlgoFactory {
public:
    Handle(IMeshTools_MeshAlgo)
        GetAlgo(const GeomAbs_SurfaceType type, const IMeshTools_Parameters& parameters) const override {
        if (type == GeomAbs_Plane && parameters.InternalVerticesMode) return new PlaneAlgo;
        return library_->GetAlgo(type, parameters);
    }

private:
    Handle(BRepMesh_MeshAlgoFactory) library_ = new BRepMesh_MeshAlgoFactory;
};

}  // namespace

void mesh_in_place(const TopoDS_Shape& shape, double lin, double ang, bool parallel) {
    announce_writes(shape);
    BRepMesh_IncrementalMesh mesher;
    mesher.SetShape(shape);
    IMeshTools_Parameters& parameters = mesher.ChangeParameters();
    parameters.Deflection = lin;
    parameters.Angle = ang;
    parameters.Relative = Standard_False;
    parameters.InParallel = parallel ? Standard_True : Standard_False;
    Handle(BRepMesh_Context) context = new BRepMesh_Context(parameters.MeshAlgo);
    context->SetFaceDiscret(new BRepMesh_FaceDiscret(new AlgoFactory));
    mesher.Perform(context, job_range());
}

TopoDS_Shape mesh_copy(const TopoDS_Shape& shape, double lin, double ang, bool parallel) {
    TopoDS_Shape copy = TopologyCopy(Vertices::shared)(shape);
    mesh_in_place(copy, lin, ang, parallel);
    return copy;
}

}  // namespace kernel
