// The meshSolid feature replayed from kernel documents: the named mesh of the document becomes one
// body per closed piece, later features work on those bodies, and a missing, open or corrupt mesh
// fails that feature only while the rest of the replay goes on.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lib/parse.h"
#include "test_docs.h"

namespace {

using namespace rt;

// The text meshSolid reports for a mesh that is not closed; the one-triangle case expects it.
constexpr const char* kNotClosed = "mesh is not closed - repair holes first";

// Flattens each feature status to "id:ok" or "id:" plus its error, with "?" for a failure without
// text, so a whole replay compares as one vector.
std::vector<std::string> statuses(const rebuild::Model& m) {
    std::vector<std::string> out;
    for (const auto& s : m.report.features) out.push_back(s.id + ":" + (s.ok ? "ok" : s.error.value_or("?")));
    return out;
}

std::string mesh_of(const std::string& id, const MeshArrays& m) { return mesh(id, m.positions, m.indices); }

// Appends b's vertices after a's and shifts each of b's indices by a's vertex count, so b's
// triangles still point at b's own vertices; e.g. if a holds 24 floats, base is 8 and b's index 0
// becomes 8.
MeshArrays joined(MeshArrays a, const MeshArrays& b) {
    const auto base = static_cast<std::uint32_t>(a.positions.size() / 3);
    a.positions.insert(a.positions.end(), b.positions.begin(), b.positions.end());
    for (std::uint32_t i : b.indices) a.indices.push_back(i + base);
    return a;
}

std::string mesh_solid(const std::string& id, const std::string& mesh_id) {
    return feature(id, "meshSolid", R"("mesh":")" + mesh_id + R"(")");
}

// A plate extruded after the mesh feature shows that the replay goes on after it.
std::vector<std::string> with_plate(std::string feature_text) {
    return {std::move(feature_text), rect_sketch("s", 100, 0, 110, 10), extrude("e", "s", 1)};
}

TEST(MeshSolidFeature, MeshesBecomeBodiesOrFailAlone) {
    MeshArrays inward = cube_mesh({0, 0, 0}, 10);
    // Swapping the second and third index of every triangle reverses its winding, so the cube
    // faces inwards; the case still expects one body of volume 1000.
    for (std::size_t t = 0; t < inward.indices.size(); t += 3) std::swap(inward.indices[t + 1], inward.indices[t + 2]);
    MeshArrays bad_index = cube_mesh({0, 0, 0}, 10);
    // An index far past the cube's vertices, which must fail with "mesh index out of range".
    bad_index.indices[5] = 4000000000u;
    struct Case {
        const char* name;
        std::string mesh;
        std::string want;
        std::vector<double> volumes;  // the bodies before the plate's
    };
    const std::vector<Case> cases = {
        {"cube", mesh_of("m1", cube_mesh({0, 0, 0}, 10)), "ok", {1000}},
        {"cube wound inwards", mesh_of("m1", inward), "ok", {1000}},
        {"two pieces", mesh_of("m1", joined(cube_mesh({0, 0, 0}, 10), cube_mesh({30, 0, 0}, 10))), "ok", {1000, 1000}},
        {"one triangle", R"({"id":"m1","positions":[0,0,0,1,0,0,0,1,0],"indices":[0,1,2]})", kNotClosed, {}},
        {"missing mesh", mesh_of("m2", cube_mesh({0, 0, 0}, 10)), "mesh body not found", {}},
        {"bad index", mesh_of("m1", bad_index), "mesh index out of range", {}},
        {"coordinate past the float range",
         R"({"id":"m1","positions":[0,0,0,1e39,0,0,0,1,0],"indices":[0,1,2]})",
         "mesh coordinates must be finite",
         {}},
        {"broken position triples",
         R"({"id":"m1","positions":[0,0,0,1,0,0,0,1],"indices":[0,1,2]})",
         "mesh positions are not whole x, y, z triples",
         {}},
        {"broken index triples",
         R"({"id":"m1","positions":[0,0,0,1,0,0,0,1,0],"indices":[0,1,2,0]})",
         "mesh indices are not whole triangles",
         {}},
    };
    for (const auto& c : cases) {
        // The feature always names "m1", so the "missing mesh" case stores its cube as m2 only.
        const auto m = replay(doc(with_plate(mesh_solid("ms", "m1")), {c.mesh}));
        EXPECT_EQ(statuses(m), (std::vector<std::string>{"ms:" + c.want, "s:ok", "e:ok"})) << c.name;
        // The plate adds one body after those the mesh gave, so it is always the last.
        ASSERT_EQ(m.report.bodies.size(), c.volumes.size() + 1) << c.name;
        for (std::size_t i = 0; i < c.volumes.size(); ++i)
            EXPECT_NEAR(m.report.bodies[i].volume, c.volumes[i], 1e-6) << c.name << " body " << i;
        // The plate is sketched 10 by 10 and extruded 1, so its volume is 100 whatever the mesh
        // case did.
        EXPECT_NEAR(m.report.bodies.back().volume, 100, 1e-6) << c.name;
    }
}

TEST(MeshSolidFeature, NonFiniteCoordinatesFailTheFeature) {
    // Both values are set after parsing, past the text reader, so the rebuild itself must refuse
    // them.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        const MeshArrays cube = cube_mesh({0, 0, 0}, 10);
        auto parsed = lib::parse(doc(with_plate(mesh_solid("ms", "m1")), {mesh_of("m1", cube)}));
        ASSERT_TRUE(parsed) << parsed.error();
        // Index 13 is the y of the fifth vertex (4 * 3 + 1).
        parsed->meshes[0].positions[13] = bad;
        const auto m = rebuild::rebuild_depth(*parsed, 0);
        EXPECT_EQ(statuses(m), (std::vector<std::string>{"ms:mesh coordinates must be finite", "s:ok", "e:ok"}));
        // Only the plate's body is left once the mesh feature fails.
        EXPECT_EQ(m.report.bodies.size(), 1u);
    }
}

TEST(MeshSolidFeature, TheFirstMeshOfThatIdIsUsedAndItsBodyCanBeMoved) {
    // Both meshes are named m1; a volume of 1000 rather than 8 shows the first one, the cube of
    // edge 10, is used.
    const auto m = replay(doc({mesh_solid("ms", "m1"), feature("mv", "moveBody", R"("body":0,"translate":[5,-2,3])")},
                              {mesh_of("m1", cube_mesh({0, 0, 0}, 10)), mesh_of("m1", cube_mesh({0, 0, 0}, 2))}));
    EXPECT_EQ(statuses(m), (std::vector<std::string>{"ms:ok", "mv:ok"}));
    ASSERT_EQ(m.report.bodies.size(), 1u);
    const auto& b = m.report.bodies[0];
    EXPECT_NEAR(b.volume, 1000, 1e-6);
    // The cube spans 0..10 on each axis; moved by (5,-2,3) its box runs from (5,-2,3) to
    // (15,8,13), minimum corner first.
    const std::array<double, 6> want = {5, -2, 3, 15, 8, 13};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(b.bbox[i], want[i], 1e-6) << i;
}

}  // namespace
