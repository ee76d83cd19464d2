// Meshing on private copies (see mesh.h for why). Under ThreadSanitizer each face and edge that is
// about to be meshed is reported to the race detector as written: OpenCASCADE itself is not
// instrumented, so without this the detector could not see two threads meshing one face.
#include "mesh.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <TopExp_Explorer.hxx>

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

}  // namespace

void mesh_in_place(const TopoDS_Shape& shape, double lin, double ang, bool parallel) {
    announce_writes(shape);
    BRepMesh_IncrementalMesh mesher(shape, lin, Standard_False, ang, parallel ? Standard_True : Standard_False);
}

TopoDS_Shape mesh_copy(const TopoDS_Shape& shape, double lin, double ang, bool parallel) {
    TopoDS_Shape copy = TopologyCopy(Vertices::shared)(shape);
    mesh_in_place(copy, lin, ang, parallel);
    return copy;
}

}  // namespace kernel
