// The hidden-line removal shared out by body against the single pass over the whole part: a body
// behind another keeps its lines hidden (also when a third body's run is elsewhere), and a small
// part of curved and straight bodies, or a lone body, gives the same drawing both ways, also with
// the edges of each run cut into groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include "hlr.h"

namespace {

TopoDS_Shape compound(std::initializer_list<TopoDS_Shape> bodies) {
    TopoDS_Compound out;
    BRep_Builder builder;
    builder.MakeCompound(out);
    for (const TopoDS_Shape& body : bodies) builder.Add(out, body);
    return out;
}

// A free-form body (a loft through three circles about the z axis at x, y), which the split hides
// in a run of its own.
TopoDS_Shape vase(double x, double y, double z, double height) {
    BRepOffsetAPI_ThruSections loft(Standard_True, Standard_False);
    const double radii[] = {2.5, 1.5, 2.5};
    for (int i = 0; i < 3; ++i) {
        const gp_Circ circle(gp_Ax2(gp_Pnt(x, y, z + height * i / 2), gp::DZ()), radii[i]);
        loft.AddWire(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire());
    }
    loft.Build();
    return loft.Shape();
}

// Seen from the front: the viewer at -y, x to the right, z up.
const gp_Ax2 kFront(gp::Origin(), gp_Dir(0, -1, 0), gp_Dir(1, 0, 0));

std::vector<kernel::ViewLine> lines_of(const TopoDS_Shape& shape, bool single_pass, unsigned threads = 0,
                                       unsigned edge_groups = 0) {
    return kernel::viewLines(shape, kFront, 0.01,
                             {.single_pass = single_pass, .threads = threads, .edge_groups = edge_groups});
}

// Whether every point of the line lies within the rectangle [x0, x1] × [z0, z1] of the view.
bool inside(const kernel::ViewLine& line, double x0, double x1, double z0, double z1) {
    for (std::size_t i = 0; i + 1 < line.xy.size(); i += 2) {
        if (line.xy[i] < x0 || line.xy[i] > x1 || line.xy[i + 1] < z0 || line.xy[i + 1] > z1) return false;
    }
    return true;
}

// The drawing as a sorted list of (kind, rounded points): two drawings that agree to `grid` mm
// give equal lists whatever order their lines come in and whichever way each line runs.
using Canon = std::vector<std::pair<std::uint32_t, std::vector<long>>>;
Canon canonical(const std::vector<kernel::ViewLine>& lines, double grid) {
    Canon out;
    for (const kernel::ViewLine& line : lines) {
        std::vector<long> forward, backward;
        for (std::size_t i = 0; i + 1 < line.xy.size(); i += 2) {
            forward.push_back(std::lround(line.xy[i] / grid));
            forward.push_back(std::lround(line.xy[i + 1] / grid));
        }
        for (std::size_t i = forward.size(); i >= 2; i -= 2) {
            backward.push_back(forward[i - 2]);
            backward.push_back(forward[i - 1]);
        }
        out.emplace_back(line.kind, std::min(forward, backward));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(hlrSplit, ALineBehindAnotherBodyStaysHidden) {
    // A free-form body 30 mm behind a box, wholly covered by it in the front view, and a cylinder
    // off to the side that hides nothing: the lines of the body behind are all hidden.
    const TopoDS_Shape small = vase(5, 30, 2, 6);
    const TopoDS_Shape large = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 10, 10).Shape();
    const TopoDS_Shape aside = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(40, 5, 0), gp::DZ()), 3, 10).Shape();
    for (const bool single_pass : {true, false}) {
        SCOPED_TRACE(single_pass ? "single pass" : "by body");
        const auto lines = lines_of(compound({small, large, aside}), single_pass);
        int hidden_small = 0;
        for (const kernel::ViewLine& line : lines) {
            // lines strictly inside the box's square can only be the body's behind it
            if (!inside(line, 1, 9, 1, 9)) continue;
            EXPECT_EQ(line.kind, 3u) << "a line of the body behind was drawn visible";
            ++hidden_small;
        }
        EXPECT_GT(hidden_small, 2);
    }
    // Without the box in front the same body shows its lines.
    int visible = 0;
    for (const kernel::ViewLine& line : lines_of(compound({small, aside}), false)) visible += line.kind != 3;
    EXPECT_GT(visible, 2);
}

TEST(hlrSplit, PartlyCoveredBodyIsCutWhereTheOtherEnds) {
    // The small box sticks out to the right of the large one: its front top edge is hidden up to
    // x = 10 and visible from there; its back top edge, behind its own front face, is all hidden.
    const TopoDS_Shape small = BRepPrimAPI_MakeBox(gp_Pnt(5, 30, 2), 10, 6, 6).Shape();
    const TopoDS_Shape large = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 10, 10).Shape();
    for (const bool single_pass : {true, false}) {
        SCOPED_TRACE(single_pass ? "single pass" : "by body");
        double hidden = 0, visible = 0;
        for (const kernel::ViewLine& line : lines_of(compound({small, large}), single_pass)) {
            if (line.xy.size() != 4 || std::abs(line.xy[1] - 8) > 1e-4 || std::abs(line.xy[3] - 8) > 1e-4) continue;
            (line.kind == 3 ? hidden : visible) += std::abs(line.xy[2] - line.xy[0]);
        }
        EXPECT_NEAR(hidden, 5 + 10, 1e-4);
        EXPECT_NEAR(visible, 5, 1e-4);
    }
}

