// The workbench and the service agree on the kernel document: the file the workbench's writer
// makes from a part with one feature of every kind (its own test keeps the file up to date) reads
// here in full, every kind in its place, and the mesh's float32 values come back bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

#include "model/document_reader.h"

namespace model {
namespace {

// Returns the whole golden file as one string, read in binary mode so its bytes reach the reader
// unchanged. If the file cannot be opened, the copy from its buffer yields no characters and the
// result is empty. SetUpTestSuite turns that into a named failure instead of a parse error.
std::string golden_text() {
    std::ifstream in(std::string(PLOVEX_KERNEL_TESTDATA) + "/kernel-doc-all-kinds.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class model_kernel_doc_golden : public ::testing::Test {
protected:
    // Reads the document once for the whole suite. A fatal ASSERT here only returns from this
    // function, so a missing or unreadable file leaves doc null rather than aborting the run.
    static void SetUpTestSuite() {
        const std::string text = golden_text();
        ASSERT_FALSE(text.empty()) << "the workbench's golden kernel document is missing";
        auto read = read_document(text);
        ASSERT_TRUE(read) << read.error();
        // The read document is moved into a heap object that every test shares read-only and that
        // TearDownTestSuite deletes.
        doc = new Document(std::move(*read));
    }
    static void TearDownTestSuite() {
        delete doc;
        doc = nullptr;
    }
    // Guards each test: when suite setup failed, every test stops here with a failure instead of
    // dereferencing a null doc.
    void SetUp() override { ASSERT_NE(doc, nullptr); }

    // Picks the feature at a file position and views its kind as K. at() throws on a position past
    // the end, and std::get throws if the kind there is not K, so a misplaced kind fails the test
    // rather than reading the wrong alternative.
    template <class K>
    static const K& kind_of(std::size_t feature) {
        return std::get<K>(doc->features.at(feature).kind);
    }

    // An inline static member, so the pointer is defined in the class and needs no separate
    // definition.
    static inline Document* doc = nullptr;
};

TEST_F(model_kernel_doc_golden, EveryKindReadsInFileOrder) {
    // Ids and tags in the order the file lists them. Sketch appears twice, so these 41 entries
    // cover the 40 kinds with one repeat.
    const std::vector<std::pair<std::string_view, std::string_view>> expected = {
        {"s1", "sketch"},
        {"s2", "sketch"},
        {"k1", "sketch3d"},
        {"f1", "extrude"},
        {"f2", "revolve"},
        {"f3", "loft"},
        {"f4", "sweep"},
        {"f5", "patch"},
        {"f6", "stitch"},
        {"f7", "pipe"},
        {"f8", "coil"},
        {"f9", "rib"},
        {"f10", "emboss"},
        {"f11", "derive"},
        {"f12", "fillet"},
        {"f13", "chamfer"},
        {"f14", "shell"},
        {"f15", "draft"},
        {"f16", "thread"},
        {"f17", "split"},
        {"f18", "combine"},
        {"f19", "moveBody"},
        {"f20", "thicken"},
        {"f21", "deleteFace"},
        {"f22", "hole"},
        {"f23", "mirror"},
        {"f24", "patternRect"},
        {"f25", "patternCirc"},
        {"f26", "patternSketch"},
        {"f27", "import"},
        {"f28", "meshSolid"},
        {"f29", "form"},
        {"f30", "smFace"},
        {"f31", "smFlange"},
        {"f32", "smContour"},
        {"f33", "smLoft"},
        {"f34", "smCut"},
        {"wp1", "workPlane"},
        {"wa1", "workAxis"},
        {"wpt1", "workPoint"},
        {"u1", "ucs"},
    };
    // Checked first so the indexed reads below stay in bounds.
    ASSERT_EQ(doc->features.size(), expected.size());
    std::set<std::size_t> kinds;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Feature& f = doc->features[i];
        EXPECT_EQ(f.id, expected[i].first) << "feature " << i;
        // kind_tags is indexed by the variant index, which maps the read kind back to the tag
        // string the file used.
        EXPECT_EQ(kind_tags[f.kind.index()], expected[i].second) << "feature " << i;
        EXPECT_FALSE(f.suppressed) << "feature " << i;
        kinds.insert(f.kind.index());
    }
    // Collecting variant indices proves that every kind occurred. For example, 41 features give 40
    // distinct indices because the two sketches share one.
    EXPECT_EQ(kinds.size(), kind_count);
}

// Fields whose names or shapes the two sides could disagree on: nested records, optional values
// left out, workbench-only keys beside the service's.
TEST_F(model_kernel_doc_golden, FieldsCrossTheBoundaryWithTheirValues) {
    // Positions follow the file order above: f1 is at 3, and in general fN is at N+2, so the
    // fillet f12 is read at 14 and the hole f22 at 24.
    const auto& s1 = kind_of<Kind::Sketch>(0);
    EXPECT_EQ(s1.plane.origin, (Vec3{0, 0, 5}));
    ASSERT_TRUE(s1.attach);
    EXPECT_EQ(s1.attach->point, (Vec3{1, 2, 5}));
    ASSERT_EQ(s1.geom.size(), 8u);
    EXPECT_EQ(s1.geom[4].k, "ellipse");
    EXPECT_EQ(s1.geom[4].rot, 0.5);
    ASSERT_TRUE(s1.geom[5].poles);
    EXPECT_EQ(s1.geom[5].poles->at(2), (Vec2{0.7, 1.3}));
    EXPECT_TRUE(s1.geom[6].center);
    EXPECT_TRUE(s1.geom[1].construction);
    ASSERT_EQ(s1.regions.size(), 1u);
    ASSERT_EQ(s1.regions[0].loops.size(), 4u);
    // EXPECT_EQ on doubles is exact, so the reader must parse each decimal in the file to the same
    // nearest double the writer printed.
    EXPECT_EQ(s1.regions[0].loops[0][1].m, (Vec2{7.0710678118654755, 7.0710678118654755}));
    EXPECT_EQ(s1.regions[0].loops[2][0].r2, 0.5);
    ASSERT_TRUE(s1.sketch);
    ASSERT_EQ(s1.sketch->entities.size(), 2u);
    ASSERT_TRUE(s1.sketch->entities[0].srcM);
    EXPECT_EQ(s1.sketch->entities[0].srcM->el, "edge");
    EXPECT_EQ(s1.sketch->entities[0].srcM->d, (Vec3{1, 0, 0}));
    EXPECT_EQ(s1.sketch->entities[1].srcM->el, "vertex");
    // An omitted direction reads as an empty optional, not as a zero vector.
    EXPECT_FALSE(s1.sketch->entities[1].srcM->d);
    EXPECT_FALSE(kind_of<Kind::Sketch>(1).sketch);  // the workbench leaves the key out

    const auto& extrude = kind_of<Kind::Extrude>(3);
    EXPECT_EQ(extrude.direction, "two");
    EXPECT_TRUE(extrude.reverse);
    EXPECT_EQ(extrude.taper, -2.5);
    EXPECT_EQ(kind_of<Kind::Revolve>(4).operation, Op::Join);
    EXPECT_EQ(kind_of<Kind::Revolve>(4).curves, (std::vector<std::string>{"l1", "a1"}));
    ASSERT_EQ(kind_of<Kind::Loft>(5).sections.size(), 2u);
    EXPECT_EQ(kind_of<Kind::Loft>(5).sections[1].region, 1u);
    EXPECT_EQ(kind_of<Kind::Sweep>(6).body, Index{1});
    EXPECT_EQ(kind_of<Kind::Fillet>(14).edges[1].p, (Vec3{0.1, 0.2, 0.3}));
    EXPECT_FALSE(kind_of<Kind::Fillet>(14).edges[1].d);

    const auto& hole = kind_of<Kind::Hole>(24);
    EXPECT_EQ(hole.holeType, "counterbore");
    EXPECT_EQ(hole.cbDepth, 6.4);
    ASSERT_TRUE(hole.tap);
    EXPECT_EQ(hole.tap->pitch, 1.25);
    EXPECT_EQ(hole.tap->length, 10);
    EXPECT_TRUE(hole.tap->modeled);
    EXPECT_EQ(kind_of<Kind::PatternRect>(26).dir2, (Vec3{0, 0, -1}));
    EXPECT_EQ(kind_of<Kind::MeshSolid>(30).mesh, "m1");
    EXPECT_EQ(kind_of<Kind::Form>(31).creases, (std::vector<std::array<Index, 2>>{{0, 1}}));
    EXPECT_EQ(kind_of<Kind::SmFlange>(33).bendRadius, 0.5);
    EXPECT_EQ(kind_of<Kind::SmLoft>(35).mids.at(0).geom, (std::vector<std::string>{"a1"}));

    const auto& plane = kind_of<Kind::WorkPlane>(37);
    ASSERT_TRUE(plane.baseSrc);
    EXPECT_EQ(plane.baseSrc->el, "face");
    ASSERT_TRUE(plane.axisSrc);
    EXPECT_EQ(plane.axisSrc->el, "sketchLine");
    // The body key is absent for a sketch-line source, and it reads as empty.
    EXPECT_FALSE(plane.axisSrc->body);
    const auto& axis = kind_of<Kind::WorkAxis>(38);
    ASSERT_EQ(axis.refs.size(), 3u);
    EXPECT_EQ(axis.refs[0].src->p, (Vec3{0, 0, 3}));
    // The third reference carries no src object at all.
    EXPECT_FALSE(axis.refs[2].src);
}

// The values the workbench's test puts into a Float32Array, each with the bits it must have.
TEST_F(model_kernel_doc_golden, MeshValuesComeBackBitForBitAsFloat32) {
    // Each case pairs the double the workbench started from with the float32 bit pattern it must
    // end up as.
    struct Case {
        double source;
        std::uint32_t bits;
    };
    const Case cases[] = {
        {0.1, 0x3DCCCCCD},
        {1.0 / 3.0, 0x3EAAAAAB},
        {-2.5, 0xC0200000},
        {1e-8, 0x322BCC77},
        {3.4028234663852886e38, 0x7F7FFFFF},   // the largest float
        {1.1754943508222875e-38, 0x00800000},  // the smallest normal float
        {1.401298464324817e-45, 0x00000001},   // the smallest subnormal float
        {16777217, 0x4B800000},                // rounds to 2^24
        {-0.0, 0x80000000},
        {123.456, 0x42F6E979},
    };
    // The document holds exactly one mesh, the m1 that the meshSolid feature names.
    ASSERT_EQ(doc->meshes.size(), 1u);
    const MeshData& mesh = doc->meshes[0];
    EXPECT_EQ(mesh.id, "m1");
    ASSERT_EQ(mesh.positions.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The first check confirms the table itself, because narrowing the double to float must
        // already give the listed bits. The second checks what the reader stored. Comparing bits
        // instead of values also tells -0.0 apart from 0.0, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(cases[i].source)), cases[i].bits) << "case " << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(mesh.positions[i]), cases[i].bits) << "position " << i;
    }
    // The index list includes 4294967295, the largest uint32, so the reader must accept the full
    // unsigned 32-bit range without overflow.
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 4294967295u, 3, 9}));
}

}  // namespace
}  // namespace model
