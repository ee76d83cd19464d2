// Private copies of registered shapes for the algorithms that write into the shapes they are given:
// the mesher stores triangulations in faces and polygons in edges, a Boolean in its fast
// (destructive) mode widens tolerances and adds parameter curves in place, a sweep adds vertex
// parameters to its base. Registered shapes never change (mesh.h), so such an algorithm works on
// a copy of the topology. The copy keeps the geometry (curves and surfaces are never changed in
// place) and copies each element once however many places it is used at, so an element placed
// twice (a prism's top face is its bottom face moved) stays one element, as in the original; a
// per-placement copy (BRepBuilderAPI_Copy) makes two of it, which the mesher then meshes twice.
#pragma once

#include <unordered_map>

#include <TopoDS_Shape.hxx>
#include <TopoDS_TShape.hxx>

namespace kernel {

enum class Vertices { shared, copied };

// The shapes copied with one map, so that what they share stays shared between the copies. With
// Vertices::shared the copies use the originals' vertices, for algorithms that never write into
// vertices (the mesher).
class TopologyCopy {
public:
    explicit TopologyCopy(Vertices vertices) : vertices_(vertices) {}

    // The copy of the shape, placed and oriented as the shape.
    TopoDS_Shape operator()(const TopoDS_Shape& shape);

private:
    Vertices vertices_;
    std::unordered_map<const TopoDS_TShape*, Handle(TopoDS_TShape)> made_;
};

}  // namespace kernel
