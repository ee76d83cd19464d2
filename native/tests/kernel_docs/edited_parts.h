// Parts edited upstream of their picks, for the corpus test of picks found again and for the
// replay's fuzz target. A part is written from two sets of its values: the shape's (the sketch
// dimensions, depths, radii, spacings a designer typed) and the picks' (where its edges, faces and
// hole positions were picked, as the workbench stores them: a point and a direction). Written with
// one set for both it is the part built directly at those values with its picks taken there;
// written with the shape's values edited and the picks' left as they were it is the same part
// after an upstream edit.
#pragma once

#include <string>

namespace kdoc {

// The plate: an 80 × 50 sketch on the XZ plane extruded 10 up y, its four upright edges filleted,
// a counterbored through hole patterned 3 × 2 along +x and -z, the bottom front edge chamfered 2,
// and shelled open at the top, the top picked 5 mm beside the first counterbore. Its wall of 1.5
// leaves a cavity under the counterbores' floors, 4 mm above the bottom (walls of 2 would meet).
struct Plate {
    double width = 80, length = 50, depth = 10, fillet = 5, cb_depth = 6, spacing = 25, chamfer = 2, wall = 1.5;
};
std::string plate_doc(const Plate& shape, const Plate& picks);

// The block: a 40 × 30 sketch on the XY plane extruded 20 up z, a Ø8 × 12 hole in the middle of the
// top with its rim rounded, the top front edge chamfered and the block shelled open at the front.
struct Block {
    double length = 40, depth = 20, hole = 8, hole_depth = 12, rim = 1, chamfer = 2, wall = 2;
};
std::string block_doc(const Block& shape, const Block& picks);

// The form cube: a cage of eight corners `size` wide about the origin, its top at `top`, creased on
// every edge or smooth (its faces B-spline surfaces either way); its side at +x thickened into a
// slab of its own and the cube shelled open at the top, each picked at its middle with its normal.
struct FormCube {
    double size = 10, top = 5, slab = 1, wall = 1;
    bool creased = true;
};
std::string form_doc(const FormCube& shape, const FormCube& picks);

// The barrel: a loft through circles of radius `low`, `middle` and `high` at z = 0, height / 2 and
// height, its one B-spline side thickened where it bulges at +x and the barrel shelled open at
// its top.
struct Barrel {
    double low = 5, middle = 8, high = 5, height = 10, slab = 1, wall = 1;
};
std::string barrel_doc(const Barrel& shape, const Barrel& picks);

// The sheet: a `width` × `length` plate of sheet metal, a flange on its far edge picked at the
// edge's middle, and a slab thickened on the plate's top picked near its front edge.
struct Sheet {
    double width = 100, length = 50, thickness = 2, flange = 20, angle = 90, slab = 1;
};
std::string sheet_doc(const Sheet& shape, const Sheet& picks);

// The channel: a W × D sheet-metal Face on the XY plane (thickness t, bend radius R, K 0.44), a
// 90° flange of length L on its front and on its back top edge, and a hem folded inward over the
// far edge of each flange, each edge picked half way along with its direction.
struct Channel {
    double width = 100, depth = 50, thickness = 2, length = 20, radius = 2;
};
std::string channel_doc(const Channel& shape, const Channel& picks);

}  // namespace kdoc
