// Volume, surface area and centre of mass measured to the precision of the geometry. OpenCASCADE
// 7.6 integrates faces at a fixed order, which is off by about 2 % on the area of a face bounded by
// a closed chain of Bezier spans and by about 0.6 % on the volume of its extrusion. Its
// precision-driven variant refines only along the face boundary and misses by more still on the
// walls of an extruded spline or ellipse, and its Gauss-Kronrod volume can run for minutes on a
// plain revolved rectangle. So the kernel integrates the faces itself.
#pragma once

#include <optional>

#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

namespace kernel {

struct MassProps {
    double volume = 0;
    double area = 0;
    gp_Pnt centre;  // of the volume
};

// The area is the sum of the areas of all the shape's faces, each occurrence counted. The volume
// and its centre are the boundary integrals of the divergence theorem over the faces that bound a
// volume: those of the shape's closed solids when it holds any (a face or open shell lying beside
// them encloses nothing and would only shift the sum), otherwise every face, so that a closed
// shell on its own still gives the solid it encloses. With no volume (a wire, a lone planar face)
// the centre is the origin. None when a face cannot be integrated this way (a face without edges,
// an edge without a parameter curve on its face, a value that is not finite).
std::optional<MassProps> mass_props(const TopoDS_Shape& shape);

// The part of the shape whose faces bound its volume, as mass_props takes it: a compound of the
// shape's closed solids when it holds any, otherwise the shape itself.
TopoDS_Shape volume_part(const TopoDS_Shape& shape);

}  // namespace kernel
