// Placing a body without copying it: the placed body is the same topology under a location, so a
// part placed ten thousand times holds its faces, curves and surfaces once. The kernel takes a
// location only for an exact rigid motion (no mirror, a scale of 1 to its own precision); any
// other placement matrix that px_transform accepts gets a moved copy instead, as before.
#include <cmath>

#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include "kernel.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

// The located body, or a null shape when the kernel takes no location for this matrix.
TopoDS_Shape located(const TopoDS_Shape& body, const double* m) {
    for (int i = 0; i < 12; ++i)
        if (!std::isfinite(m[i])) return {};
    try {
        gp_Trsf trsf;
        trsf.SetValues(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
        if (trsf.IsNegative()) return {};
        return body.Moved(TopLoc_Location(trsf));
    } catch (const Standard_Failure&) {
        return {};
    }
}

int place(int id, const double* m) {
    if (!present(m)) return 0;
    TopoDS_Shape body;
    if (!get(id, body)) return 0;
    const TopoDS_Shape placed = located(body, m);
    if (placed.IsNull()) return px_transform(id, m);
    return put(placed);
}

}  // namespace

}  // namespace kernel

extern "C" {

int px_place(int id, const double* matrix) {
    return kernel::guarded(0, [&] { return kernel::place(id, matrix); });
}

}  // extern "C"
