// How the kernel meshes shapes. Shapes in the registry share topology (px_copy, the unchanged faces
// of a boolean result, a cached STEP import used by several rebuilds at once), and meshing writes
// triangulations into the faces and edges it meshes. So the kernel never meshes a registered shape
// in place: every function that needs triangles (tessellation, STL export, the tight box of form
// bodies) meshes a private copy through mesh_copy and reads the triangles from that copy. Registered
// shapes therefore never change after registration, and any number of threads may mesh copies of
// one shape at once without a lock.
#pragma once

#include <TopoDS_Shape.hxx>

namespace kernel {

// A copy of the shape's topology (geometry and vertices shared, read-only; no triangulation copied;
// an element placed at several locations copied once, so that it is meshed once), meshed with
// BRepMesh_IncrementalMesh at the absolute linear deflection `lin` and the angular deflection `ang`.
TopoDS_Shape mesh_copy(const TopoDS_Shape& shape, double lin, double ang, bool parallel = true);

// Meshes `shape` itself. Only for a shape that the calling thread alone holds (mesh_copy's copy);
// never for a shape taken from the registry.
void mesh_in_place(const TopoDS_Shape& shape, double lin, double ang, bool parallel = true);

}  // namespace kernel
