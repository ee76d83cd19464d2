// Random cages into the cage-to-body road, seeded so that a failure repeats: small cages of random
// points, faces of three to five random indices (some past the vertices, some repeated), edges on
// three faces and random creases. Every call must come back, with a body or with an error text.
#include <gtest/gtest.h>

#include <random>

#include "cages.h"
#include "form/to_brep.h"

namespace {

TEST(FormRandomCages, EveryCageComesBackWithABodyOrAText) {
    std::mt19937 rng(20261213);
    int bodies = 0, refused = 0;
    for (int round = 0; round < 150; ++round) {
        std::uniform_int_distribution<int> count(1, 9);
        ft::StoredCage cage;
        const int n = count(rng);
        std::uniform_real_distribution<double> coord(-20, 20);
        for (int i = 0; i < n; ++i) cage.verts.push_back({coord(rng), coord(rng), coord(rng)});
        // one in five rounds starts from a real cage, nudged
        if (round % 5 == 0) {
            cage = ft::box({1 + round % 3, 1, 2}, {30, 20, 10});
            for (auto& p : cage.verts) p[round % 3] += coord(rng) / 10;
        }
        const std::size_t nv = cage.verts.size();
        std::uniform_int_distribution<std::size_t> index(0, nv + (round % 7 == 0 ? 2 : 0) - 1);
        const int extra = count(rng);
        for (int f = 0; f < extra; ++f) {
            std::vector<std::size_t> face;
            const int k = 3 + f % 3;
            for (int i = 0; i < k; ++i) face.push_back(index(rng));
            cage.faces.push_back(face);
        }
        for (int c = 0; c < round % 4; ++c) cage.creases.push_back({index(rng), index(rng)});
        const auto r = form::to_brep(cage.verts, cage.faces, cage.creases);
        if (r) ++bodies;
        else {
            EXPECT_FALSE(r.error().empty()) << "round " << round;
            ++refused;
        }
    }
    // both outcomes occur, so the rounds reach the kernel and the refusals alike
    EXPECT_GT(bodies, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
