// Seams between form faces in the mesh blob: two bicubic form patches that meet smoothly share an
// edge that gets no display line and the same normals on both sides; across a crease the edge
// stays and so do the normals of each face.
#include <cmath>

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include "blob_reader.h"
#include "form_registry.h"
#include "kernel.h"
#include "lib/rebuild_reply.h"

namespace {

// One bicubic patch over x0..x0+10, y 0..10: z = y²/20 (exactly, as a cubic) plus a slope along x.
Handle(Geom_BSplineSurface) patch(double x0, double slope) {
    const double zq[4] = {0, 0, 5.0 / 3, 5};
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const double x = x0 + 10.0 * i / 3;
            poles.SetValue(i + 1, j + 1, gp_Pnt(x, 10.0 * j / 3, zq[j] + slope * (x - 10)));
        }
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 0);
    knots.SetValue(2, 1);
    TColStd_Array1OfInteger mults(1, 2);
    mults.SetValue(1, 4);
    mults.SetValue(2, 4);
    return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
}

struct Seam {
    rt::MeshRec mesh;
    std::size_t seam_edges_without_line = 0;
    std::size_t compared_pairs = 0;  // coincident vertices of the two faces on x = 10
    double worst_normal_gap = 0;     // between the normals of those pairs
};

// Two patches meeting at x = 10 (the second tilted by `slope`), registered as form surfaces with
// the given crease flags on the first patch's u = 1 border, sewn and meshed into a blob.
Seam mesh_two_patches(double slope, bool crease) {
    const Handle(Geom_BSplineSurface) a = patch(0, 0), b = patch(10, slope);
    const std::uint8_t flags_a[4] = {0, static_cast<std::uint8_t>(crease ? 1 : 0), 0, 0};
    const std::uint8_t flags_b[4] = {0, 0, 0, 0};
    kernel::formRegister(a, 1, 1, flags_a);
    kernel::formRegister(b, 1, 1, flags_b);
    BRepBuilderAPI_Sewing sewing(1e-6);
    sewing.Add(BRepBuilderAPI_MakeFace(a, 1e-7).Face());
    sewing.Add(BRepBuilderAPI_MakeFace(b, 1e-7).Face());
    sewing.Perform();
    rebuild::Model model;
    model.shapes.push_back(occt::Shape::adopt(kernel::put(sewing.SewedShape())));
    model.report.bodies.resize(1);
    const auto reply = rt::read_reply(lib::pack_reply(model));
    Seam s;
    s.mesh = reply.meshes.at(0);
    const auto& m = s.mesh;
    for (const auto& e : m.edges) s.seam_edges_without_line += e.empty();
    // Vertices of face 0 and face 1 that coincide on x = 10.
    std::vector<std::size_t> first, second;
    for (std::size_t t = 0; t < m.tri_face.size(); ++t)
        for (int k = 0; k < 3; ++k) {
            const std::size_t v = m.indices[3 * t + k];
            if (std::abs(m.positions[3 * v] - 10) < 1e-6) (m.tri_face[t] == 0 ? first : second).push_back(v);
        }
    for (std::size_t a_v : first)
        for (std::size_t b_v : second) {
            double d = 0, gap = 0;
            for (int c = 0; c < 3; ++c) {
                d += std::pow(m.positions[3 * a_v + c] - m.positions[3 * b_v + c], 2);
                gap += std::pow(m.normals[3 * a_v + c] - m.normals[3 * b_v + c], 2);
            }
            if (d < 1e-10) {
                ++s.compared_pairs;
                s.worst_normal_gap = std::max(s.worst_normal_gap, std::sqrt(gap));
            }
        }
    return s;
}

TEST(FormSeam, SmoothSeamHasNoLineAndOneNormal) {
    const Seam s = mesh_two_patches(0.05, false);  // the faces meet at about 2.9°
    ASSERT_EQ(s.mesh.faces.size(), 2u);
    ASSERT_EQ(s.mesh.edges.size(), 7u);
    EXPECT_EQ(s.seam_edges_without_line, 1u);
    ASSERT_GT(s.compared_pairs, 0u);  // a gap below the bound says nothing without a pair
    EXPECT_LT(s.worst_normal_gap, 1e-6);
    for (std::size_t i = 0; i < s.mesh.normals.size(); i += 3)
        EXPECT_NEAR(std::hypot(s.mesh.normals[i], s.mesh.normals[i + 1], s.mesh.normals[i + 2]), 1, 1e-5);
}

TEST(FormSeam, CreaseOrSharpAngleKeepsTheEdge) {
    for (const auto& [slope, crease] : std::vector<std::pair<double, bool>>{{0.05, true}, {0.2, false}}) {
        const Seam s = mesh_two_patches(slope, crease);
        ASSERT_EQ(s.mesh.edges.size(), 7u);
        EXPECT_EQ(s.seam_edges_without_line, 0u) << slope;
        ASSERT_GT(s.compared_pairs, 0u) << slope;
        EXPECT_GT(s.worst_normal_gap, 0.01) << slope;  // each face keeps its own normals
    }
}

}  // namespace
