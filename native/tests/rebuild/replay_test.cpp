// The replay driver: statuses, failures in the middle of a list, suppressed features, body
// properties, references of work geometry, and kinds this build does not replay.
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "lib/parse.h"
#include "model/report_writer.h"
#include "rebuild/messages.h"
#include "rebuild/scene.h"
#include "test_docs.h"

namespace {

using namespace rt;

// Serializes the report with model::write_report, so whole reports compare as one string.
std::string report_json(const model::RebuildReport& r) {
    std::string out;
    model::write_report(r, out);
    return out;
}

// With no shapes, the scene size is the fixed 100.
TEST(Replay, EmptyListGivesNothing) {
    auto m = replay(doc({}));
    EXPECT_EQ(report_json(m.report), R"({"features":[],"bodies":[]})");
    EXPECT_EQ(rebuild::scene_size(m.shapes, m.measures), 100.0);
}

// Both features would fail if replayed, one pointing at a missing sketch and one at a missing
// body, yet when suppressed they report only their id and ok, with no error and no refs.
TEST(Replay, SuppressedFailingFeatureReportsOnlyItsIdAndOk) {
    const auto m = replay(doc({feature("e1", "extrude", R"("sketch":"nowhere","distance":10)", true),
                               feature("w1", "workPlane", R"("baseSrc":{"el":"face","body":0,"p":[0,0,0]})", true)}));
    EXPECT_EQ(report_json(m.report), R"({"features":[{"id":"e1","ok":true},{"id":"w1","ok":true}],"bodies":[]})");
}

TEST(Replay, FailureInTheMiddleLeavesIndependentFeaturesOk) {
    // The third vector is all zeros, and the sketch fails on a zero-length normal.
    const Plane degenerate{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    const auto m = replay(doc({
        rect_sketch("s1", 0, 0, 10, 10),
        extrude("e1", "s1", 10),
        rect_sketch("bad", 0, 0, 5, 5, degenerate),
        extrude("e2", "bad", 10),  // depends on the failed sketch
        feature("f1", "fillet", R"("edges":[{"body":3,"p":[0,0,5]}],"radius":1)"),
        circle_sketch("s2", {30, 0}, 5),
        extrude("e3", "s2", 4),
    }));
    const auto& st = m.report.features;
    ASSERT_EQ(st.size(), 7u);
    // e2 fails because its sketch failed, and f1 fails because no body 3 exists. The circle sketch
    // and e3 depend on neither, so they still succeed.
    const std::vector<std::pair<bool, std::string>> want = {
        {true, ""},
        {true, ""},
        {false, "sketch plane normal has zero length"},
        {false, "sketch not found"},
        {false, "referenced body missing"},
        {true, ""},
        {true, ""},
    };
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(st[i].ok, want[i].first) << st[i].id;
        EXPECT_EQ(st[i].error.value_or(""), want[i].second) << st[i].id;
    }
    // Only e1 and e3 made bodies, each keyed by its feature's id: a 10³ cube and a cylinder of
    // radius 5 and height 4, 100π.
    ASSERT_EQ(m.report.bodies.size(), 2u);
    EXPECT_EQ(m.report.bodies[0].key, "e1");
    EXPECT_NEAR(m.report.bodies[0].volume, 1000, 1e-6);
    EXPECT_EQ(m.report.bodies[1].key, "e3");
    EXPECT_NEAR(m.report.bodies[1].volume, M_PI * 25 * 4, 1e-6);
}

TEST(Replay, BodyPropertiesOfSolidsAndSurfaces) {
    const auto m = replay(doc({
        rect_sketch("s1", 0, 0, 20, 10),
        extrude("e1", "s1", 5),
        feature("p1", "patch", R"("sketch":"s1","regions":[])"),
    }));
    // The 20·10·5 box has volume 1000, area 2·(200 + 100 + 50) = 700, and its centre at
    // (10,5,2.5). The patch is a surface with zero volume and the sketch's area of 200.
    ASSERT_EQ(m.report.bodies.size(), 2u);
    const auto& solid = m.report.bodies[0];
    EXPECT_FALSE(solid.surface);
    EXPECT_NEAR(solid.volume, 1000, 1e-6);
    EXPECT_NEAR(solid.area, 2 * (200 + 100 + 50), 1e-6);
    EXPECT_NEAR(solid.cog[0], 10, 1e-9);
    EXPECT_NEAR(solid.cog[2], 2.5, 1e-9);
    const std::array<double, 6> box{0, 0, 0, 20, 10, 5};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(solid.bbox[k], box[k], 1e-6);
    const auto& surface = m.report.bodies[1];
    EXPECT_TRUE(surface.surface);
    EXPECT_EQ(surface.volume, 0);
    EXPECT_NEAR(surface.area, 200, 1e-6);
    EXPECT_EQ(surface.key, "p1");
}

TEST(Replay, WorkGeometryFindsItsModelReferencesAgain) {
    // The box's top face lies at z = 12 now; the work plane was made on it at z = 10.
    const auto m = replay(doc({
        rect_sketch("s1", 0, 0, 10, 10),
        extrude("e1", "s1", 12),
        feature("w1", "workPlane", R"("baseSrc":{"el":"face","body":0,"p":[5,5,10],"d":[0,0,1]})"),
        feature("w2", "workPlane", R"("baseSrc":{"el":"workPlane","id":"w1"})"),
        feature(
            "a1", "workAxis",
            R"("refs":[{"src":{"el":"edge","body":0,"p":[0,0,6],"d":[0,0,1]}},{},{"src":{"el":"edge","body":5,"p":[0,0,0]}}])"),
        feature("w3", "workPoint", ""),
    }));
    const auto& w1 = m.report.features[2];
    ASSERT_TRUE(w1.refs);
    ASSERT_EQ(w1.refs->size(), 2u);
    ASSERT_TRUE((*w1.refs)[0]);
    EXPECT_EQ((*(*w1.refs)[0])[0], 3);  // a plane
    // Element 3 holds 12, the height the face has now, not the 10 it was made at.
    EXPECT_NEAR((*(*w1.refs)[0])[3], 12, 1e-9);
    EXPECT_FALSE((*w1.refs)[1]);
    EXPECT_FALSE(m.report.features[3].refs);  // made on work geometry only
    // The axis has three references: the edge is found as a line, the empty {} gives nothing, and
    // body 5 doesn't exist.
    const auto& a1 = m.report.features[4];
    ASSERT_TRUE(a1.refs);
    ASSERT_EQ(a1.refs->size(), 3u);
    ASSERT_TRUE((*a1.refs)[0]);
    EXPECT_EQ((*(*a1.refs)[0])[0], 1);  // a line
    EXPECT_FALSE((*a1.refs)[1]);
    EXPECT_FALSE((*a1.refs)[2]);  // no body 5
    // A work point with no fields still succeeds and reports no refs.
    EXPECT_TRUE(m.report.features[5].ok);
    EXPECT_FALSE(m.report.features[5].refs);
}

TEST(Replay, SketchReportsWhereItsProjectedEdgesLieNow) {
    const auto m = replay(doc({
        rect_sketch("s1", 0, 0, 10, 10),
        extrude("e1", "s1", 10),
        rect_sketch(
            "s2", 0, 0, 10, 10, kXY,
            R"("sketch":{"entities":[{"srcM":{"el":"edge","body":0,"p":[5,0,10]}},{},{"srcM":{"el":"face","body":0,"p":[5,5,10]}}]})"),
    }));
    const auto& refs = m.report.features[2].refs;
    ASSERT_TRUE(refs);
    // Of the three entities, the middle one has no srcM; the edge comes back as kind 1 and the
    // face as kind 3.
    ASSERT_EQ(refs->size(), 2u);  // links without a source are skipped
    ASSERT_TRUE((*refs)[0]);
    EXPECT_EQ((*(*refs)[0])[0], 1);
    ASSERT_TRUE((*refs)[1]);
    EXPECT_EQ((*(*refs)[1])[0], 3);
}

TEST(Replay, WorkbenchDocumentOfEveryKindGetsAStatusPerFeature) {
    // The path climbs out of the test data directory to a document holding every feature kind.
    std::ifstream in(std::string(PLOVEX_TEST_DATA) + "/../../../src/kernel/testdata/kernel-doc-all-kinds.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = lib::parse(text.str());
    ASSERT_TRUE(parsed) << parsed.error();
    const auto m = rebuild::rebuild_depth(*parsed, 0);
    ASSERT_EQ(m.report.features.size(), parsed->features.size());
    // Every feature gets a status in document order under its own id, ok exactly when there is no
    // error, and never an empty error text.
    for (std::size_t i = 0; i < parsed->features.size(); ++i) {
        const auto& s = m.report.features[i];
        EXPECT_EQ(s.id, parsed->features[i].id);
        EXPECT_EQ(s.ok, !s.error.has_value()) << s.id;
        if (s.error) {
            EXPECT_FALSE(s.error->empty()) << s.id;
        }
    }
    // One body is reported for each shape.
    EXPECT_EQ(m.report.bodies.size(), m.shapes.size());
}

TEST(Replay, SameDocumentGivesSameReport) {
    const std::string d = doc({rect_sketch("s1", 0, 0, 10, 10), extrude("e1", "s1", 10), circle_sketch("s2", {5, 5}, 2),
                               extrude("e2", "s2", 20, R"("operation":"cut")")});
    // The two replays are independent, so equal JSON shows the report doesn't vary between runs.
    EXPECT_EQ(report_json(replay(d).report), report_json(replay(d).report));
}

}  // namespace
