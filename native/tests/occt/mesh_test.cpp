// Meshing never writes into a registered shape: the kernel meshes a private copy, while copies of
// one registered shape (px_copy) share their faces and so could not be meshed in place safely.
#include <gtest/gtest.h>

#include <vector>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "kernel.h"
#include "kernel_helpers.h"
#include "mesh.h"
#include "topology_copy.h"

namespace {

int triangulated_faces(const TopoDS_Shape& shape) {
    int n = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location location;
        if (!BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), location).IsNull()) ++n;
    }
    return n;
}

// Every face's triangulation: its nodes and then its triangles' node indices.
std::vector<std::vector<double>> triangulations(const TopoDS_Shape& shape) {
    std::vector<std::vector<double>> out;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), location);
        std::vector<double>& face = out.emplace_back();
        if (t.IsNull()) continue;
        for (int i = 1; i <= t->NbNodes(); ++i)
            face.insert(face.end(), {t->Node(i).X(), t->Node(i).Y(), t->Node(i).Z()});
        for (int i = 1; i <= t->NbTriangles(); ++i) {
            int a, b, c;
            t->Triangle(i).Get(a, b, c);
            face.insert(face.end(), {double(a), double(b), double(c)});
        }
    }
    return out;
}

}  // namespace

TEST(occtMesh, PlateWithManyHolesIsMeshedAsTheLibraryMeshesIt) {
    // Its plane faces have thousands of nodes, where the kernel's circle grid differs from the
    // library's.
    std::vector<double> segs;
    kt::rect(segs, 0, 0, 200, 150);
    std::vector<int> counts = {4};
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 8; ++j) {
            kt::circle(segs, 10 + 15 * i, 12 + 17 * j, 2 + 0.25 * (i % 3));
            counts.push_back(1);
        }
    }
    kt::Id face = px_face_from_loops(kt::kXY.data(), static_cast<int>(counts.size()), counts.data(), segs.data());
    ASSERT_NE(face, 0) << kt::err();
    kt::Id plate = px_prism(face, 0, 0, 4);
    ASSERT_NE(plate, 0) << kt::err();
    TopoDS_Shape shape;
    ASSERT_TRUE(kernel::get(plate, shape));

    const TopoDS_Shape ours = kernel::mesh_copy(shape, 0.02, 0.3);
    const TopoDS_Shape library = kernel::TopologyCopy(kernel::Vertices::shared)(shape);
    BRepMesh_IncrementalMesh(library, 0.02, Standard_False, 0.3, Standard_True);
    const auto a = triangulations(ours), b = triangulations(library);
    ASSERT_EQ(a.size(), b.size());
    std::size_t largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i], b[i]) << "face " << i;
        largest = std::max(largest, a[i].size());
    }
    EXPECT_GT(largest, 3u * 3000);  // a plane face of more than a thousand nodes
}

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
