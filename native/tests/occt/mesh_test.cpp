// Meshing never writes into a registered shape: the kernel meshes a private copy, while copies of
// one registered shape (px_copy) share their faces and so could not be meshed in place safely.
#include <gtest/gtest.h>

#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "kernel.h"
#include "kernel_helpers.h"
#include "mesh.h"

namespace {

int triangulated_faces(const TopoDS_Shape& shape) {
    int n = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location location;
        if (!BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), location).IsNull()) ++n;
    }
    return n;
}

}  // namespace

TEST(occtMesh, CopiesShareFacesButMeshingLeavesThemUntouched) {
    kt::Id body = kt::box(0, 0, 0, 3, 2, 1);
    kt::Id copy = px_copy(body);
    TopoDS_Shape a, b;
    ASSERT_TRUE(kernel::get(body, a));
    ASSERT_TRUE(kernel::get(copy, b));
    TopExp_Explorer fa(a, TopAbs_FACE), fb(b, TopAbs_FACE);
    EXPECT_EQ(fa.Current().TShape(), fb.Current().TShape());  // why meshing in place would race

    const TopoDS_Shape meshed = kernel::mesh_copy(b, 0.01, 0.3);
    EXPECT_EQ(triangulated_faces(meshed), 6);
    EXPECT_EQ(triangulated_faces(a), 0);
    EXPECT_EQ(triangulated_faces(b), 0);
    for (TopExp_Explorer m(meshed, TopAbs_FACE); m.More(); m.Next()) {
        for (TopExp_Explorer o(a, TopAbs_FACE); o.More(); o.Next()) {
            EXPECT_NE(m.Current().TShape(), o.Current().TShape());
        }
    }
}
