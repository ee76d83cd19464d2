// The kernel's hidden-line projection and section faces on real OpenCASCADE: line kinds, counts and
// lengths of a box and a cylinder in standard views, the buffer's layout, every failure text, the
// cut face of a section, and the smooth lines that the seams of form bodies swallow.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include "form_registry.h"
#include "hlr.h"
#include "kernel.h"
#include "plovex_occt.h"

namespace {

using V = std::array<double, 3>;

struct Polyline {
    std::uint32_t kind = 0;
    std::vector<std::array<float, 2>> points;
    double length() const {
        double l = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
            l += std::hypot(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1]);
        return l;
    }
};

class Held {
public:
    explicit Held(const TopoDS_Shape& shape) : id_(kernel::put(shape)) {}
    explicit Held(int id) : id_(id) {}
    ~Held() { px_free(id_); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    operator int() const { return id_; }

private:
    int id_;
};

std::uint32_t u32(const unsigned char* at) {
    std::uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

// px_hlr's buffer read field by field (the test's own reader, apart from the bridge's).
std::vector<Polyline> project(int id, const V& dir, const V& x, double deflection = 0.01) {
    unsigned char* buffer = nullptr;
    size_t length = 0;
    EXPECT_EQ(px_hlr(id, dir.data(), x.data(), &buffer, &length, deflection), 1) << px_last_error();
    std::vector<Polyline> out;
    if (!buffer) return out;
    std::size_t at = 4;
    const std::uint32_t count = u32(buffer);
    for (std::uint32_t i = 0; i < count; ++i) {
        Polyline& line = out.emplace_back();
        line.kind = u32(buffer + at);
        const std::uint32_t n = u32(buffer + at + 4);
        at += 8;
        for (std::uint32_t k = 0; k < n; ++k, at += 8) {
            float xy[2];
            std::memcpy(xy, buffer + at, 8);
            line.points.push_back({xy[0], xy[1]});
        }
    }
    EXPECT_EQ(at, length) << "the buffer holds exactly its polylines";
    px_buffer_free(buffer);
    return out;
}

struct KindSum {
    int count = 0;
    double length = 0;
};

std::map<std::uint32_t, KindSum> by_kind(const std::vector<Polyline>& lines) {
    std::map<std::uint32_t, KindSum> out;
    for (const Polyline& line : lines) {
        EXPECT_GE(line.points.size(), 2u);
        out[line.kind].count++;
        out[line.kind].length += line.length();
    }
    return out;
}

const V kFront{0, -1, 0}, kTop{0, 0, 1}, kIso{1, 1, 1}, kRight{1, 0, 0};
const V kX{1, 0, 0}, kIsoX{1, -1, 0}, kRightX{0, 1, 0};

}  // namespace

TEST(drawingHlr, CubeSeenAlongItsDiagonal) {
    // The frame: z along (1, 1, 1), x along (1, -1, 0), y = z × x. The same cube at the origin and
    // moved off it: the lines follow the projected corners.
    const gp_Ax2 frame(gp::Origin(), gp_Dir(1, 1, 1), gp_Dir(1, -1, 0));
    for (const gp_Vec& at : {gp_Vec(0, 0, 0), gp_Vec(5, -30, 70)}) {
        SCOPED_TRACE(at.X());
        const Held cube(BRepPrimAPI_MakeBox(gp_Pnt(at.XYZ()), 10, 10, 10).Shape());
        const std::vector<Polyline> lines = project(cube, kIso, kIsoX);
        std::vector<std::array<double, 2>> corners;
        for (int c = 0; c < 8; ++c) {
            const gp_Vec p = at + gp_Vec(c & 1 ? 10 : 0, c & 2 ? 10 : 0, c & 4 ? 10 : 0);
            corners.push_back({p.Dot(gp_Vec(frame.XDirection())), p.Dot(gp_Vec(frame.YDirection()))});
        }
        const auto at_corner = [&](const std::array<float, 2>& q) {
            for (const auto& c : corners)
                if (std::hypot(q[0] - c[0], q[1] - c[1]) < 1e-4) return true;
            return false;
        };
        int visible = 0, hidden = 0;
        for (const Polyline& line : lines) {
            ASSERT_EQ(line.points.size(), 2u) << "a straight edge is one segment";
            EXPECT_TRUE(at_corner(line.points[0]) && at_corner(line.points[1]));
            EXPECT_NEAR(line.length(), 10 * std::sqrt(2.0 / 3), 1e-4);
            if (line.kind == 0) ++visible;
            else if (line.kind == 3) ++hidden;
            else ADD_FAILURE() << "kind " << line.kind;
        }
        EXPECT_EQ(visible, 9);
        EXPECT_EQ(hidden, 3);
        // Kinds come in order: every visible line before every hidden one.
        for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LE(lines[i - 1].kind, lines[i].kind);
    }
}

TEST(drawingHlr, BoxAndCylinderInStandardViews) {
    const Held box(BRepPrimAPI_MakeBox(30, 20, 10).Shape());
    const Held cylinder(BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), gp::DZ()), 5, 20).Shape());
    const double pi = std::acos(-1.0);
    struct Row {
        const char* name;
        int shape;
        V dir, x;
        std::map<std::uint32_t, KindSum> expected;
    };
    // Iso of the 30 × 20 × 10 box along (1, 1, 1): the projected lengths of its x, y and z edges.
    const double ex = 30 * std::sqrt(2.0 / 3), ey = 20 * std::sqrt(2.0 / 3), ez = 10 * std::sqrt(2.0 / 3);
    // Straight on, the far edges lie under the near ones and come back hidden; a circle seen edge-on
    // is a line across the cylinder's width, its near half visible and its far half hidden.
    const Row rows[] = {
        {"box, front", box, kFront, kX, {{0, {4, 80}}, {3, {4, 80}}}},
        {"box, top", box, kTop, kX, {{0, {4, 100}}, {3, {4, 100}}}},
        {"box, iso", box, kIso, kIsoX, {{0, {9, 3 * (ex + ey + ez)}}, {3, {3, ex + ey + ez}}}},
        {"cylinder, side", cylinder, kRight, kRightX, {{0, {4, 20}}, {2, {2, 40}}, {3, {2, 20}}}},
        // The cylinder's seam edge (at +x) lies on one outline and stands in for it as a sharp line.
        {"cylinder, side with its seam on the outline",
         cylinder,
         kFront,
         kX,
         {{0, {3, 40}}, {2, {1, 20}}, {3, {2, 20}}}},
        {"cylinder, top", cylinder, kTop, kX, {{0, {1, 2 * pi * 5}}, {3, {1, 2 * pi * 5}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto got = by_kind(project(row.shape, row.dir, row.x));
        ASSERT_EQ(got.size(), row.expected.size());
        for (const auto& [kind, sum] : row.expected) {
            ASSERT_TRUE(got.contains(kind)) << "kind " << kind;
            EXPECT_EQ(got.at(kind).count, sum.count) << "kind " << kind;
            EXPECT_NEAR(got.at(kind).length, sum.length, 0.01 * sum.length) << "kind " << kind;
        }
    }
}

TEST(drawingHlr, TangentFacesOfAnExtrusionAreSmooth) {
    // A 20 × 10 slot (two lines, two half circles, each meeting the next tangentially) extruded
    // 5 up: its flat sides run into its round ends without an edge.
    const gp_Pnt a(0, 0, 0), b(20, 0, 0), c(20, 10, 0), d(0, 10, 0);
    BRepBuilderAPI_MakeWire wire;
    wire.Add(BRepBuilderAPI_MakeEdge(a, b).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(b, gp_Pnt(25, 5, 0), c).Value()).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(c, d).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(d, gp_Pnt(-5, 5, 0), a).Value()).Edge());
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire.Wire()).Face();
    const Held slot(BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, 5)).Shape());
    const auto got = by_kind(project(slot, {0.2, -1, 0.6}, kX));
    ASSERT_TRUE(got.contains(1));
    EXPECT_EQ(got.at(1).count, 2) << "the two joints facing the viewer";
    // Each a 5 mm vertical edge, foreshortened by the view's tilt.
    const gp_Vec up(0, 0, 5), n = gp_Vec(0.2, -1, 0.6).Normalized();
    EXPECT_NEAR(got.at(1).length, 2 * (up - n * up.Dot(n)).Magnitude(), 1e-4);
}

