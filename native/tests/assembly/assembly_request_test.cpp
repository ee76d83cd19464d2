// The assembly requests with real parts: 10 mm cubes placed by instances, their common volumes,
// every failure the service answers, a projection of two placed cubes, the STEP assembly read back
// by the XCAF reader, the request the workbench writes, and a seeded fuzz of the request reader.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <gp_Trsf.hxx>

#include "../exchange/readback.h"
#include "assembly/request.h"
#include "kernel_docs.h"

namespace {

using kdoc::quoted;

// A one-part document: a 10 × 10 rectangle sketch extruded 10, so a 10 mm cube with a corner at
// the origin; with `surface` the extrude also carries "surface":true, and the interference cases
// below expect that body to give no hits.
std::string cube_doc(bool surface = false) {
    return kdoc::doc(
        {kdoc::rect_sketch("s1", 0, 0, 10, 10), kdoc::extrude("e1", "s1", 10, surface ? R"("surface":true)" : "")});
}

// A JSON string holding `text`.
std::string json_text(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // This branch lets the failure table send an instance name with an embedded NUL through
        // the request text.
        if (c == '\n' || c == '\0') {
            out += c == '\n' ? "\\n" : "\\u0000";
            continue;
        }
        out += c;
    }
    return out + '"';
}

// Writes the 12 values as one JSON array, with a comma before every value but the first, formatted
// by kdoc::num.
std::string rows(const std::array<double, 12>& m) {
    std::string out = "[";
    for (std::size_t i = 0; i < m.size(); ++i) out += (i ? "," : "") + kdoc::num(m[i]);
    return out + "]";
}

// Three rows of four values: an identity rotation with the translation in the fourth slot of each
// row (indices 3, 7, 11), so shifted(5) is {1,0,0,5, 0,1,0,0, 0,0,1,0}.
std::array<double, 12> shifted(double x, double y = 0, double z = 0) { return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z}; }

// A turn about Z by `deg` around the cube's centre (5, 5).
std::array<double, 12> turned(double deg) {
    // The translation is c − R·c for c = (5, 5), so the centre maps to itself; for 90°, c = 0 and
    // s = 1 give tx = 5 − (0 − 5) = 10 and ty = 5 − (5 + 0) = 0, and (5, 5) maps to (−5 + 10, 5) =
    // (5, 5).
    const double c = std::cos(deg * M_PI / 180), s = std::sin(deg * M_PI / 180);
    return {c, -s, 0, 5 - (c * 5 - s * 5), s, c, 0, 5 - (s * 5 + c * 5), 0, 0, 1, 0};
}

// One instance: an index into the request's parts, its 3 × 4 placement in rows, and a name that is
// written as "" when left empty.
struct Inst {
    std::size_t part;
    std::array<double, 12> m;
    std::string name = "";
};

// Parts go out as {"doc": escaped text} and instances as {"part","name","m"}; `extra` is spliced
// in after the insts array and before the closing brace, so it must begin with a comma.
std::string body(const std::vector<std::string>& part_docs, const std::vector<Inst>& insts,
                 const std::string& extra = "") {
    std::string out = R"({"parts":[)";
    for (std::size_t i = 0; i < part_docs.size(); ++i)
        out += (i ? "," : "") + std::string(R"({"doc":)") + json_text(part_docs[i]) + "}";
    out += R"(],"insts":[)";
    for (std::size_t i = 0; i < insts.size(); ++i)
        out += (i ? "," : "") + std::string(R"({"part":)") + std::to_string(insts[i].part) + R"(,"name":)" +
               json_text(insts[i].name) + R"(,"m":)" + rows(insts[i].m) + "}";
    return out + "]" + extra + "}";
}

// Folds success and failure into one string so that answers can be compared whole; a failure reads
// "error: " followed by its text.
std::string answer(std::string_view kind, const std::string& text) {
    auto a = assembly::request(kind, text);
    return a ? *a : "error: " + a.error();
}

// `hits` lists the expected pairs in the order they are expected to come back, each one as
// instance a, instance b and the common volume.
struct HitCase {
    const char* what;
    std::vector<Inst> insts;
    std::vector<std::array<double, 3>> hits;  // a, b, volume
};

class Interference : public testing::TestWithParam<HitCase> {};

