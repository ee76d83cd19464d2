// Measuring registered shapes: minimum distance, tight bounding box, volume, area and centre of
// mass (integrated to the precision of the geometry, mass_props.h), and the number of solids.
#include <optional>

#include <BRepBndLib.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <gp_XYZ.hxx>

#include "kernel.h"
#include "mass_props.h"
#include "plovex_occt.h"

using namespace kernel;

extern "C" {

double px_distance(int a, int b) {
    // Quiet: a computation that throws or is not done answers -1 with an empty error text.
    return guarded(
        -1.0,
        [&] {
            TopoDS_Shape sa, sb;
            if (!get(a, sa) || !get(b, sb)) return -1.0;
            BRepExtrema_DistShapeShape distance(sa, sb);
            return distance.IsDone() ? distance.Value() : -1.0;
        },
        Quiet::yes);
}

int px_bbox(int id, double* out) {
    return guarded(0, [&] {
        if (!present(out)) return 0;
        TopoDS_Shape shape;
        if (!get(id, shape)) return 0;
        // The optimal box follows each face's surface to its extremes, a free-form patch as much as
        // a plane: a box over a patch's control points, or over a mesh, reads a size the part does
        // not have. Its search stops at a tolerance that grows with the coordinates, so it runs on
        // the shape moved to the origin (a free-form face 250 mm out came 0.015 short of its top).
        Bnd_Box rough;
        BRepBndLib::Add(shape, rough, Standard_False);
        gp_XYZ centre(0, 0, 0);
        if (!rough.IsVoid()) {
            double x0, y0, z0, x1, y1, z1;
            rough.Get(x0, y0, z0, x1, y1, z1);
            centre = gp_XYZ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
        }
        gp_Trsf to_origin;
        to_origin.SetTranslation(gp_Vec(centre.Reversed()));
        Bnd_Box box;
        BRepBndLib::AddOptimal(shape.Moved(TopLoc_Location(to_origin)), box, Standard_False, Standard_False);
        if (box.IsVoid()) {
            centre = gp_XYZ(0, 0, 0);
            BRepBndLib::Add(shape, box, Standard_True);
        }
        if (box.IsVoid()) return 0;
        box.SetGap(0.0);
        box.Get(out[0], out[1], out[2], out[3], out[4], out[5]);
        for (int i = 0; i < 3; ++i) {
            out[i] += centre.Coord(i + 1);
            out[i + 3] += centre.Coord(i + 1);
        }
        return 1;
    });
}

int px_mass_props(int id, double* out) {
    return guarded(0, [&] {
        if (!present(out)) return 0;
        TopoDS_Shape shape;
        if (!get(id, shape)) return 0;
        if (const std::optional<MassProps> props = kernel::mass_props(shape)) {
            out[0] = props->volume;
            out[1] = props->area;
            out[2] = props->centre.X();
            out[3] = props->centre.Y();
            out[4] = props->centre.Z();
            return 1;
        }
        // A face that the kernel's own integration cannot take: the library's, at its fixed order,
        // over the same faces.
        GProp_GProps volume, surface;
        BRepGProp::VolumeProperties(kernel::volume_part(shape), volume, Standard_False, Standard_False, Standard_False);
        BRepGProp::SurfaceProperties(shape, surface, Standard_False, Standard_False);
        const gp_Pnt centre = volume.CentreOfMass();
        out[0] = volume.Mass();
        out[1] = surface.Mass();
        out[2] = centre.X();
        out[3] = centre.Y();
        out[4] = centre.Z();
        return 1;
    });
}

int px_solid_count(int id) {
    return guarded(-1, [&] {
        TopoDS_Shape shape;
        if (!get(id, shape)) return -1;
        int count = 0;
        for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) ++count;
        return count;
    });
}

int px_face_count(int id) {
    return guarded(-1, [&] {
        TopoDS_Shape shape;
        if (!get(id, shape)) return -1;
        int count = 0;
        for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) ++count;
        return count;
    });
}

int px_solid_at(int id, int index) {
    return guarded(0, [&] {
        TopoDS_Shape shape;
        if (!get(id, shape)) return 0;
        int at = 0;
        for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next(), ++at)
            if (at == index) return put(ex.Current());
        fail("solid index out of range");
        return 0;
    });
}

}  // extern "C"
