// The project_views job: documents replayed and their bodies projected view by view, section views
// with their cut outline, the answers of bad requests, and the answer's JSON as the workbench reads
// it.
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "../lib/test_shell.h"
#include "commands/commands.h"
#include "kernel_docs.h"
#include "lib/project_views.h"
#include "model/json_writer.h"

namespace {

using lib::ViewOut;

// Each view is a JSON object of a view direction and the drawing's x axis, and the two must not
// lie along each other; this one looks along -y with x to the right.
const std::string kFront = R"({"dir":[0,-1,0],"x":[1,0,0]})";
// The x axis (1,-1,0) is square to the direction (1,1,1), since 1 - 1 + 0 = 0.
const std::string kIso = R"({"dir":[1,1,1],"x":[1,-1,0]})";

// A cube of side `size` with its lowest corner at (x0, 0, z0).
std::string cube_doc(double size, double x0 = 0, double z0 = 0) {
    const kdoc::Plane at{{0, 0, z0}, {1, 0, 0}, {0, 0, 1}};
    // The sketch runs from (x0, 0) to (x0 + size, size) and is extruded by `size`, so for example
    // cube_doc(20, 0, 190) spans z 190 to 210 with its middle at z = 200.
    return kdoc::doc({kdoc::rect_sketch("s", x0, 0, x0 + size, size, at), kdoc::extrude("e", "s", size)});
}

// A failed job is reported by EXPECT, and an empty list is returned so that the caller's ASSERT on
// the view count stops the test instead of reading a missing value.
std::vector<ViewOut> project(const std::string& doc, const std::string& views) {
    auto out = lib::project_views_sync(doc, views);
    EXPECT_TRUE(out.has_value()) << out.error();
    return out ? *out : std::vector<ViewOut>{};
}

// The section object holds only the plane's origin; the perimeters checked below fit a plane
// through that origin that lies square to the view direction.
std::string section(const std::string& dir, const std::string& x, const std::string& origin) {
    return R"({"dir":)" + dir + R"(,"x":)" + x + R"(,"section":{"origin":)" + origin + "}}";
}

// Kinds as these tests use them: 0 sharp visible, 2 outline, 3 hidden, 4 section boundary.
int count(const ViewOut& view, std::uint32_t kind) {
    int n = 0;
    for (const auto& line : view.lines) n += line.kind == kind;
    return n;
}

// Whether the kind-4 pieces chain into closed loops: every end meets the end of another piece (or
// the piece's own other end), and their length adds up to `perimeter`.
void expect_closed_section(const ViewOut& view, double perimeter) {
    // Each kind-4 piece adds both of its ends; a closed piece such as a full circle adds two ends
    // at the same spot, so they pair with each other.
    std::vector<std::array<float, 2>> ends;
    double length = 0;
    for (const auto& line : view.lines) {
        if (line.kind != 4) continue;
        ends.push_back(line.points.front());
        ends.push_back(line.points.back());
        for (std::size_t i = 1; i < line.points.size(); ++i)
            length += std::hypot(line.points[i][0] - line.points[i - 1][0], line.points[i][1] - line.points[i - 1][1]);
    }
    ASSERT_FALSE(ends.empty()) << "no section boundary";
    // For the 10 mm cube cut at x = 5 the section is a 10 by 10 square, so the expected perimeter
    // is 40.
    EXPECT_NEAR(length, perimeter, 1e-3);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        int meets = 0;
        for (std::size_t j = 0; j < ends.size(); ++j)
            meets += j != i && std::hypot(ends[i][0] - ends[j][0], ends[i][1] - ends[j][1]) < 1e-3;
        // Exactly one match per end: no match means a gap in the loop, and two or more mean
        // overlapping or branching pieces.
        EXPECT_EQ(meets, 1) << "end " << i << " at " << ends[i][0] << ", " << ends[i][1];
    }
}

}  // namespace

