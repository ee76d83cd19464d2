// Shells of form bodies: creased boxes meet at sharp edges, where offsetting each face on its own
// leaves the corners out, so they are hollowed by the join offset and get their exact walls; a
// smooth form body keeps the fast road.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "cages.h"
#include "form/to_brep.h"

namespace {

double shell_volume(const ft::StoredCage& cage, const std::vector<occt::Vec3>& open, double wall) {
    const auto body = form::to_brep(cage.verts, cage.faces, cage.creases);
    EXPECT_TRUE(body) << body.error();
    if (!body) return 0;
    const auto hollow = body->shell(open, wall);
    EXPECT_TRUE(hollow) << hollow.error();
    if (!hollow) return 0;
    return hollow->mass_props().value().volume;
}

TEST(FormShell, CreasedBoxesGetTheirExactWalls) {
    struct Case {
        const char* name;
        std::array<double, 3> size;
        std::vector<occt::Vec3> open;
        double volume;
    };
    const std::vector<Case> cases = {
        {"10 mm cube open at the top", {10, 10, 10}, {{0, 0, 5}}, 1000 - 8 * 8 * 9},
        {"20 x 20 x 10 open at the top", {20, 20, 10}, {{0, 0, 5}}, 4000 - 18 * 18 * 9},
        {"10 mm cube open at the top and a side", {10, 10, 10}, {{0, 0, 5}, {5, 0, 0}}, 1000 - 9 * 8 * 9},
    };
    for (const Case& c : cases) {
        ft::StoredCage cage = ft::box({1, 1, 1}, c.size);
        ft::crease_all(cage);
        EXPECT_NEAR(shell_volume(cage, c.open, 1), c.volume, 1e-3) << c.name;
    }
}

TEST(FormShell, ASmoothBoxIsHollowedToAPlausibleWall) {
    const auto cage = ft::box({2, 2, 2}, {40, 40, 40});
    const auto body = form::to_brep(cage.verts, cage.faces, {});
    ASSERT_TRUE(body);
    const auto box = body->bbox().value();
    const double v = shell_volume(cage, {{0, 0, box.max.z}}, 1);
    EXPECT_NEAR(v, 5589.2, 0.05);
}

}  // namespace