TEST(hlrSplit, SameDrawingAsTheSinglePass) {
    // Curved and straight bodies in front of, behind and beside each other.
    const TopoDS_Shape part = compound({
        BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 20, 10, 10).Shape(),
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, -8, -5), gp::DZ()), 4, 20).Shape(),
        BRepPrimAPI_MakeSphere(gp_Pnt(25, 20, 5), 6).Shape(),
        BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(-10, 5, 5), gp::DY()), 6, 1.5).Shape(),
        BRepPrimAPI_MakeBox(gp_Pnt(-20, 40, -10), 60, 5, 30).Shape(),
        BRepPrimAPI_MakeBox(gp_Pnt(60, 0, 0), 5, 5, 5).Shape(),
        vase(15, 20, 0, 8),
        vase(-5, -12, 0, 8),
    });
    const Canon single = canonical(lines_of(part, true), 1e-3);
    ASSERT_GT(single.size(), 20u);
    // Not every line is visible: the back plate is partly covered.
    EXPECT_TRUE(std::any_of(single.begin(), single.end(), [](const auto& l) { return l.first == 3; }));
    // Edge groups 0: as many as the plan finds worth it; otherwise every run's edges cut into that
    // many groups, each hidden in an algorithm of its own by all the faces of its run (runs that
    // share a body with others are not cut, so some plans share none).
    struct Case {
        unsigned threads, edge_groups;
        bool shared;
    };
    for (const Case& c : {Case{1, 0, true}, Case{4, 0, true}, Case{4, 0, false}, Case{1, 2, false}, Case{4, 3, false},
                          Case{3, 7, false}, Case{2, 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, edge groups " << c.edge_groups << ", shared "
                                        << c.shared);
        const auto lines = kernel::viewLines(
            part, kFront, 0.01,
            {.single_pass = false, .threads = c.threads, .edge_groups = c.edge_groups, .shared_bodies = c.shared});
        EXPECT_EQ(canonical(lines, 1e-3), single);
    }
}

TEST(hlrSplit, BodyBehindTwoCostlyBodiesIsHiddenByEachAndByTheCheapOnes) {
    // A plate behind two free-form bodies and a tall rod, each covering part of it: the plate is
    // hidden in each free-form body's run and its lines put together. The rod is itself partly
    // behind a third free-form body above the plate, so its own run is that body's, and the plate's
    // runs must take the rod in as well. The plate also hides a pin behind it.
    const TopoDS_Shape part = compound({
        vase(-2, 0, 0, 8),
        vase(12, 0, 1, 8),
        BRepPrimAPI_MakeBox(gp_Pnt(-6, 20, 0), 22, 3, 9).Shape(),
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 10, -1), gp::DZ()), 1, 13).Shape(),
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-1, 30, 2), gp::DZ()), 1.5, 4).Shape(),
        vase(5, 5, 10.5, 8),
    });
    const Canon single = canonical(lines_of(part, true), 1e-3);
    ASSERT_GT(single.size(), 10u);
    struct Case {
        unsigned threads, edge_groups;
        bool shared;
    };
    for (const Case& c : {Case{1, 0, true}, Case{4, 0, true}, Case{2, 3, true}, Case{4, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, edge groups " << c.edge_groups << ", shared "
                                        << c.shared);
        const auto lines = kernel::viewLines(
            part, kFront, 0.01,
            {.single_pass = false, .threads = c.threads, .edge_groups = c.edge_groups, .shared_bodies = c.shared});
        EXPECT_EQ(canonical(lines, 1e-3), single);
    }
}

TEST(hlrSplit, BodyGivenTwiceIsDrawnAlikeSharedOrNot) {
    // The same plate twice behind two free-form bodies, each copy hiding the other: both are shared
    // by the two bodies' runs, which must still tell the copies' edges apart.
    const TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-6, 20, 0), 22, 3, 9).Shape();
    const TopoDS_Shape part = compound({vase(-2, 0, 0, 8), vase(12, 0, 1, 8), plate, plate});
    std::vector<kernel::ViewLine> shared;
    ASSERT_NO_THROW(shared = lines_of(part, false, 2));
    const auto apart = kernel::viewLines(part, kFront, 0.01, {.threads = 2, .shared_bodies = false});
    ASSERT_FALSE(apart.empty());
    EXPECT_EQ(canonical(shared, 1e-3), canonical(apart, 1e-3));
}

TEST(hlrSplit, OneBodyCutIntoEdgeGroupsGivesItsWholeDrawing) {
    // A lone body (not in a compound) hides its own back edges: each group of its edges is hidden
    // by all of its faces, and no group's lines go missing.
    const TopoDS_Shape bodies[] = {
        vase(0, 0, 0, 8),
        BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 1)), 6, 1.5).Shape(),
    };
    for (const TopoDS_Shape& body : bodies) {
        const Canon single = canonical(lines_of(body, true), 1e-3);
        ASSERT_FALSE(single.empty());
        for (const unsigned groups : {2u, 3u, 5u}) {
            SCOPED_TRACE(testing::Message() << "edge groups " << groups);
            EXPECT_EQ(canonical(lines_of(body, false, 2, groups), 1e-3), single);
        }
    }
}

TEST(hlrSplit, ACrowdOfSmallBodiesDealtIntoRunsGivesTheSinglePassDrawing) {
    // More small boxes than one run gives the lines of, in rows one behind the other and shifted,
    // so that each is partly covered by the row in front of it.
    TopoDS_Compound crowd;
    BRep_Builder builder;
    builder.MakeCompound(crowd);
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 100; ++i)
            builder.Add(crowd, BRepPrimAPI_MakeBox(gp_Pnt(3.0 * i + 0.7 * row, 2.0 * row, 0.5 * row), 2, 1, 2).Shape());
    const Canon single = canonical(lines_of(crowd, true), 1e-3);
    EXPECT_TRUE(std::any_of(single.begin(), single.end(), [](const auto& l) { return l.first == 3; }));
    EXPECT_EQ(canonical(lines_of(crowd, false), 1e-3), single);
}