// Reading, building the models and measuring run in that order, and each stage is checked before
// the next uses its result.
TEST_P(Interference, MeasuresTheCommonVolumeOfEveryPair) {
    const HitCase& c = GetParam();
    // Part 0 is the solid cube and part 1 the same cube built as a surface.
    auto req = assembly::read_request(body({cube_doc(), cube_doc(true)}, c.insts));
    ASSERT_TRUE(req) << req.error();
    auto models = assembly::models(*req);
    ASSERT_TRUE(models);
    auto hits = assembly::interference(*req, *models);
    ASSERT_TRUE(hits) << hits.error();
    ASSERT_EQ(hits->size(), c.hits.size()) << c.what;
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
        EXPECT_EQ((*hits)[i].a, static_cast<std::size_t>(c.hits[i][0])) << c.what;
        EXPECT_EQ((*hits)[i].b, static_cast<std::size_t>(c.hits[i][1])) << c.what;
        EXPECT_NEAR((*hits)[i].volume, c.hits[i][2], 1e-3) << c.what;
    }
}

// Worked volumes: a shift of 5 leaves 5 × 10 × 10 = 500. Cubes at 0, 3 and 6 overlap by 7, 4 and 7
// in x, giving 700, 400 and 700. A cube sharing only a face at x = 10 gives no hit. Turning a
// square 45° about its centre leaves a regular octagon of area 100·(2√2 − 2) ≈ 82.84, which times
// the height 10 gives 828.427. The index 4294967296 is 2^32.
INSTANTIATE_TEST_SUITE_P(
    Cubes, Interference,
    testing::Values(HitCase{"one place", {{0, shifted(0)}, {0, shifted(0)}}, {{0, 1, 1000}}},
                    HitCase{"x + 5", {{0, shifted(0)}, {0, shifted(5)}}, {{0, 1, 500}}},
                    HitCase{"touching", {{0, shifted(0)}, {0, shifted(10)}}, {}},
                    HitCase{"three cubes",
                            {{0, shifted(0)}, {0, shifted(3)}, {0, shifted(6)}},
                            {{0, 1, 700}, {0, 2, 400}, {1, 2, 700}}},
                    HitCase{"a 45° turn leaves the octagon", {{0, shifted(0)}, {0, turned(45)}}, {{0, 1, 828.4271247}}},
                    HitCase{"a surface body takes no part", {{0, shifted(0)}, {1, shifted(0)}}, {}},
                    HitCase{
                        "an index beyond the parts has no bodies", {{0, shifted(0)}, {4294967296u, shifted(0)}}, {}}));

// The volume is checked as a number rather than as text, so only the JSON around it is fixed
// exactly; cubes 20 apart do not touch and give the empty list "[]".
TEST(AssemblyRequest, WritesHitsInOrderAndAnEmptyListWhenNothingOverlaps) {
    const std::string half = answer("interference", body({cube_doc()}, {{0, shifted(0)}, {0, shifted(5)}}));
    const std::string head = R"([{"a":0,"b":1,"volume":)";
    // rfind(head, 0) == 0 is a prefix test: the answer must begin with the first hit's keys.
    ASSERT_EQ(half.rfind(head, 0), 0u) << half;
    EXPECT_NEAR(std::stod(half.substr(head.size())), 500, 1e-6);
    EXPECT_EQ(half.substr(half.size() - 2), "}]");
    EXPECT_EQ(answer("interference", body({cube_doc()}, {{0, shifted(0)}, {0, shifted(20)}})), "[]");
}