TEST(drawingHlr, SkewedXIsStraightened) {
    const Held cube(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    const auto straight = project(cube, kFront, kX);
    const auto skewed = project(cube, {0, -2, 0}, {3, 5, 0});
    ASSERT_EQ(straight.size(), skewed.size());
    for (std::size_t i = 0; i < straight.size(); ++i) {
        for (std::size_t k = 0; k < straight[i].points.size(); ++k) {
            EXPECT_NEAR(straight[i].points[k][0], skewed[i].points[k][0], 1e-4);
            EXPECT_NEAR(straight[i].points[k][1], skewed[i].points[k][1], 1e-4);
        }
    }
}

TEST(drawingHlr, FailureTexts) {
    const Held cube(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    const double nan = std::nan("");
    struct Row {
        const char* name;
        int id;
        V dir, x;
        const char* text;
    };
    const Row rows[] = {
        {"unknown id", 999999, kFront, kX, "invalid shape handle"},
        {"zero dir", cube, {0, 0, 0}, kX, "gp_Dir() - input vector has zero norm"},
        {"zero x", cube, kFront, {0, 0, 0}, "gp_Dir() - input vector has zero norm"},
        {"dir not a number", cube, {nan, 0, 1}, kX, "gp_Dir() - input vector has zero norm"},
        {"x along dir", cube, kFront, kFront, "gp_Dir::Cross() - result vector has zero norm"},
        {"x against dir", cube, kFront, {0, 3, 0}, "gp_Dir::Cross() - result vector has zero norm"},
        {"x nearly along dir", cube, {0, 0, 1}, {0, 0, 1e-300}, "gp_Dir() - input vector has zero norm"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        unsigned char* buffer = nullptr;
        size_t length = 0;
        EXPECT_EQ(px_hlr(row.id, row.dir.data(), row.x.data(), &buffer, &length, 0.01), 0);
        EXPECT_EQ(buffer, nullptr);
        EXPECT_STREQ(px_last_error(), row.text);
    }
    unsigned char* buffer = nullptr;
    size_t length = 0;
    EXPECT_EQ(px_hlr(cube, nullptr, kX.data(), &buffer, &length, 0.01), 0);
    EXPECT_STREQ(px_last_error(), "invalid argument");

    const V origin{5, 5, 5};
    EXPECT_EQ(px_section_face(999999, origin.data(), kTop.data()), 0);
    EXPECT_STREQ(px_last_error(), "invalid shape handle");
    const V zero{0, 0, 0};
    EXPECT_EQ(px_section_face(cube, origin.data(), zero.data()), 0);
    EXPECT_STREQ(px_last_error(), "gp_Dir() - input vector has zero norm");
}

TEST(drawingHlr, SectionFaceOfABox) {
    const Held box(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 190), 30, 20, 20).Shape());
    struct Row {
        const char* name;
        V origin, normal;
        double area;
        double outline;  // the cut face's projected boundary, seen along the normal
    };
    // The plane points lie far from the box within the plane: the cut must not depend on where.
    const Row rows[] = {
        {"across z through the box's middle", {0, 0, 200}, {0, 0, 1}, 600, 100},
        {"across x, point far off in y and z", {10, -500, 0}, {1, 0, 0}, 400, 80},
        {"across y, point at the origin's height", {0, 5, 0}, {0, -1, 0}, 600, 100},
        {"a plane that misses", {0, 0, 0}, {0, 0, 1}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Held face(px_section_face(box, row.origin.data(), row.normal.data()));
        ASSERT_NE(face, 0) << px_last_error();
        TopoDS_Shape shape;
        ASSERT_TRUE(kernel::get(face, shape));
        GProp_GProps props;
        BRepGProp::SurfaceProperties(shape, props);
        EXPECT_NEAR(props.Mass(), row.area, 1e-6);
        const V x = std::abs(row.normal[0]) > 0.5 ? V{0, 1, 0} : kX;
        const auto got = by_kind(project(face, row.normal, x));
        double visible = 0;
        for (const auto& [kind, sum] : got) {
            EXPECT_NE(kind, 2u);
            if (kind != 3) visible += sum.length;
        }
        EXPECT_NEAR(visible, row.outline, 1e-4);
    }
}

TEST(drawingHlr, SeamsOfAPolylineTable) {
    using kernel::Polyline2d;
    const std::vector<Polyline2d> seams = {{{0, 0}, {10, 0}}, {{20, 0}}};
    struct Row {
        const char* name;
        Polyline2d points;
        bool on;
    };
    const Row rows[] = {
        {"along the seam", {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, true},
        {"within the tolerance", {{1, 0.0009}, {5, -0.001}, {9, 0.0005}}, true},
        {"one test point off", {{1, 0}, {2, 0.5}, {3, 0}, {4, 0}}, false},
        {"beyond the seam's end", {{9, 0}, {11, 0}, {12, 0}, {13, 0}}, false},
        {"only the ends on it", {{0, 0}, {5, 3}, {5, 3}, {5, 3}, {10, 0}}, false},
        {"a single point", {{1, 0}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kernel::onFormSeams(row.points, seams, 0.001), row.on);
    }
    EXPECT_FALSE(kernel::onFormSeams({{1, 0}, {2, 0}}, {}, 1));
    EXPECT_TRUE(kernel::onFormSeams({{20, 0}, {20, 0.0005}}, {{{20, 0}, {20, 0}}}, 0.001))
        << "a segment of zero length measures to its point";
}

namespace {

// A bicubic patch over [x0, x0 + 10] × [0, 10], parameters 0..1, its poles' heights along x given:
// flat, or starting flat and bending up, so that two such patches meet tangentially at x = 10.
Handle(Geom_BSplineSurface) patch(double x0, const std::array<double, 4>& z) {
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            poles.SetValue(i, j, gp_Pnt(x0 + (i - 1) * 10.0 / 3, (j - 1) * 10.0 / 3, z[i - 1]));
    TColStd_Array1OfReal knots(1, 2);
    TColStd_Array1OfInteger mults(1, 2);
    knots.SetValue(1, 0);
    knots.SetValue(2, 1);
    mults.SetValue(1, 4);
    mults.SetValue(2, 4);
    return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
}

// Two patches side by side, sewn along x = 10 where they meet tangentially (not with equal
// curvature), their joint's continuity recorded; the left one's u = 1
// border span flagged sharp when `creased`. Registered as form surfaces when `form`.
TopoDS_Shape two_patches(bool form, bool creased) {
    const Handle(Geom_BSplineSurface) left = patch(0, {0, 0, 0, 0}), right = patch(10, {0, 0, 1, 3});
    if (form) {
        const std::uint8_t left_flags[4] = {0, static_cast<std::uint8_t>(creased), 0, 0}, right_flags[4] = {};
        kernel::formRegister(left, 1, 1, left_flags);
        kernel::formRegister(right, 1, 1, right_flags);
    }
    BRepBuilderAPI_Sewing sewing(1e-6);
    sewing.Add(BRepBuilderAPI_MakeFace(left, 1e-7).Face());
    sewing.Add(BRepBuilderAPI_MakeFace(right, 1e-7).Face());
    sewing.Perform();
    TopoDS_Shape shell = sewing.SewedShape();
    BRepLib::EncodeRegularity(shell);
    return shell;
}

}  // namespace

TEST(drawingHlr, SmoothLinesOnFormSeamsAreDropped) {
    const V dir{0.3, -1, 1}, x{1, 0, 0};
    struct Row {
        const char* name;
        bool form, creased;
        int smooth;
    };
    const Row rows[] = {
        {"plain surfaces keep their smooth joint", false, false, 1},
        {"form patches meeting smoothly: a seam", true, false, 0},
        {"form patches across a crease keep the line", true, true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Held patches(two_patches(row.form, row.creased));
        const auto got = by_kind(project(patches, dir, x));
        EXPECT_EQ(got.contains(1) ? got.at(1).count : 0, row.smooth);
        ASSERT_TRUE(got.contains(0));
        EXPECT_EQ(got.at(0).count, 6) << "the outer border stays";
    }
}
