// The patches of a set of cages as the service builds them, kept in data/form_golden.json: each
// cage with its levels, the caller's face of every patch and the 16 poles of every patch. The
// workbench's preview reads the same file (src/form/acc/golden.test.ts) and must build the same
// patches, so the two halves cannot drift apart. The cages are uneven on purpose: triangles and a
// pentagon, vertices on five faces, creases that end inside the cage, repeated and reversed creases,
// faces that the cleaning shortens or drops. Run with PLOVEX_UPDATE_GOLDEN=1 to write the file anew
// after an intended change; otherwise the checked-in file must still match what is computed here.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "cages.h"
#include "form/patches.h"
#include "model/json_writer.h"

namespace {

struct Named {
    std::string name;
    ft::StoredCage cage;
};

// A small fixed wobble, so that no cage is symmetric by accident.
double wobble(std::size_t i, int axis) { return 0.37 * std::sin(1.7 * static_cast<double>(i) + 2.3 * axis); }

std::vector<Named> cages() {
    std::vector<Named> out;
    out.push_back({"single quad", ft::plane(1, 1, 10, 10)});
    out.push_back({"plane 4 x 4", ft::plane(4, 4, 60, 60)});
    out.push_back({"torus 8 x 4", ft::torus(8, 4, 60, 15)});

    ft::StoredCage cube = ft::box({1, 1, 1}, {10, 10, 10});
    out.push_back({"cube of six quads", cube});

    // A quad sheet with a triangle on top; one crease along the triangle's base.
    ft::StoredCage triangle = ft::plane(2, 1, 20, 10);
    triangle.verts.push_back({1, 12, 3});
    triangle.faces.push_back({5, 4, 6});
    triangle.creases = {{4, 5}};
    out.push_back({"triangle among quads", triangle});

    // A pentagonal bipyramid: two apexes on five triangles each, no sharp edge.
    ft::StoredCage bipyramid;
    bipyramid.verts.push_back({0.4, -0.3, 10});
    for (int i = 0; i < 5; ++i) {
        const double a = 2 * std::numbers::pi * i / 5 + 0.3 * (i == 2);
        bipyramid.verts.push_back({10 * std::cos(a), 10 * std::sin(a), i == 3 ? 2.0 : 0.0});
    }
    bipyramid.verts.push_back({0, 0, -10});
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t a = 1 + i, b = 1 + (i + 1) % 5;
        bipyramid.faces.push_back({0, a, b});
        bipyramid.faces.push_back({6, b, a});
    }
    out.push_back({"pentagonal bipyramid", bipyramid});

    // An open disc of five quads around a vertex on five faces: all quads, refined for that vertex.
    ft::StoredCage disc;
    disc.verts.push_back({0, 0, 2});
    for (std::size_t i = 0; i < 10; ++i) {
        const double a = std::numbers::pi * static_cast<double>(i) / 5;
        const double r = i % 2 ? 14 : 8;
        disc.verts.push_back({r * std::cos(a) + wobble(i, 0), r * std::sin(a) + wobble(i, 1), wobble(i, 2) * 3});
    }
    for (std::size_t i = 0; i < 5; ++i) disc.faces.push_back({0, 1 + 2 * i, 2 + 2 * i, 1 + (2 * i + 2) % 10});
    out.push_back({"open disc around a vertex on five quads", disc});

    // An uneven box of 2 x 1 x 1 quads whose crease chain runs from a cube corner across the top and
    // stops at a vertex inside the top, given twice and once reversed, plus a pair that is no edge.
    ft::StoredCage box = ft::box({2, 1, 1}, {30, 20, 10});
    for (std::size_t i = 0; i < box.verts.size(); ++i)
        for (int k = 0; k < 3; ++k) box.verts[i][static_cast<std::size_t>(k)] += wobble(i, k);
    // top corners: the vertex with the largest x + y + z, and the middle vertex of the top's long side
    const auto sum = [&](std::size_t i) { return box.verts[i][0] + box.verts[i][1] + box.verts[i][2]; };
    std::size_t corner = 0, opposite = 0, middle = 0;
    for (std::size_t i = 0; i < box.verts.size(); ++i) {
        const auto& p = box.verts[i];
        if (sum(i) > sum(corner)) corner = i;
        if (sum(i) < sum(opposite)) opposite = i;
        if (std::abs(p[0]) < 2 && p[1] > 5 && p[2] > 2) middle = i;
    }
    box.creases = {{corner, middle}, {middle, corner}, {corner, middle}, {opposite, corner}};
    out.push_back({"uneven box with a crease ending inside", box});

    // Three creases meeting at a corner of a 2 x 2 sheet's middle, faces the cleaning mends or drops,
    // and a pentagon beside the sheet.
    ft::StoredCage mended = ft::plane(2, 2, 20, 20);
    for (std::size_t i = 0; i < mended.verts.size(); ++i) mended.verts[i][2] = wobble(i, 2) * 4;
    mended.verts.push_back({16, -12, 1});
    mended.verts.push_back({22, -3, 0});
    mended.verts.push_back({17, 5, -1});
    mended.faces.insert(mended.faces.begin(), {4, 4, 4});
    mended.faces[2] = {1, 2, 2, 5, 4, 1};  // the quad [1, 2, 5, 4] written with repeats
    mended.faces.push_back({2, 9, 10, 11, 5, 5});
    mended.creases = {{1, 4}, {4, 3}, {4, 7}};
    out.push_back({"creases meeting inside, mended faces and a pentagon", mended});
    return out;
}

