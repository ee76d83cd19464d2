// Many threads mesh copies of one shared shape at once, the way several rebuilds tessellate a body
// imported once and handed out with px_copy, while others copy, measure and free it. Under
// ThreadSanitizer this shows the kernel's meshing touches no shared face (mesh.h).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "kernel.h"
#include "kernel_helpers.h"
#include "mesh.h"

namespace {

// Triangles over all faces, read from the meshed copy (in this, instrumented, code).
int triangles(const TopoDS_Shape& shape) {
    int n = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), location);
        if (!t.IsNull()) n += t->NbTriangles();
    }
    return n;
}

}  // namespace

TEST(occtConcurrentMesh, CopiesOfOneShapeMeshAtOnceWithoutSharing) {
    // A plate with a hole: planar and curved faces.
    std::vector<double> segs;
    kt::rect(segs, 0, 0, 20, 10);
    kt::circle(segs, 10, 5, 3);
    const int counts[2] = {4, 1};
    const int face = px_face_from_loops(kt::kXY.data(), 2, counts, segs.data());
    const int shared = px_prism(face, 0, 0, 4);
    px_free(face);
    ASSERT_NE(shared, 0);

    constexpr int kThreads = 6;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 4; ++round) {
                const int mine = px_copy(shared);
                TopoDS_Shape shape;
                if (!kernel::get(mine, shape)) {
                    ++wrong;
                    continue;
                }
                const TopoDS_Shape meshed = kernel::mesh_copy(shape, 0.05 + 0.01 * t, 0.3);
                if (triangles(meshed) == 0) ++wrong;
                double box[6];
                if (!px_bbox(mine, box)) ++wrong;
                px_free(mine);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);

    TopoDS_Shape original;
    ASSERT_TRUE(kernel::get(shared, original));
    EXPECT_EQ(triangles(original), 0);  // nothing was written into the registered shape
    px_free(shared);
    EXPECT_EQ(kernel::registry().size(), 0u);
}
