// The sketcher's golden region files: the regions the workbench stores for a sketch become
// OpenCASCADE faces of the areas the workbench computed.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "lib/parse.h"
#include "model/json_reader.h"
#include "rebuild/apply.h"
#include "rebuild/profile.h"

namespace {

namespace fs = std::filesystem;

// The file's "feature" object as text, and its "areas".
struct Golden {
    std::string feature;
    std::vector<double> areas;
};

// Walks the top-level object key by key. It keeps the raw text of "feature" and every number of
// "areas" in order, and skips any other key, so extra fields in a golden file change nothing.
Golden read_golden(const std::string& text) {
    Golden g;
    model::json::Reader r(text);
    r.begin_object();
    std::string key;
    while (r.next_key(key)) {
        if (key == "feature") {
            // The feature stays as its own JSON text and is not parsed here, so the test can wrap
            // it into a one-feature document for lib::parse.
            g.feature = std::string(r.capture_value());
        } else if (key == "areas") {
            r.begin_array("areas");
            while (r.next_element()) g.areas.push_back(r.read_number().as_double());
        } else {
            r.skip_value();
        }
    }
    return g;
}

TEST(SketchGolden, RegionsBecomeFacesOfTheSameArea) {
    const fs::path dir = fs::path(PLOVEX_TEST_DATA) / "sketch";
    // A missing folder skips the test rather than failing it; an existing folder must hold at
    // least one .json file (see the end).
    if (!fs::exists(dir)) GTEST_SKIP() << "no golden region files";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const Golden g = read_golden(text.str());
        // Wrapping the feature in a "features" array makes a document of that single sketch, which
        // the size check below holds to exactly one feature.
        auto doc = lib::parse(R"({"features":[)" + g.feature + "]}");
        ASSERT_TRUE(doc) << entry.path() << ": " << doc.error();
        ASSERT_EQ(doc->features.size(), 1u);
        rebuild::Ctx ctx;
        const auto& f = doc->features[0];
        ASSERT_TRUE(rebuild::apply(f, ctx)) << entry.path();
        // The faces are compared with the stored areas index by index, so their order must match
        // the order of the areas.
        auto faces = rebuild::profile_faces(ctx.sketches.at(f.id), {});
        ASSERT_TRUE(faces) << entry.path() << ": " << faces.error();
        ASSERT_EQ(faces->size(), g.areas.size()) << entry.path();
        for (std::size_t i = 0; i < g.areas.size(); ++i) {
            const auto mass = (*faces)[i].mass_props();
            ASSERT_TRUE(mass) << entry.path() << " region " << i << ": " << mass.error();
            // The tolerance is 1e-4 of the area, but never below 1e-4: an area of 0.5 is held to
            // 1e-4, and one of 2000 to 0.2.
            EXPECT_NEAR(mass->area, g.areas[i], 1e-4 * std::max(1.0, g.areas[i])) << entry.path() << " region " << i;
        }
    }
    // A folder with no .json files fails here instead of passing with nothing checked.
    EXPECT_GT(files, 0);
}

}  // namespace