// Each case checks its expected text as a prefix only, so entries ending in ": " fix just the kind
// of failure; the two "weld" rows show that a malformed body is reported ahead of an unknown kind.
TEST(AssemblyRequest, AnswersEveryFailureWithItsText) {
    const std::string cube = cube_doc();
    const std::string good = body({cube}, {{0, shifted(0)}});
    // A document with no features, so its instance places nothing.
    const std::string no_bodies = body({kdoc::doc({})}, {{0, shifted(0)}});
    struct Case {
        std::string kind, body, error;
    } cases[] = {
        {"weld", good, "unknown assembly request weld"},
        {"weld", "[", "bad assembly request: "},
        {"project", "{}", "bad assembly request: missing field `parts`"},
        {"project", R"({"parts":[],"insts":[{"part":0}]})", "bad assembly request: missing field `m`"},
        {"project", R"({"parts":[],"insts":[{"part":0,"m":[1,2,3]}]})", "bad assembly request: invalid length 3"},
        {"project", R"({"parts":[],"insts":[],"insts":[]})", "bad assembly request: duplicate field `insts`"},
        {"project", R"({"parts":[{"doc":"{"}],"insts":[]})", "document error: "},
        {"project", no_bodies, "the assembly has no bodies"},
        {"export", no_bodies, "nothing to export"},
        {"export", body({cube}, {{0, shifted(0), std::string("a\0b", 3)}}, R"(,"path":"/tmp/x.step")"), "invalid path"},
    };
    // A missing field, a wrong array length and a repeated key each count as a read failure; a
    // broken part document is reported as a document error instead.
    for (const Case& c : cases) {
        auto a = assembly::request(c.kind, c.body);
        ASSERT_FALSE(a) << c.kind << " " << c.body;
        EXPECT_EQ(a.error().rfind(c.error, 0), 0u) << a.error();
    }
    // the writer's failure on a path it cannot write is its own text, never "{}"
    auto nowhere = assembly::request("export", body({cube}, {{0, shifted(0)}}, R"(,"path":"/no/such/dir/a.step")"));
    ASSERT_FALSE(nowhere);
    EXPECT_FALSE(nowhere.error().empty());
}

TEST(AssemblyRequest, ReadsRecordsAsArraysAndIgnoresUnknownKeys) {
    const std::string text = std::string(R"({"parts":[[)") + json_text(cube_doc()) +
                             R"(,"Cube"]],"insts":[[0,"Cube:1",)" + rows(shifted(1)) + R"(]],"extra":{"x":1}})";
    // Here a part is the array [doc, name] and an instance the array [part, name, m], and the
    // unknown "extra" object is skipped.
    auto req = assembly::read_request(text);
    ASSERT_TRUE(req) << req.error();
    EXPECT_EQ(req->parts[0].name, "Cube");
    EXPECT_EQ(req->insts[0].name, "Cube:1");
    // Index 3 is the first row's translation, the 1 passed to shifted.
    EXPECT_EQ(req->insts[0].m.v[3], 1);
}

TEST(AssemblyRequest, ProjectsThePlacedPartsIntoEachView) {
    // The second view has a zero direction and a zero x; the request as a whole still succeeds.
    const std::string views = R"(,"views":[{"dir":[0,0,1],"x":[1,0,0]},{"dir":[0,0,0],"x":[0,0,0]}])";
    auto a = assembly::request("project", body({cube_doc()}, {{0, shifted(0)}, {0, shifted(20)}}, views));
    ASSERT_TRUE(a) << a.error();
    EXPECT_EQ(a->rfind(R"([{"lines":[[)", 0), 0u) << a->substr(0, 80);
    // the first view spans both cubes: x from 0 to 30 in the view plane (centred or not, 30 wide)
    EXPECT_NE(a->find(R"("error":null})"), std::string::npos);
}

class StepAssembly : public testing::Test {
protected:
    // The folder name carries the process id, so test processes running at once keep separate
    // folders; TearDown removes it with all it holds.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("plovex-asm-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(StepAssembly, WritesEachPartOnceAndEveryInstanceWithItsNameAndRotation) {
    const std::string file = (dir / "kit.step").string();
    // A quarter turn about z in rows: (0, −1, 0 | 30), (1, 0, 0 | 0), (0, 0, 1 | 0), so a point
    // (x, y, z) lands at (30 − y, x, z).
    const std::array<double, 12> quarter = {0, -1, 0, 30, 1, 0, 0, 0, 0, 0, 1, 0};
    // The names hold JSON \n escapes, and the read-back below expects each newline as a space:
    // "Cube\nA" comes back as "Cube A" and "Cube\n:2" as "Cube :2".
    const std::string text = std::string(R"({"parts":[{"doc":)") + json_text(cube_doc()) +
                             R"(,"name":"Cube\nA","colors":[[1,0,0]]}],"insts":[{"part":0,"name":"Cube:1","m":)" +
                             rows(shifted(0)) + R"(},{"part":0,"name":"Cube\n:2","m":)" + rows(quarter) +
                             R"(}],"name":"Kit","path":)" + json_text(file) + "}";
    ASSERT_EQ(answer("export", text), "{}");
    readback::Xcaf read(file);
    ASSERT_TRUE(read.ok());
    TDF_Label top;
    // The top label is the root the shape tool reports as an assembly; if there were several, the
    // last one would win.
    for (const auto& root : read.roots())
        if (read.shapes()->IsAssembly(root)) top = root;
    ASSERT_FALSE(top.IsNull());
    EXPECT_EQ(readback::Xcaf::name(top), "Kit");
    const auto components = read.components(top);
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(readback::Xcaf::name(components[0]), "Cube:1");
    EXPECT_EQ(readback::Xcaf::name(components[1]), "Cube :2");
    TDF_Label part;
    ASSERT_TRUE(read.shapes()->GetReferredShape(components[1], part));
    EXPECT_EQ(readback::Xcaf::name(part), "Cube A");
    // gp_Trsf::Value takes a 1-based row and column, with column 4 holding the translation.
    const gp_Trsf t = read.shapes()->GetLocation(components[1]).Transformation();
    // the rows arrive as rows: the first row (0, -1, 0) with the translation 30
    EXPECT_NEAR(t.Value(1, 1), 0, 1e-9);
    EXPECT_NEAR(t.Value(1, 2), -1, 1e-9);
    EXPECT_NEAR(t.Value(2, 1), 1, 1e-9);
    EXPECT_NEAR(t.Value(1, 4), 30, 1e-9);
}

TEST(AssemblyRequest, ReadsTheRequestTheWorkbenchWrites) {
    // PLOVEX_TEST_DATA must be defined at build time as the folder of the test data.
    std::ifstream in(std::string(PLOVEX_TEST_DATA) + "/assembly_request.json");
    ASSERT_TRUE(in) << "golden request missing";
    std::stringstream text;
    text << in.rdbuf();
    auto req = assembly::read_request(text.str());
    ASSERT_TRUE(req) << req.error();
    ASSERT_EQ(req->parts.size(), 2u);
    ASSERT_EQ(req->insts.size(), 3u);
    EXPECT_EQ(req->parts[0].name, "Bracket");
    EXPECT_EQ(req->parts[0].names, (std::vector<std::string>{"Body1"}));
    EXPECT_EQ(req->insts[2].name, "Pin:2");
    EXPECT_EQ(req->insts[2].part, 1u);
    // 4x4 column-major entries 0, 4, 8, 12 / 1, 5, 9, 13 / 2, 6, 10, 14 arrive as rows
    EXPECT_EQ(req->insts[1].m.v, (std::array<double, 12>{0, -1, 0, 40, 1, 0, 0, 5, 0, 0, 1, 0}));
    auto models = assembly::models(*req);
    ASSERT_TRUE(models) << models.error();
}

TEST(AssemblyRequest, FuzzedBodiesReadOrFailWithTheReadersMessage) {
    const std::string seed = body({cube_doc()}, {{0, shifted(0), "A:1"}, {0, shifted(5), "A:2"}},
                                  R"(,"views":[{"dir":[0,0,1],"x":[1,0,0],"section":{"origin":[0,0,0]}}],"name":"n")");
    // The fixed seed gives the same 3000 mutated bodies on every run; each round applies 1 to 4
    // edits, each an insert, an erase or a replace drawn from JSON-like characters.
    std::mt19937 rng(33);
    const std::string alphabet = "{}[],:\"0123456789.-eE truefalsn\\";
    for (int round = 0; round < 3000; ++round) {
        std::string text = seed;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // `at` may equal the size, so an insert can append at the end; erase and replace are
            // skipped there.
            const std::size_t at = rng() % (text.size() + 1);
            switch (rng() % 3) {
                case 0: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
                case 1:
                    if (at < text.size()) text.erase(at, 1);
                    break;
                default:
                    if (at < text.size()) text[at] = alphabet[rng() % alphabet.size()];
            }
        }
        // Only the reader runs here: any body it accepts passes, and any body it refuses must fail
        // with one of the two prefixes below.
        auto req = assembly::read_request(text);
        if (!req) {
            // a digit changed in a placement makes it no rigid motion, refused by the occurrence's name
            const bool placement = req.error().starts_with("the placement of ");
            EXPECT_TRUE(req.error().starts_with("bad assembly request: ") || placement) << req.error();
        }
    }
}

TEST(AssemblyRequest, RequestsSideBySideAnswerAsAlone) {
    const std::string text = body({cube_doc()}, {{0, shifted(0)}, {0, shifted(5)}, {0, shifted(8)}});
    const std::string alone = answer("interference", text);
    // Each thread writes only its own slot, and the slots are read only after every join, so the
    // threads share the request text and nothing else.
    std::vector<std::string> answers(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < answers.size(); ++i)
        threads.emplace_back([&, i] { answers[i] = answer("interference", text); });
    for (auto& t : threads) t.join();
    for (const auto& a : answers) EXPECT_EQ(a, alone);
}

}  // namespace
