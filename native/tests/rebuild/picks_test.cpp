// Picks that follow upstream edits: each part of the table, edited upstream of its picks, equals
// the same part built directly at the new values with its picks taken there (the features' statuses,
// and per body its volume, face count and box), or the row's feature fails with a text that names
// the lost pick. The plate's depth 10 -> 16 is the case where the top's pick used to be taken for a
// counterbore's floor and the shell opened that instead, reported as a success.
#include <cctype>
#include <string>
#include <vector>

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <gtest/gtest.h>

#include "edited_parts.h"
#include "kernel.h"
#include "test_docs.h"

namespace {

struct Row {
    std::string name;
    std::string edited;  // the part after the edit, its picks as they were stored
    std::string direct;  // the part built at the new values, its picks taken there
    // Empty: the two must be equal. Else "feature id: part of its error text".
    std::string lost_in = "";
    std::string lost_text = "";
};

Row plate(const std::string& name, const kdoc::Plate& edited) {
    return {name, kdoc::plate_doc(edited, kdoc::Plate{}), kdoc::plate_doc(edited, edited)};
}

Row block(const std::string& name, const kdoc::Block& edited) {
    return {name, kdoc::block_doc(edited, kdoc::Block{}), kdoc::block_doc(edited, edited)};
}

Row lost(Row row, std::string feature, std::string text) {
    row.lost_in = std::move(feature);
    row.lost_text = std::move(text);
    return row;
}

std::vector<Row> rows() {
    using kdoc::Block;
    using kdoc::Plate;
    return {
        plate("plate as it was", Plate{}),
        plate("plate extruded 16 instead of 10", Plate{.depth = 16}),
        plate("plate extruded 7", Plate{.depth = 7}),
        plate("plate sketched 100 wide", Plate{.width = 100}),
        // The third column of counterbores now cuts 0.5 mm notches into the plate's side: no offset
        // road makes that wall, and the faces offset one by one leave its corners out (a wall of
        // 57% of its faces' area times the thickness), so the shell is refused, not made thin.
        lost(plate("plate sketched 60 wide", Plate{.width = 60, .wall = 2}), "sh1", "shell failed"),
        plate("plate sketched 45 long", Plate{.length = 45}),
        plate("plate's corners rounded 8 under the holes", Plate{.fillet = 8}),
        plate("plate's counterbores 4 deep", Plate{.cb_depth = 4}),
        plate("plate's holes patterned 18 apart", Plate{.spacing = 18}),
        plate("plate's chamfer 3", Plate{.chamfer = 3}),
        plate("plate 16 deep, corners 8, wall 3", Plate{.depth = 16, .fillet = 8, .wall = 3}),
        block("block as it was", Block{}),
        block("block extruded 24", Block{.depth = 24}),
        // The rim's stored point now lies halfway between the hole's top and bottom edges, both
        // circles about the same axis: either may be the one picked.
        lost(block("block extruded 26", Block{.depth = 26}), "f1", "picked edge 1 was not found again"),
        block("block extruded 15", Block{.depth = 15}),
        block("block sketched 60 long", Block{.length = 60}),
        block("block's hole Ø10", Block{.hole = 10}),
        block("block's hole 16 deep", Block{.hole_depth = 16}),
        block("block's rim rounded 2", Block{.rim = 2}),
        lost(block("block sketched 10 long: the hole's place is off the top", Block{.length = 10}), "h1",
             "hole position 1 is no longer on a face"),
    };
}

int face_count(const occt::Shape& body) {
    TopoDS_Shape shape;
    if (!kernel::get(body.id(), shape)) return -1;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return faces.Extent();
}

std::string status_text(const model::FeatureStatus& s) { return s.id + ":" + (s.ok ? "ok" : *s.error); }

class EditedParts : public testing::TestWithParam<Row> {};

TEST_P(EditedParts, EqualTheDirectPartOrFailWithTheLostPick) {
    const Row& row = GetParam();
    const rebuild::Model edited = rt::replay(row.edited);
    if (!row.lost_in.empty()) {
        bool named = false;
        for (const auto& s : edited.report.features) {
            if (s.id != row.lost_in) continue;
            ASSERT_FALSE(s.ok) << row.lost_in << " should fail";
            EXPECT_NE(s.error->find(row.lost_text), std::string::npos) << *s.error;
            named = true;
        }
        EXPECT_TRUE(named) << row.lost_in << " has no status";
        return;
    }
    const rebuild::Model direct = rt::replay(row.direct);
    ASSERT_EQ(edited.report.features.size(), direct.report.features.size());
    for (std::size_t i = 0; i < direct.report.features.size(); ++i) {
        EXPECT_EQ(status_text(direct.report.features[i]), "" + direct.report.features[i].id + ":ok");
        EXPECT_EQ(status_text(edited.report.features[i]), status_text(direct.report.features[i]));
    }
    ASSERT_EQ(edited.shapes.size(), direct.shapes.size());
    for (std::size_t b = 0; b < direct.shapes.size(); ++b) {
        const model::BodyInfo& e = edited.report.bodies[b];
        const model::BodyInfo& d = direct.report.bodies[b];
        EXPECT_NEAR(e.volume, d.volume, 1e-6 * d.volume) << "body " << b;
        EXPECT_EQ(face_count(edited.shapes[b]), face_count(direct.shapes[b])) << "body " << b;
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(e.bbox[k], d.bbox[k], 1e-4) << "body " << b << " box " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(UpstreamEdits, EditedParts, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& info) {
                             std::string name;
                             for (char c : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Picks on two bodies are looked for body by body, but the pick a failing feature names is the
// first lost in the feature's own list. Each lost pick stands between two upright edges of its box
// at the same distance, so either could be the one picked.
TEST(EditedParts, TheFirstLostPickOfTheListIsNamed) {
    using namespace kdoc;
    const std::string good0 = R"({"body":0,"p":[0,0,5],"d":[0,0,1]})", lost0 = R"({"body":0,"p":[10,0,5],"d":[0,0,1]})";
    const std::string good1 = R"({"body":1,"p":[50,0,5],"d":[0,0,1]})",
                      lost1 = R"({"body":1,"p":[60,0,5],"d":[0,0,1]})";
    const struct {
        std::vector<std::string> edges;
        std::string error;  // empty: the fillet is made
    } rows[] = {
        {{good1, good0}, ""},
        {{good1, lost0, lost1}, "picked edge 2 was not found again"},
        {{lost1, lost0}, "picked edge 1 was not found again"},
        {{good0, good1, lost1, lost0}, "picked edge 3 was not found again"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(list(row.edges));
        const auto m = rt::replay(doc({
            rect_sketch("s0", 0, 0, 20, 20),
            extrude("e0", "s0", 10),
            rect_sketch("s1", 50, 0, 70, 20),
            extrude("e1", "s1", 10),
            feature("f", "fillet", R"("edges":)" + list(row.edges) + R"(,"radius":2)"),
        }));
        ASSERT_EQ(m.report.features.size(), 5u);
        const model::FeatureStatus& f = m.report.features[4];
        if (row.error.empty()) {
            EXPECT_TRUE(f.ok) << f.error.value_or("");
            ASSERT_EQ(m.shapes.size(), 2u);
            EXPECT_EQ(face_count(m.shapes[0]), 7);  // one upright edge rounded on each
            EXPECT_EQ(face_count(m.shapes[1]), 7);
        } else {
            ASSERT_FALSE(f.ok);
            EXPECT_EQ(f.error.value_or("").find(row.error), 0u) << f.error.value_or("");
        }
    }
}

// Work geometry made on the plate before it was deepened: its top face is found on the new top,
// not on the counterbore floor where the top was; a corner that moved is lost (null, the
// workbench keeps what it had), one that stayed is found.
TEST(EditedParts, WorkGeometryFollowsOnlyWhatItSoundlyCan) {
    using namespace kdoc;
    const auto m = rt::replay(doc({
        rect_sketch("s1", 0, 0, 80, 50, kXZ),
        extrude("e1", "s1", 16),
        feature("h1", "hole",
                R"("body":0,"positions":[[15,16,-15]],"normal":[0,1,0],"diameter":6.6,"depth":0,"through":true,)"
                R"("holeType":"counterbore","cbDiameter":11,"cbDepth":6)"),
        feature("w1", "workPlane", R"("baseSrc":{"el":"face","body":0,"p":[25.5,10,-15],"d":[0,1,0]})"),
        feature(
            "a1", "workAxis",
            R"("refs":[{"src":{"el":"vertex","body":0,"p":[80,10,0]}},{"src":{"el":"vertex","body":0,"p":[0,0,0]}}])"),
    }));
    ASSERT_EQ(m.report.features.size(), 5u);
    const auto& plane = m.report.features[3].refs;
    ASSERT_TRUE(plane && (*plane)[0]);
    EXPECT_EQ((*(*plane)[0])[0], 3);  // a plane
    EXPECT_NEAR((*(*plane)[0])[2], 16, 1e-9);
    const auto& axis = m.report.features[4].refs;
    ASSERT_TRUE(axis && axis->size() == 2);
    EXPECT_FALSE((*axis)[0]);
    ASSERT_TRUE((*axis)[1]);
    EXPECT_EQ((*(*axis)[1])[0], 5);  // a vertex
    EXPECT_NEAR((*(*axis)[1])[1] + (*(*axis)[1])[2] + (*(*axis)[1])[3], 0, 1e-9);
}

}  // namespace
