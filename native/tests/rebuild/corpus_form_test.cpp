// The form documents of the corpus (data/rebuild/corpus/form_*.json, written by
// make_form_corpus.py as the workbench stores forms): each replays to the statuses and bodies of its
// row, every body with its volume, its number of faces and its number of drawn edge lines in the
// reply's mesh. Smooth forms draw no line where their faces meet; creased ones draw their edges.
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "blob_reader.h"
#include "lib/parse.h"
#include "lib/rebuild_reply.h"
#include "rebuild/replay.h"

namespace {

struct Body {
    double volume;  // 0 for a surface body
    bool surface;
    std::size_t faces;
    std::size_t lines;        // edges drawn with a polyline
    double tolerance = 1e-6;  // relative, on the volume
};

struct Entry {
    std::string file;
    std::vector<std::string> statuses;  // "id:ok" or "id:error text"
    std::vector<Body> bodies;
};

const std::vector<Entry> kForms = {
    {"form_quad_and_plane.json", {"quad:ok", "plane:ok"}, {{0, true, 1, 4}, {0, true, 1, 4}}},
    // the patch volume; the Catmull-Clark limit of the cage is within 1e-4 of it
    {"form_default_box.json", {"box:ok"}, {{50358.674, false, 23, 0, 1e-7}}},
    {"form_torus_and_mirror.json",
     {"torus:ok", "m:ok"},
     {{11689.037, false, 4, 0, 1e-6}, {11689.037, false, 4, 0, 1e-6}}},
    {"form_creased_cube_and_failures.json",
     {"cube:ok", "missing:form face uses a missing vertex", "empty:form has no faces",
      "fan:form has an edge shared by more than two faces", "cube2:ok"},
     {{1000, false, 6, 12}, {1000, false, 6, 12}}},
    // walls of 1 mm: creased boxes get their exact walls, the smooth box its measured one
    {"form_shells.json",
     {"c10:ok", "s10:ok", "c20:ok", "s20:ok", "c2:ok", "s2:ok", "smooth:ok", "ss:ok"},
     {{424, false, 0, 0}, {1084, false, 0, 0}, {352, false, 0, 0}, {5589.2, false, 0, 0, 1e-5}}},
};

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CorpusForm, EveryFormDocumentRebuildsAsExpected) {
    for (const Entry& e : kForms) {
        SCOPED_TRACE(e.file);
        const std::string text = read_file(std::string(PLOVEX_TEST_DATA) + "/rebuild/corpus/" + e.file);
        ASSERT_FALSE(text.empty());
        auto parsed = lib::parse(text);
        ASSERT_TRUE(parsed) << parsed.error();
        auto model = rebuild::rebuild_depth(*parsed, 0);
        std::vector<std::string> statuses;
        for (const auto& s : model.report.features)
            statuses.push_back(s.id + ":" + (s.ok ? "ok" : s.error.value_or("?")));
        EXPECT_EQ(statuses, e.statuses);
        ASSERT_EQ(model.report.bodies.size(), e.bodies.size());
        const auto reply = rt::read_reply(lib::pack_reply(model));
        ASSERT_EQ(reply.meshes.size(), e.bodies.size());
        for (std::size_t i = 0; i < e.bodies.size(); ++i) {
            SCOPED_TRACE("body " + std::to_string(i));
            const auto& got = model.report.bodies[i];
            const Body& want = e.bodies[i];
            EXPECT_EQ(got.surface, want.surface);
            EXPECT_NEAR(got.volume, want.volume, want.tolerance * std::max(1.0, want.volume));
            if (want.faces == 0) continue;  // shells: the volume says it
            const auto& mesh = reply.meshes[i];
            EXPECT_EQ(mesh.faces.size(), want.faces);
            std::size_t lines = 0;
            for (const auto& e : mesh.edges) lines += !e.empty();
            EXPECT_EQ(lines, want.lines);
        }
    }
}

}  // namespace
