// The two primitive solids on an axis: cylinder and (truncated) cone, standing on their base centre.
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gp_Ax2.hxx>

#include "kernel.h"
#include "plovex_occt.h"

using namespace kernel;

extern "C" {

int px_cylinder(const double* origin, const double* axis, double radius, double height) {
    return guarded(0, [&] {
        if (!present(origin) || !present(axis)) return 0;
        const gp_Ax2 frame(pnt(origin), dir(axis));
        return put(BRepPrimAPI_MakeCylinder(frame, radius, height).Shape());
    });
}

int px_cone(const double* origin, const double* axis, double r1, double r2, double height) {
    return guarded(0, [&] {
        if (!present(origin) || !present(axis)) return 0;
        const gp_Ax2 frame(pnt(origin), dir(axis));
        return put(BRepPrimAPI_MakeCone(frame, r1, r2, height).Shape());
    });
}

}  // extern "C"