TEST(drawingProjectViews, ViewsAnswerInOrderAndFailAlone) {
    // The middle view's x axis (0,2,0) is parallel to its direction (0,-1,0), so only that view
    // fails, the others still answer in order, and the error message counts views from 1.
    const auto views = project(cube_doc(10), "[" + kIso + R"(,{"dir":[0,-1,0],"x":[0,2,0]},)" + kFront + "]");
    ASSERT_EQ(views.size(), 3u);
    EXPECT_FALSE(views[0].error);
    // The iso view of the cube shows nine visible edges, and its three back edges are hidden.
    EXPECT_EQ(count(views[0], 0), 9);
    EXPECT_EQ(count(views[0], 3), 3);
    EXPECT_EQ(views[1].error, "view 2: its x direction lies along its direction");
    EXPECT_TRUE(views[1].lines.empty());
    EXPECT_FALSE(views[2].error);
    // From the front only the four front edges count as kind 0; the back edges fall on the same
    // lines in the drawing.
    EXPECT_EQ(count(views[2], 0), 4);
}

TEST(drawingProjectViews, ZeroDirectionFailsThatView) {
    const auto views = project(cube_doc(10), R"([{"dir":[0,0,0],"x":[1,0,0]},)" + kFront + "]");
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].error, "view 1: its direction has zero length");
    EXPECT_FALSE(views[1].error);
}

TEST(drawingProjectViews, CylinderFromTheSideShowsTwoOutlines) {
    const std::string doc = kdoc::doc({kdoc::circle_sketch("s", {0, 0}, 5), kdoc::extrude("e", "s", 20)});
    const auto views = project(doc, R"([{"dir":[1,0,0],"x":[0,1,0]},{"dir":[0,-1,0],"x":[1,0,0]}])");
    ASSERT_EQ(views.size(), 2u);
    // Seen along x, the upright cylinder of radius 5 shows its two side outlines.
    EXPECT_EQ(count(views[0], 2), 2);
    // From the front the circle's seam lies on one outline and is drawn as a sharp line there.
    EXPECT_EQ(count(views[1], 2) + count(views[1], 0), 4);
}

TEST(drawingProjectViews, SeveralBodiesAreDrawnTogether) {
    const std::string doc = kdoc::doc({kdoc::rect_sketch("s", 0, 0, 10, 10), kdoc::extrude("e", "s", 10),
                                       kdoc::rect_sketch("t", 20, 0, 30, 10), kdoc::extrude("f", "t", 10)});
    const auto views = project(doc, "[" + kFront + "]");
    ASSERT_EQ(views.size(), 1u);
    // The two 10 mm cubes stand 10 mm apart, so each adds its own four front edges, 8 in all.
    EXPECT_EQ(count(views[0], 0), 8);
}

TEST(drawingProjectViews, MidCutGivesAClosedSectionLoop) {
    const auto views = project(cube_doc(10), "[" + section("[1,0,0]", "[0,1,0]", "[5,5,5]") + "]");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_FALSE(views[0].error);
    expect_closed_section(views[0], 40);
}

TEST(drawingProjectViews, PlaneThatMissesKeepsEverythingWithoutSection) {
    const auto views = project(cube_doc(10), "[" + section("[0,0,1]", "[1,0,0]", "[0,0,50]") + "]");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_FALSE(views[0].error);
    EXPECT_EQ(count(views[0], 4), 0);
    // The plane at z = 50 lies above the whole cube, which spans z 0 to 10, so nothing is cut and
    // the top view keeps its four edges.
    EXPECT_EQ(count(views[0], 0), 4) << "the whole cube lies behind the plane";
}

TEST(drawingProjectViews, OffOriginBoxIsCutBothWays) {
    // A 20 mm box at z = 200, cut along the lines of a front view: the plane points carry no depth
    // along the front view's direction and lie far from the box within the plane.
    const std::string doc = cube_doc(20, 0, 190);
    // Each pair flips the direction and the x axis together; the fourth origin lies 300 mm off
    // within the plane z = 200, so it still cuts the same 20 by 20 square, perimeter 80.
    const std::string cuts[] = {
        section("[1,0,0]", "[0,1,0]", "[10,0,0]"),
        section("[-1,0,0]", "[0,-1,0]", "[10,0,0]"),
        section("[0,0,1]", "[1,0,0]", "[0,0,200]"),
        section("[0,0,-1]", "[1,0,0]", "[-300,0,200]"),
    };
    for (const std::string& cut : cuts) {
        SCOPED_TRACE(cut);
        const auto views = project(doc, "[" + cut + "]");
        ASSERT_EQ(views.size(), 1u);
        EXPECT_FALSE(views[0].error);
        expect_closed_section(views[0], 80);
    }
}