// The caller's face of each surviving face, by the service's own cleaning of that face alone.
std::vector<std::size_t> surviving_faces(const ft::StoredCage& c) {
    std::vector<std::size_t> out;
    for (std::size_t f = 0; f < c.faces.size(); ++f)
        if (form::clean(c.verts, {c.faces[f]}, {})) out.push_back(f);
    return out;
}

void append_list(std::string& out, const std::vector<double>& values) {
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        model::json::append_number(out, values[i]);
    }
    out += ']';
}

std::string golden_text() {
    std::string out = "{\"cages\":[\n";
    bool first = true;
    for (const Named& n : cages()) {
        auto cleaned = form::clean(n.cage.verts, n.cage.faces, n.cage.creases);
        EXPECT_TRUE(cleaned) << n.name;
        if (!cleaned) continue;
        // A refinement step turns a face of k corners into k quads in corner order, so after two
        // steps the patches of a cleaned face follow one another, 4k of them.
        std::vector<std::size_t> patch_face;
        const auto caller = surviving_faces(n.cage);
        EXPECT_EQ(caller.size(), cleaned->faces.size()) << n.name;
        auto refined = form::refine(*cleaned);
        EXPECT_TRUE(refined) << n.name;
        if (!refined) continue;
        for (std::size_t f = 0; f < cleaned->faces.size(); ++f) {
            const std::size_t copies = refined->levels == 2 ? 4 * cleaned->faces[f].size() : 1;
            patch_face.insert(patch_face.end(), copies, caller[f]);
        }
        const auto topo = form::Topo::build(refined->cage);
        EXPECT_TRUE(topo) << n.name;
        if (!topo) continue;
        const auto poles = form::patch_poles(*topo);
        EXPECT_EQ(poles.size(), patch_face.size()) << n.name;

        out += first ? "" : ",\n";
        first = false;
        out += "{\"name\":" + model::json::write_string(n.name) + ",\"verts\":[";
        for (std::size_t i = 0; i < n.cage.verts.size(); ++i) {
            if (i) out += ',';
            append_list(out, {n.cage.verts[i][0], n.cage.verts[i][1], n.cage.verts[i][2]});
        }
        out += "],\"faces\":[";
        for (std::size_t f = 0; f < n.cage.faces.size(); ++f) {
            if (f) out += ',';
            append_list(out, std::vector<double>(n.cage.faces[f].begin(), n.cage.faces[f].end()));
        }
        out += "],\"creases\":[";
        for (std::size_t c = 0; c < n.cage.creases.size(); ++c) {
            if (c) out += ',';
            append_list(out, {static_cast<double>(n.cage.creases[c][0]), static_cast<double>(n.cage.creases[c][1])});
        }
        out += "],\"levels\":" + std::to_string(refined->levels) + ",\"face\":";
        append_list(out, std::vector<double>(patch_face.begin(), patch_face.end()));
        out += ",\"poles\":[";
        for (std::size_t p = 0; p < poles.size(); ++p) {
            out += p ? ",\n" : "\n";
            std::vector<double> flat;
            for (const auto& q : poles[p]) flat.insert(flat.end(), q.begin(), q.end());
            append_list(out, flat);
        }
        out += "]}";
    }
    out += "\n]}\n";
    return out;
}

// The text split into numbers and everything else, so that two texts can be compared with a
// tolerance on their numbers only.
struct Tokens {
    std::string shape;  // the text with every number replaced by '#'
    std::vector<double> numbers;
};

Tokens tokens(const std::string& text) {
    Tokens t;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (in_string || c == '"') {
            if (c == '"') in_string = !in_string;
            t.shape += c;
            ++i;
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            char* end = nullptr;
            t.numbers.push_back(std::strtod(text.c_str() + i, &end));
            i = static_cast<std::size_t>(end - text.c_str());
            t.shape += '#';
        } else {
            t.shape += c;
            ++i;
        }
    }
    return t;
}

const std::string kPath = std::string(PLOVEX_TEST_DATA) + "/form_golden.json";

TEST(FormGolden, CheckedInPatchesMatchTheService) {
    const std::string text = golden_text();
    if (std::getenv("PLOVEX_UPDATE_GOLDEN")) {
        std::ofstream(kPath, std::ios::binary) << text;
        GTEST_SKIP() << "form golden file written";
    }
    std::ifstream in(kPath, std::ios::binary);
    std::stringstream stored;
    stored << in.rdbuf();
    ASSERT_FALSE(stored.str().empty()) << kPath;
    const Tokens want = tokens(stored.str()), got = tokens(text);
    ASSERT_EQ(got.shape, want.shape);
    ASSERT_EQ(got.numbers.size(), want.numbers.size());
    for (std::size_t i = 0; i < got.numbers.size(); ++i)
        ASSERT_NEAR(got.numbers[i], want.numbers[i], 1e-9 * std::max(1.0, std::abs(want.numbers[i]))) << "number " << i;
}

}  // namespace
