// Mesh to solid through the bridge: closed meshes become solids of the enclosed volume whichever
// way they are wound, every closed piece becomes a solid of its own, and open, non-manifold or
// corrupt meshes are refused with a text instead of a solid or a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "bridge/shape.h"
#include "kernel_docs.h"

using kdoc::cube_mesh;
using kdoc::MeshArrays;

namespace {

// The refusals below compare with this text by exact equality, so it must match the bridge's
// message character for character.
constexpr std::string_view kNotClosed = "mesh is not closed - repair holes first";

// The second mesh's triangles appended after the first's, its indices moved past the first's
// vertices.
MeshArrays joined(MeshArrays a, const MeshArrays& b) {
    // Positions are flat x, y, z triples, so the first mesh's vertex count is its length over
    // three: a 24-float cube gives base 8, and the second mesh's index 0 becomes 8.
    const auto base = static_cast<std::uint32_t>(a.positions.size() / 3);
    a.positions.insert(a.positions.end(), b.positions.begin(), b.positions.end());
    for (std::uint32_t i : b.indices) a.indices.push_back(i + base);
    return a;
}

// Swapping the second and third index of every triangle reverses each one's winding, so a closed
// mesh faces inwards; the loop stops before any trailing partial triangle.
MeshArrays inward(MeshArrays m) {
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) std::swap(m.indices[t + 1], m.indices[t + 2]);
    return m;
}

// Expects at least one whole triangle; taking one off a closed mesh leaves a hole, so the "open
// cube of 11 triangles" case below has 12 minus one.
MeshArrays without_last_triangle(MeshArrays m) {
    m.indices.resize(m.indices.size() - 3);
    return m;
}

occt::Result convert(const MeshArrays& m) { return occt::mesh_to_solid(m.positions, m.indices); }

TEST(MeshToSolid, ClosedMeshesBecomeOneSolidPerPiece) {
    struct Case {
        const char* name;
        MeshArrays mesh;
        std::vector<double> volumes;
    };
    // Each case lists the volume of every closed piece in the order solid_at hands them back, and
    // its length is the expected solid count.
    const std::vector<Case> cases = {
        {"cube", cube_mesh({0, 0, 0}, 10), {1000}},
        {"cube wound inwards", inward(cube_mesh({0, 0, 0}, 10)), {1000}},
        {"two cubes apart", joined(cube_mesh({0, 0, 0}, 10), cube_mesh({20, 0, 0}, 5)), {1000, 125}},
        {"cube with a degenerate sliver",
         [] {
             MeshArrays m = cube_mesh({-5, -5, -5}, 10);
             // A triangle that repeats vertex 0 has no area; the cube must still come out as one
             // solid of 1000.
             m.indices.insert(m.indices.end(), {0, 0, 1});
             return m;
         }(),
         {1000}},
    };
    for (const auto& c : cases) {
        const auto shape = convert(c.mesh);
        ASSERT_TRUE(shape) << c.name << ": " << shape.error();
        // ASSERT stops this case before solid_at is asked for places that do not exist.
        ASSERT_EQ(shape->solid_count().value(), static_cast<int>(c.volumes.size())) << c.name;
        double total = 0;
        for (std::size_t i = 0; i < c.volumes.size(); ++i) {
            const auto solid = shape->solid_at(static_cast<int>(i));
            ASSERT_TRUE(solid) << c.name << ": " << solid.error();
            const double v = solid->mass_props().value().volume;
            EXPECT_NEAR(v, c.volumes[i], 1e-6) << c.name << " piece " << i;
            total += v;
        }
        // The pieces' volumes must add up to the whole shape's: 1000 + 125 = 1125 for the two
        // cubes apart.
        EXPECT_NEAR(shape->mass_props().value().volume, total, 1e-6) << c.name;
    }
}

TEST(MeshToSolid, OpenNonManifoldAndCorruptMeshesAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        MeshArrays mesh;
        std::string want;
    };
    // Each refused case starts from a good cube of 8 vertices and 12 triangles and spoils one
    // thing.
    auto spoiled = [](auto change) {
        MeshArrays m = cube_mesh({0, 0, 0}, 10);
        change(m);
        return m;
    };
    const std::vector<Case> cases = {
        {"open cube of 11 triangles", without_last_triangle(cube_mesh({0, 0, 0}, 10)), std::string(kNotClosed)},
        {"closed cube beside an open one",
         joined(cube_mesh({0, 0, 0}, 10), without_last_triangle(cube_mesh({20, 0, 0}, 10))), std::string(kNotClosed)},
        {"one triangle", {{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}}, std::string(kNotClosed)},
        {"no triangles", {{0, 0, 0}, {}}, std::string(kNotClosed)},
        {"nothing at all", {}, std::string(kNotClosed)},
        {"a fin on a cube edge", spoiled([](MeshArrays& m) {
             // Vertex 8 sits above the cube, and the triangle 4, 5, 8 adds a third triangle on the
             // edge between vertices 4 and 5.
             m.positions.insert(m.positions.end(), {5, 5, 20});
             m.indices.insert(m.indices.end(), {4, 5, 8});
         }),
         std::string(kNotClosed)},
        {"index past the vertices", spoiled([](MeshArrays& m) { m.indices[7] = 8; }), "mesh index out of range"},
        {"huge index", spoiled([](MeshArrays& m) { m.indices[0] = 0xffffffffu; }), "mesh index out of range"},
        {"NaN coordinate", spoiled([&](MeshArrays& m) { m.positions[4] = nan; }), "mesh coordinates must be finite"},
        {"infinite coordinate", spoiled([&](MeshArrays& m) { m.positions[23] = -inf; }),
         "mesh coordinates must be finite"},
        {"positions not whole triples", spoiled([](MeshArrays& m) { m.positions.push_back(1); }),
         "mesh positions are not whole x, y, z triples"},
        {"indices not whole triangles", spoiled([](MeshArrays& m) { m.indices.pop_back(); }),
         "mesh indices are not whole triangles"},
    };
    for (const auto& c : cases) {
        const auto shape = convert(c.mesh);
        // The shape is only read after ASSERT_FALSE has already failed, to show how many solids
        // came back instead of a refusal.
        ASSERT_FALSE(shape) << c.name << " gave a shape of " << shape->solid_count().value_or(-1) << " solids";
        EXPECT_EQ(shape.error(), c.want) << c.name;
    }
}

TEST(MeshToSolid, SolidAtRefusesAPlacePastTheSolids) {
    // A single cube gives one solid, so place 0 is valid and both 1 and -1 fall outside.
    const auto shape = convert(cube_mesh({0, 0, 0}, 10));
    ASSERT_TRUE(shape) << shape.error();
    EXPECT_TRUE(shape->solid_at(0));
    EXPECT_EQ(shape->solid_at(1).error(), "solid index out of range");
    EXPECT_EQ(shape->solid_at(-1).error(), "solid index out of range");
}

}  // namespace
