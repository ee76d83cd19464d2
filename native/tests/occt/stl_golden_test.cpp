// The binary STL that the workbench writes (its golden file, written by src/mesh/ops/stlGolden.test.ts)
// read back by OpenCASCADE's STL readers: a 20 x 30 x 40 box moved to (1, 2, 3), 16 triangles,
// wound outwards, with the unit normal of every triangle as the file states it.
#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <OSD_Path.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>
#include <StlAPI_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kGolden = std::string(PLOVEX_TEST_DATA) + "/mesh/box_20x30x40.stl";

std::vector<unsigned char> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

float float_at(const std::vector<unsigned char>& bytes, size_t at) {
    float v;
    std::memcpy(&v, bytes.data() + at, 4);  // little-endian on every platform we build for
    return v;
}

}  // namespace

TEST(StlGolden, ReadsTheWorkbenchBinaryStlWithItsTrianglesAndBounds) {
    Handle(Poly_Triangulation) mesh = RWStl::ReadFile(OSD_Path(kGolden.c_str()));
    ASSERT_FALSE(mesh.IsNull()) << kGolden;
    EXPECT_EQ(mesh->NbTriangles(), 16);
    // the reader merges equal corners: the box's 8 corners and the two cap centres
    EXPECT_EQ(mesh->NbNodes(), 10);

    Bnd_Box box;
    double volume = 0;
    for (int t = 1; t <= mesh->NbTriangles(); ++t) {
        int a, b, c;
        mesh->Triangle(t).Get(a, b, c);
        const gp_XYZ pa = mesh->Node(a).XYZ(), pb = mesh->Node(b).XYZ(), pc = mesh->Node(c).XYZ();
        for (const gp_XYZ& p : {pa, pb, pc}) box.Add(gp_Pnt(p));
        volume += pa.Dot(pb.Crossed(pc)) / 6;
    }
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x0, -9, 1e-6);
    EXPECT_NEAR(y0, -13, 1e-6);
    EXPECT_NEAR(z0, -17, 1e-6);
    EXPECT_NEAR(x1, 11, 1e-6);
    EXPECT_NEAR(y1, 17, 1e-6);
    EXPECT_NEAR(z1, 23, 1e-6);
    EXPECT_NEAR(volume, 20.0 * 30 * 40, 1e-3);  // positive: every triangle faces out
}

TEST(StlGolden, ReadsTheFileAsAShapeOfOneFacePerTriangle) {
    TopoDS_Shape shape;
    ASSERT_TRUE(StlAPI_Reader().Read(shape, kGolden.c_str()));
    int faces = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) ++faces;
    EXPECT_EQ(faces, 16);
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    double x0, y0, z0, x1, y1, z1;
    box.SetGap(0);
    box.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x1 - x0, 20, 1e-6);
    EXPECT_NEAR(y1 - y0, 30, 1e-6);
    EXPECT_NEAR(z1 - z0, 40, 1e-6);
}

TEST(StlGolden, StatesTheUnitNormalOfEachTriangleAsItsCornersTurn) {
    const std::vector<unsigned char> bytes = file_bytes(kGolden);
    ASSERT_EQ(bytes.size(), 84u + 16u * 50u);
    uint32_t count;
    std::memcpy(&count, bytes.data() + 80, 4);
    ASSERT_EQ(count, 16u);
    for (uint32_t t = 0; t < count; ++t) {
        const size_t at = 84 + 50 * t;
        std::array<gp_XYZ, 4> v;  // the stated normal, then the three corners
        for (int k = 0; k < 4; ++k) {
            v[k] = gp_XYZ(float_at(bytes, at + 12 * k), float_at(bytes, at + 12 * k + 4),
                          float_at(bytes, at + 12 * k + 8));
        }
        const gp_XYZ turn = (v[2] - v[1]).Crossed(v[3] - v[1]);
        ASSERT_GT(turn.Modulus(), 0) << "triangle " << t;
        EXPECT_NEAR((turn / turn.Modulus() - v[0]).Modulus(), 0, 1e-6) << "triangle " << t;
        EXPECT_EQ(bytes[at + 48], 0);
        EXPECT_EQ(bytes[at + 49], 0);
    }
}
