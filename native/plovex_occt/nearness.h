// Where a point stands to the elements of a body: how far it lies from one element (and the
// element's point nearest it), which faces and edges the line through it along a direction meets,
// and which way a face looks at a point on it. What the searches that find a picked element again
// on a changed body are built from; inside the kernel only, like kernel.h.
#pragma once

#include <optional>
#include <vector>

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

namespace kernel {

// An element of a map (its index, from 1) with a distance and its point that the distance was
// measured to.
struct Near {
    int index = 0;
    double distance = 0;
    gp_Pnt point;
};

// The distance from p to the element and the element's nearest point; none when the element
// lies farther than `reach` or the distance cannot be measured.
std::optional<Near> distance_within(const TopoDS_Shape& element, const gp_Pnt& p, double reach);

// The outward normal of a face (the surface's normal, turned for a reversed face) at a point on
// or near it; none where the surface has no normal.
std::optional<gp_Dir> outward_normal(const TopoDS_Face& face, const gp_Pnt& at);

// The faces of `faces` that the line through p along d meets within `reach` either way, inside
// them or on their boundary (a seam of a closed surface included); the distance is how far along
// the line the meeting lies from p. A face met twice is listed twice.
std::vector<Near> faces_met(const TopoDS_Shape& shape, const TopTools_IndexedMapOfShape& faces, const gp_Pnt& p,
                            const gp_Dir& d, double reach);

// Whether the edge comes within `tolerance` of the line through p along d (within `reach` of p
// either way); if so, the edge's point there nearest p along the line, with that distance.
std::optional<Near> edge_met(const TopoDS_Shape& edge, const gp_Pnt& p, const gp_Dir& d, double reach,
                             double tolerance);

}  // namespace kernel
