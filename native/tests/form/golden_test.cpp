// The patches of a set of cages as the service makes them, written to a golden file that the
// workbench's preview is held to: the refinement levels, the caller's face of every patch and its
// 16 poles. The cages are uneven on purpose: nudged vertices, a valence-5 vertex, a triangle, a
// face that cleans away and creases that end inside. Set PLOVEX_UPDATE_GOLDEN=1
// (scripts/update-golden) to write the file anew; otherwise it is compared byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

#include "cages.h"
#include "form/patches.h"

namespace {

const std::string kGolden = std::string(PLOVEX_TEST_DATA) + "/form/patches_golden.json";

// A fan of five quads about a raised centre: the centre has valence 5.
ft::StoredCage five_fan() {
    ft::StoredCage c;
    c.verts.push_back({0, 0, 4});
    for (int i = 0; i < 5; ++i) {
        const double a = 2 * std::numbers::pi * i / 5, b = a + std::numbers::pi / 5;
        c.verts.push_back({10 * std::cos(a), 10 * std::sin(a), 1.0 * i});
        c.verts.push_back({16 * std::cos(b), 16 * std::sin(b), -0.5 * i});
    }
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t s = 1 + 2 * i, k = s + 1, next = 1 + 2 * ((i + 1) % 5);
        c.faces.push_back({0, s, k, next});
    }
    c.creases.push_back({0, 1});
    return c;
}

struct Named {
    std::string name;
    ft::StoredCage cage;
};

std::vector<Named> cages() {
    std::vector<Named> out;
    ft::StoredCage quad;
    quad.verts = {{0, 0, 0}, {10, 0, 1}, {10, 10, 0}, {0, 10, 2}};
    quad.faces = {{0, 1, 2, 3}};
    out.push_back({"quad", quad});

    ft::StoredCage plane = ft::plane(3, 2, 30, 20);
    plane.verts[5][2] = 4;             // an inner vertex raised
    plane.creases = {{4, 5}, {5, 6}};  // a crease curve that ends inside
    out.push_back({"plane with an inner crease", plane});

    ft::StoredCage box = ft::box({2, 2, 2}, {40, 40, 40});
    box.verts[3][0] += 3;
    box.verts[7][2] -= 2;
    box.creases = {{box.faces[0][0], box.faces[0][1]}, {box.faces[0][1], box.faces[0][2]}, {0, 0}};
    out.push_back({"nudged box with creases", box});

    out.push_back({"valence-5 fan", five_fan()});

    ft::StoredCage mixed;
    mixed.verts = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, 16, 3}, {7, 7, 7}};
    mixed.faces = {{5, 5, 5}, {0, 1, 2, 3}, {3, 2, 4}, {1, 1, 2, 2, 1}};
    out.push_back({"a triangle and faces that clean away", mixed});

    out.push_back({"torus 4 x 3", ft::torus(4, 3, 60, 15)});
    return out;
}

std::string num(double x) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}

std::string point(const form::P3& p) { return "[" + num(p[0]) + "," + num(p[1]) + "," + num(p[2]) + "]"; }

template <class T, class F>
std::string join(const std::vector<T>& items, F&& each) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + each(items[i]);
    return out + "]";
}

std::string golden_text() {
    std::string out = "{\"cages\":[\n";
    const auto all = cages();
    for (std::size_t c = 0; c < all.size(); ++c) {
        const auto& [name, cage] = all[c];
        auto cleaned = form::clean(cage.verts, cage.faces, cage.creases);
        EXPECT_TRUE(cleaned) << name;
        if (!cleaned) continue;
        // the caller's face of each cleaned face: faces with fewer than three different vertices drop out
        std::vector<std::size_t> kept;
        for (std::size_t f = 0; f < cage.faces.size(); ++f) {
            std::vector<std::size_t> k;
            for (std::size_t v : cage.faces[f])
                if (k.empty() || k.back() != v) k.push_back(v);
            while (k.size() >= 2 && k.front() == k.back()) k.pop_back();
            if (k.size() >= 3) kept.push_back(f);
        }
        EXPECT_EQ(kept.size(), cleaned->faces.size()) << name;
        auto refined = form::refine(*cleaned);
        EXPECT_TRUE(refined) << name;
        if (!refined) continue;
        // a Catmull-Clark step makes one child per corner, in the parents' order
        std::vector<std::size_t> trace = kept;
        if (refined->levels == 2) {
            std::vector<std::size_t> first, second;
            for (std::size_t f = 0; f < cleaned->faces.size(); ++f)
                first.insert(first.end(), cleaned->faces[f].size(), trace[f]);
            for (std::size_t f : first) second.insert(second.end(), 4, f);
            trace = second;
        }
        auto topo = form::Topo::build(refined->cage);
        EXPECT_TRUE(topo) << name;
        if (!topo) continue;
        const auto patches = form::patch_poles(*topo);
        EXPECT_EQ(patches.size(), trace.size()) << name;
        out += "{\"name\":\"" + name + "\",\"verts\":" + join(cage.verts, point) + ",\"faces\":" +
               join(cage.faces,
                    [](const auto& f) { return join(f, [](std::size_t v) { return std::to_string(v); }); }) +
               ",\"creases\":" +
               join(cage.creases,
                    [](const auto& k) { return "[" + std::to_string(k[0]) + "," + std::to_string(k[1]) + "]"; }) +
               ",\"levels\":" + std::to_string(refined->levels) +
               ",\"face\":" + join(trace, [](std::size_t f) { return std::to_string(f); }) + ",\"poles\":\n" +
               join(patches,
                    [](const form::Poles& p) { return join(std::vector<form::P3>(p.begin(), p.end()), point); }) +
               "}" + (c + 1 < all.size() ? ",\n" : "\n");
    }
    return out + "]}\n";
}

TEST(FormGolden, PatchesOfCages) {
    const std::string text = golden_text();
    if (std::getenv("PLOVEX_UPDATE_GOLDEN")) {
        std::ofstream(kGolden, std::ios::binary) << text;
        GTEST_SKIP() << "golden patches written";
    }
    std::ifstream in(kGolden, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(text, expected);
}

}  // namespace