TEST(drawingProjectViews, WholeCommandFailures) {
    struct Row {
        const char* name;
        std::string doc, views, error;  // error: the start of the text
    };
    const Row rows[] = {
        {"no bodies", kdoc::doc({}), "[]", "the model has no bodies"},
        {"only a sketch", kdoc::doc({kdoc::rect_sketch("s", 0, 0, 1, 1)}), "[" + kFront + "]",
         "the model has no bodies"},
        {"document does not read", "{", "[]", "document error: "},
        {"dir missing", cube_doc(10), R"([{"x":[1,0,0]}])", "missing field `dir` at line 1 column "},
        {"x missing", cube_doc(10), R"([{"dir":[1,0,0]}])", "missing field `x` at line 1 column "},
        {"origin missing", cube_doc(10), R"([{"dir":[1,0,0],"x":[0,1,0],"section":{}}])",
         "missing field `origin` at line 1 column "},
        {"two components", cube_doc(10), R"([{"dir":[1,0],"x":[0,1,0]}])", "invalid length 2, expected "},
        {"four components", cube_doc(10), R"([{"dir":[1,0,0,0],"x":[0,1,0]}])", "invalid length 4, expected "},
        {"not a list", cube_doc(10), R"({"dir":[1,0,0]})", "invalid type: map, expected a sequence"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto out = lib::project_views_sync(row.doc, row.views);
        ASSERT_FALSE(out.has_value());
        EXPECT_EQ(out.error().substr(0, row.error.size()), row.error) << out.error();
    }
}

// The command runs through dispatch and returns its answer to a callback; the promise carries that
// answer back, and future.get waits until it is set.
TEST(drawingProjectViews, CommandAnswersJsonLikeTheWorkbenchReadsIt) {
    test::TestShell shell(1);
    const auto call = [&](const std::string& doc, const std::string& views) {
        std::promise<lib::Answer> promise;
        auto future = promise.get_future();
        // The document goes in as a JSON string value, while the views are put into the arguments
        // as raw JSON.
        const std::string args = R"({"doc":)" + model::json::write_string(doc) + R"(,"views":)" + views + "}";
        EXPECT_TRUE(lib::dispatch("project_views", args, shell, [&](lib::Answer a) { promise.set_value(a); }));
        return future.get();
    };
    const lib::Answer empty = call(cube_doc(10), "[]");
    ASSERT_TRUE(empty.ok()) << empty.body;
    EXPECT_EQ(empty.body, "[]");

    // A bad view does not fail the command: the answer is still ok and holds an empty line list
    // and the error for that view.
    const lib::Answer bad = call(cube_doc(10), R"([{"dir":[0,0,1],"x":[0,0,1]}])");
    ASSERT_TRUE(bad.ok()) << bad.body;
    EXPECT_EQ(bad.body, R"([{"lines":[],"error":"view 1: its x direction lies along its direction"}])");

    // Looking down at a 10 mm square: four sharp two-point lines on its outline.
    const lib::Answer top = call(cube_doc(10), R"([{"dir":[0,0,1],"x":[1,0,0]}])");
    ASSERT_TRUE(top.ok()) << top.body;
    EXPECT_EQ(top.body.substr(0, 12), R"([{"lines":[[)");
    // A sharp line is written as its kind followed by its point list, so "[0,[[" marks at least
    // one kind-0 line.
    EXPECT_NE(top.body.find(R"([0,[[)"), std::string::npos);
    EXPECT_NE(top.body.find(R"("error":null}])"), std::string::npos);
}

// Floats are written in their shortest single-precision form (0.1f as 0.1, -3.0f as -3, 1e-8f as
// 1e-08), quotes in an error are escaped, and a view without an error is given null.
TEST(drawingProjectViews, WrittenLinesKeepSinglePrecision) {
    std::vector<ViewOut> views(2);
    views[0].lines.push_back({2, {{0.1f, -3.0f}, {1e-8f, 12.5f}}});
    views[0].lines.push_back({4, {{1, 2}, {3, 4}}});
    views[1].error = "a \"quoted\" text";
    EXPECT_EQ(lib::write_views(views), R"([{"lines":[[2,[[0.1,-3],[1e-08,12.5]]],[4,[[1,2],[3,4]]]],"error":null},)"
                                       R"({"lines":[],"error":"a \"quoted\" text"}])");
}
