// The document and its features: the top level, the common keys of a feature, meshes, the position
// of errors in a feature's kind fields, and a design file read as a kernel document.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model/document_reader.h"

namespace model {
namespace {

std::string error_of(std::string_view text) {
    auto doc = read_document(text);
    return doc ? std::string("(read)") : doc.error();
}

std::string file_text(const std::string& name) {
    std::ifstream in(std::string(PLOVEX_TEST_DATA) + "/model/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(model_document, TopLevel) {
    auto empty = read_document("{\"features\": []}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->features.empty());
    EXPECT_TRUE(empty->meshes.empty());
    EXPECT_EQ(error_of("{}"), "missing field `features` at line 1 column 2");
    EXPECT_EQ(error_of("{\"features\":[],\"features\":[]}"), "duplicate field `features` at line 1 column 25");
    EXPECT_EQ(error_of("5"), "invalid type: integer `5`, expected struct Document at line 1 column 1");
    EXPECT_EQ(error_of("null"), "invalid type: null, expected struct Document at line 1 column 4");
    EXPECT_EQ(error_of("{\"features\":{}}"), "invalid type: map, expected a sequence at line 1 column 12");
    // the array form of the document
    EXPECT_TRUE(read_document("[[]]"));
    EXPECT_TRUE(read_document("[[],[{\"id\":\"m\",\"positions\":[],\"indices\":[]}]]"));
    EXPECT_EQ(error_of("[]"), "invalid length 0, expected struct Document with 2 elements at line 1 column 2");
    EXPECT_EQ(error_of("[[],[],1]"), "invalid length 3, expected 2 elements in sequence at line 1 column 9");
    EXPECT_TRUE(read_document("{\"features\":[]}\n \t\r"));
    EXPECT_EQ(error_of("{\"features\":[]};"), "trailing characters at line 1 column 16");
}

TEST(model_document, CommonKeysOfAFeature) {
    auto doc = read_document(
        R"({"features":[{"id":"a","type":"ucs","suppressed":true},{"type":"ucs","id":"b","name":"UCS2",)"
        R"("hidden":true,"onPlane":"x","whatever":{"deep":[1,[2,{"x":null}]]}}]})");
    ASSERT_TRUE(doc) << doc.error();
    ASSERT_EQ(doc->features.size(), 2u);
    EXPECT_EQ(doc->features[0].id, "a");
    EXPECT_TRUE(doc->features[0].suppressed);
    EXPECT_FALSE(doc->features[1].suppressed);
    EXPECT_EQ(doc->features[1].kind.index(), 39u);

    const std::pair<const char*, const char*> cases[] = {
        {R"({"features":[{"type":"ucs"}]})", "missing field `id` at line 1 column 27"},
        // the missing id is found before anything about the kind
        {R"({"features":[{"type":"nothing","suppressed":true}]})", "missing field `id` at line 1 column 49"},
        {R"({"features":[{"id":"a","type":"ucs","suppressed":null}]})",
         "invalid type: null, expected a boolean at line 1 column 53"},
        {R"({"features":[{"id":1,"type":"ucs"}]})", "invalid type: integer `1`, expected a string at line 1 column 20"},
        {R"({"features":[{"id":"a","id":"b"}]})", "duplicate field `id` at line 1 column 27"},
        {R"({"features":[{"id":"a","suppressed":true,"suppressed":true}]})",
         "duplicate field `suppressed` at line 1 column 53"},
        {R"({"features":[["a","ucs"]]})", "invalid type: sequence, expected struct Feature at line 1 column 13"},
        {R"({"features":["ucs"]})", "invalid type: string \"ucs\", expected struct Feature at line 1 column 18"},
        // a suppressed feature is read in full, and its kind fields fail the document the same way
        {R"({"features":[{"id":"a","suppressed":true,"type":"fillet","radius":2}]})",
         "missing field `edges` at line 1 column 68"},
        {R"({"features":[{"id":"a","suppressed":true,"type":"Fillet"}]})",
         "unknown variant `Fillet`, expected one of `sketch`, `sketch3d`, `extrude`, `revolve`, `loft`, `sweep`, "
         "`patch`, `stitch`, `pipe`, `coil`, `rib`, `emboss`, `derive`, `fillet`, `chamfer`, `shell`, `draft`, "
         "`thread`, `split`, `combine`, `moveBody`, `thicken`, `deleteFace`, `hole`, `mirror`, `patternRect`, "
         "`patternCirc`, `patternSketch`, `import`, `meshSolid`, `form`, `smFace`, `smFlange`, `smContour`, "
         "`smLoft`, `smCut`, `workPlane`, `workAxis`, `workPoint`, `ucs` at line 1 column 57"},
    };
    for (auto [text, error] : cases) EXPECT_EQ(error_of(text), error) << text;
}

// An error in a feature's kind fields is found after the feature's whole object was read, and is
// placed at its closing brace, wherever the offending value stands.
TEST(model_document, AKindFieldErrorStandsAtTheFeaturesClosingBrace) {
    const std::string text =
        "{\n"
        "  \"features\": [\n"
        "    {\"id\": \"s1\", \"type\": \"sketch\", \"plane\": {\"origin\": [0, 0, 0], \"xDir\": [1, 0, 0], \"normal\": [0, 0, 1]}},\n"
        "    {\n"
        "      \"id\": \"e1\",\n"
        "      \"distance\": \"ten\",\n"
        "      \"type\": \"extrude\",\n"
        "      \"sketch\": \"s1\"\n"
        "    },\n"
        "    {\"id\": \"e2\", \"type\": \"extrude\"}\n"
        "  ]\n"
        "}\n";
    EXPECT_EQ(error_of(text), "invalid type: string \"ten\", expected f64 at line 9 column 5");
    // a syntax error inside the kind fields keeps its own place
    EXPECT_EQ(error_of("{\"features\":[{\"id\":\"a\",\"type\":\"ucs\",\"x\":[1,]}]}"),
              "trailing comma at line 1 column 44");
}

// What a replay depends on: the canonical text of a feature changes with its id, its suppressed
// flag, its kind and any field the kind reads, and with nothing else.
TEST(model_document, TheCanonicalTextHoldsWhatTheReplayReads) {
    const auto canonical = [](std::string_view feature) {
        auto doc = read_document("{\"features\":[" + std::string(feature) + "]}");
        EXPECT_TRUE(doc) << feature;
        return doc ? doc->features.at(0).canonical : std::string();
    };
    const std::string base = canonical(R"({"id":"e","type":"extrude","sketch":"s","distance":5})");
    ASSERT_FALSE(base.empty());
    const struct {
        const char* feature;
        bool same;
    } cases[] = {
        {R"({"id":"e","name":"Extrusion 1","type":"extrude","sketch":"s","distance":5})", true},
        {R"({"distance":5,"sketch":"s","type":"extrude","id":"e","hidden":true})", true},
        {R"({"id":"e","type":"extrude","sketch":"s","distance":5,"suppressed":false})", true},
        {R"({"id":"e","type":2,"sketch":"s","distance":5})", true},  // extrude's index
        {R"({"id":"e","type":"extrude","sketch":"s","distance":6})", false},
        {R"({"id":"e","type":"extrude","sketch":"t","distance":5})", false},
        {R"({"id":"f","type":"extrude","sketch":"s","distance":5})", false},
        {R"({"id":"e","type":"extrude","sketch":"s","distance":5,"suppressed":true})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(canonical(c.feature) == base, c.same) << c.feature;
    // An id cannot pass for the fields that follow it.
    EXPECT_NE(canonical(R"({"id":"e\u00000","type":"extrude","sketch":"s","distance":5})"), base);
}

TEST(model_document, Meshes) {
    auto doc = read_document(
        R"({"features":[],"meshes":[{"id":"m1","positions":[0,0,0,1.5,0,0,0,1e-3,0],"indices":[0,1,2]},)"
        R"(["m2",[],[]]]})");
    ASSERT_TRUE(doc) << doc.error();
    ASSERT_EQ(doc->meshes.size(), 2u);
    EXPECT_EQ(doc->meshes[0].positions.size(), 9u);
    EXPECT_EQ(doc->meshes[0].positions[3], 1.5f);
    EXPECT_EQ(doc->meshes[0].positions[7], 1e-3f);
    EXPECT_EQ(doc->meshes[0].indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(doc->meshes[1].id, "m2");

    const std::pair<const char*, const char*> cases[] = {
        {R"({"features":[],"meshes":[{"id":"m","indices":[]}]})", "missing field `positions` at line 1 column 48"},
        {R"({"features":[],"meshes":[{"id":"m","positions":[],"indices":[-1]}]})",
         "invalid value: integer `-1`, expected u32 at line 1 column 63"},
        {R"({"features":[],"meshes":[{"id":"m","positions":[],"indices":[0.5]}]})",
         "invalid type: floating point `0.5`, expected u32 at line 1 column 64"},
        {R"({"features":[],"meshes":[{"id":"m","positions":["1"],"indices":[]}]})",
         "invalid type: string \"1\", expected f32 at line 1 column 51"},
        {R"({"features":[],"meshes":[["m",[]]]})",
         "invalid length 2, expected struct MeshData with 3 elements at line 1 column 33"},
    };
    for (auto [text, error] : cases) EXPECT_EQ(error_of(text), error) << text;
}

// A design file reads as a kernel document: its other keys are skipped and the editable sketch
// reads as links. Its meshes are base64 text, which a kernel document cannot hold.
TEST(model_document, ADesignFileReadsAsAKernelDocument) {
    const std::string design = file_text("design_file.plovex");
    ASSERT_FALSE(design.empty());
    auto doc = read_document(design);
    ASSERT_TRUE(doc) << doc.error();
    ASSERT_EQ(doc->features.size(), 3u);
    const auto& sketch = std::get<Kind::Sketch>(doc->features[0].kind);
    ASSERT_TRUE(sketch.sketch);
    ASSERT_EQ(sketch.sketch->entities.size(), 3u);
    EXPECT_FALSE(sketch.sketch->entities[0].srcM);
    ASSERT_TRUE(sketch.sketch->entities[2].srcM);
    EXPECT_EQ(sketch.sketch->entities[2].srcM->el, "edge");
    EXPECT_EQ(sketch.regions.size(), 1u);
    EXPECT_EQ(std::get<Kind::Extrude>(doc->features[1].kind).regions, (std::vector<Index>{0}));
    EXPECT_TRUE(doc->features[2].suppressed);

    const std::string with_mesh = file_text("design_file_with_mesh.plovex");
    auto refused = read_document(with_mesh);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().substr(0, refused.error().find(" at line ")),
              "invalid type: string \"AACAPwAAAAAAAAAA\", expected a sequence");
}

}  // namespace
}  // namespace model
