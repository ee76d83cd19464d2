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

// Every face of the shape, each occurrence counted, closed shells or not: the area is the sum of
// the face areas; the volume and its centre are the boundary integrals of the divergence theorem,
// so for a closed shell they are those of the enclosed solid. With no volume (a wire, a lone
// planar face) the centre is the origin. None when a face cannot be integrated this way (a face without
// edges, an edge without a parameter curve on its face, a value that is not finite).
std::optional<MassProps> mass_props(const TopoDS_Shape& shape);

}  // namespace kernel
