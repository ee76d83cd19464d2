/* The kernel's public header read by a C compiler: it must declare every function in plain C.
 * A C caller makes a box through it, to show the declarations link as C sees them. */
#include "plovex_occt.h"

int c_box_id(double side) {
    const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double segs[24] = {0, 4, 0, 0, side, 0,    0, 4, side, 0, side, side,
                             0, 4, side, side, 0, side, 0, 4, 0, side, 0, 0};
    const int count = 4;
    int face = px_face_from_loops(plane, 1, &count, segs);
    int box = px_prism(face, 0, 0, side);
    px_free(face);
    return box;
}
