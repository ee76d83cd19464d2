// Flanges that follow their base: a sheet-metal channel edited upstream of its flanges (its base
// sketch, thickness, flange length, bend radius) equals the channel built directly at the new
// values with its edges picked there (statuses, volume, face count, box and the flat pattern's
// extent), or the row's flange fails with the text that says its edge was lost. And on the sheet
// model itself: an edge is taken only along the stored direction.
#include <cctype>
#include <string>
#include <vector>

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <gtest/gtest.h>

#include "edited_parts.h"
#include "kernel.h"
#include "sheet/sheet.h"
#include "test_docs.h"

namespace {

constexpr const char* kLost = "the flange's edge was lost - pick it again";

struct Row {
    std::string name;
    kdoc::Channel edited;
    std::string lost_in = "";  // empty: equal to the direct part; else the first flange that fails
};

std::vector<Row> rows() {
    using kdoc::Channel;
    return {
        {"as it was", Channel{}},
        // the back flange's edge moves 10 across the base, and its hem's edge with it: the case
        // that used to fail
        {"base sketched 60 deep", Channel{.depth = 60}},
        {"base sketched 40 deep", Channel{.depth = 40}},
        {"base sketched 25 deep", Channel{.depth = 25}},
        {"base sketched 140 wide", Channel{.width = 140}},
        {"base sketched 60 deep and 80 wide", Channel{.width = 80, .depth = 60}},
        {"sheet 3 thick", Channel{.thickness = 3}},
        {"sheet 1.5 thick", Channel{.thickness = 1.5}},
        // the top face rose 3 off the stored points, which lie nearer the bottom face's edges:
        // either face's could be the one picked (the flanges after fail as their edges are gone)
        {"sheet 5 thick", Channel{.thickness = 5}, "fl1"},
        // the hems' edges move along their flanges' planes
        {"flanges 30 long", Channel{.length = 30}},
        {"flanges 12 long", Channel{.length = 12}},
        {"bend radius 2.5", Channel{.radius = 2.5}},
        {"bend radius 1.5", Channel{.radius = 1.5}},
        // the flanges' planes moved 4 off the hems' stored points
        {"bend radius 6", Channel{.radius = 6}, "hem"},
        {"60 deep, flanges 30 long, radius 2.5", Channel{.depth = 60, .length = 30, .radius = 2.5}},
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

std::array<double, 2> flat_extent(const model::FlatPattern& f) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& line : f.outline)
        for (const auto& p : line)
            x0 = std::min<double>(x0, p[0]), y0 = std::min<double>(y0, p[1]), x1 = std::max<double>(x1, p[0]),
            y1 = std::max<double>(y1, p[1]);
    return {x1 - x0, y1 - y0};
}

class EditedSheets : public testing::TestWithParam<Row> {};

TEST_P(EditedSheets, EqualTheDirectPartOrSayTheEdgeWasLost) {
    const Row& row = GetParam();
    const rebuild::Model edited = rt::replay(kdoc::channel_doc(row.edited, kdoc::Channel{}));
    if (!row.lost_in.empty()) {
        std::vector<std::string> failed;
        for (const auto& s : edited.report.features)
            if (!s.ok) failed.push_back(status_text(s));
        ASSERT_FALSE(failed.empty());
        EXPECT_EQ(failed.front(), row.lost_in + ":" + kLost);
        for (const auto& f : failed) EXPECT_NE(f.find(kLost), std::string::npos) << f;
        return;
    }
    const rebuild::Model direct = rt::replay(kdoc::channel_doc(row.edited, row.edited));
    ASSERT_EQ(edited.report.features.size(), direct.report.features.size());
    for (std::size_t i = 0; i < direct.report.features.size(); ++i) {
        EXPECT_EQ(status_text(direct.report.features[i]), direct.report.features[i].id + ":ok");
        EXPECT_EQ(status_text(edited.report.features[i]), status_text(direct.report.features[i]));
    }
    ASSERT_EQ(edited.shapes.size(), 1u);
    ASSERT_EQ(direct.shapes.size(), 1u);
    const model::BodyInfo& e = edited.report.bodies[0];
    const model::BodyInfo& d = direct.report.bodies[0];
    EXPECT_NEAR(e.volume, d.volume, 1e-6 * d.volume);
    EXPECT_EQ(face_count(edited.shapes[0]), face_count(direct.shapes[0]));
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(e.bbox[k], d.bbox[k], 1e-4) << "box " << k;
    ASSERT_TRUE(edited.report.flat && direct.report.flat);
    const auto fe = flat_extent(*edited.report.flat), fd = flat_extent(*direct.report.flat);
    EXPECT_NEAR(fe[0], fd[0], 1e-3);
    EXPECT_NEAR(fe[1], fd[1], 1e-3);
    EXPECT_EQ(edited.report.flat->bends.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(UpstreamEdits, EditedSheets, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& info) {
                             std::string name;
                             for (char c : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A 100 × 50 plate on the XY plane, 2 thick.
sheet::Sheet plate() {
    sheet::Sheet s;
    const occt::Vec2 rect[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    s.base(occt::Plane{}, rect, false, 2, 2, 0.44);
    return s;
}

TEST(SheetEdgeFind, OnlyEdgesAlongTheStoredDirectionAreTaken) {
    const auto s = plate();
    const occt::Vec3 along_x{1, 0, 0}, along_y{0, 1, 0};
    struct Case {
        occt::Vec3 pick;
        std::optional<occt::Vec3> along;
        std::optional<std::size_t> edge;  // none: not found
        bool top = true;
    };
    const Case cases[] = {
        // near a corner: the nearest edge, or the one along the direction
        {{0.5, 49.8, 2}, std::nullopt, 2},
        {{0.5, 49.8, 2}, along_y, 3},
        // a back edge picked at y = 40 when the plate was 40 deep: across the sheet to y = 50
        {{30, 40, 2}, along_x, 2},
        // picked beyond the plate when it was deeper: back across to y = 50
        {{30, 70, 2}, along_x, 2},
        // the nearer of the two edges the line across meets
        {{30, 20, 2}, along_x, 0},
        // on the bottom face's plane: its edge
        {{30, 44, 0}, along_x, 2, false},
        // beside the plate, past the ends of every edge along x
        {{130, 40, 2}, along_x, std::nullopt},
        // 3 above the top face: off the plane of every plate
        {{30, 40, 5}, along_x, std::nullopt},
        // a direction no plate edge runs along (the thickness)
        {{30, 50, 1}, occt::Vec3{0, 0, 1}, std::nullopt},
        // without a direction only the nearest edge within 1.0 counts
        {{30, 40, 2}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto at = s.find_edge(c.pick, c.along);
        const std::string where = std::to_string(c.pick.x) + "," + std::to_string(c.pick.y) + "," +
                                  std::to_string(c.pick.z) + (c.along ? " along" : "");
        ASSERT_EQ(at.has_value(), c.edge.has_value()) << where;
        if (!at) continue;
        EXPECT_EQ(at->plate, 0u) << where;
        EXPECT_EQ(at->edge, *c.edge) << where;
        EXPECT_EQ(at->top, c.top) << where;
    }
}

TEST(SheetEdgeFind, APickWithItsDirectionIsLostAndOneWithoutIsRefused) {
    auto s = plate();
    EXPECT_EQ(s.flange({130, 40, 2}, 90, 20, std::nullopt, occt::Vec3{1, 0, 0}).error(), kLost);
    EXPECT_EQ(s.flange({130, 40, 2}, 90, 20, std::nullopt).error(), "pick a straight edge of the sheet");
    EXPECT_EQ(s.plates.size(), 1u);
}

}  // namespace
