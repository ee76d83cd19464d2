// The rebuild reply: its layout, the mesh blob of a box and of a cylinder, tolerances, bodies that
// cannot be meshed, document errors, and the golden replies that the workbench's reader also reads.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <TopLoc_Location.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include "blob_reader.h"
#include "kernel.h"
#include "lib/parse.h"
#include "lib/rebuild_reply.h"
#include "model/report_writer.h"
#include "test_docs.h"

namespace {

using namespace rt;

// Calls rebuild_blob and, on failure, records a non-fatal failure with the error text and returns
// an empty string, so the test keeps running and its later checks on the reply fail instead.
std::string reply_of(const std::string& document) {
    auto r = lib::rebuild_blob(document);
    EXPECT_TRUE(r) << r.error();
    return r ? *r : std::string();
}

using V = std::array<double, 3>;
// Reads point i from a flat array of x, y, z floats and widens it to doubles. For example, i = 2
// reads elements 6, 7 and 8.
V at(const std::vector<float>& a, std::size_t i) { return {a[3 * i], a[3 * i + 1], a[3 * i + 2]}; }
V sub(V a, V b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// The cross product of two edge vectors gives a triangle's normal from its winding order. The
// tests below dot it with the face and vertex normals.
V cross(V a, V b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double dot(V a, V b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A 20 × 10 rectangle extruded 5. The box test takes (10, 5, 2.5) as its centre.
const std::string kBox = doc({rect_sketch("s1", 0, 0, 20, 10), extrude("e1", "s1", 5)});

// The layout checked here: a 4-byte prefix, the report JSON, zero padding to a 4-byte boundary,
// then 4 more bytes and no meshes. The 27-character JSON gets (4 − 3) % 4 = 1 byte of padding, so
// the reply is 4 + 27 + 1 + 4 = 36 bytes.
TEST(Reply, EmptyDocumentLayout) {
    const std::string bytes = reply_of(doc({}));
    const auto r = read_reply(bytes);
    EXPECT_EQ(r.json, R"({"features":[],"bodies":[]})");
    EXPECT_EQ((4 + r.json.size() + r.padding) % 4, 0u);
    // The outer % 4 turns a report that already ends on a boundary into 0 bytes of padding rather
    // than 4.
    EXPECT_EQ(r.padding, (4 - r.json.size() % 4) % 4);
    EXPECT_TRUE(r.meshes.empty());
    EXPECT_EQ(bytes.size(), 4 + r.json.size() + r.padding + 4);
}

TEST(Reply, PaddingByReportLength) {
    // Feature ids of growing length move the report's length through every remainder.
    std::vector<std::size_t> seen;
    // Each longer id adds one character to the JSON. The sorted remainders must then be exactly 0
    // to 3, which proves each padding size occurred.
    for (const char* id : {"a", "ab", "abc", "abcd"}) {
        const auto r = read_reply(reply_of(doc({feature(id, "workPoint", "")})));
        EXPECT_EQ(r.padding, (4 - r.json.size() % 4) % 4) << id;
        seen.push_back(r.json.size() % 4);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2, 3}));
}

TEST(Reply, BoxHasSixOutwardFacesAndTwelveEdges) {
    const auto r = read_reply(reply_of(kBox));
    ASSERT_EQ(r.meshes.size(), 1u);
    const MeshRec& m = r.meshes[0];
    ASSERT_EQ(m.faces.size(), 6u);
    ASSERT_EQ(m.edges.size(), 12u);
    // Six floats are one xyz pair, so each straight box edge carries at least its two end points.
    for (const auto& e : m.edges) EXPECT_GE(e.size(), 6u);
    const V centre{10, 5, 2.5};
    for (const auto& f : m.faces) {
        // Type 0 is the flat face type; every face of a box is planar.
        EXPECT_EQ(f.type, 0u);
        const V c{f.center[0], f.center[1], f.center[2]};
        // A face's normal points outward when it has a positive dot with the offset from the box
        // centre. For example, the top face's centre (10, 5, 5) gives the offset (0, 0, 2.5), so
        // its normal needs a positive z.
        EXPECT_GT(dot(V{f.dir[0], f.dir[1], f.dir[2]}, sub(c, centre)), 0) << "face normal points inwards";
    }
    ASSERT_FALSE(m.tri_face.empty());
    // Triangles are three indices each. tri_face maps each triangle to the face it belongs to.
    ASSERT_EQ(m.indices.size(), 3 * m.tri_face.size());
    for (std::size_t t = 0; t < m.tri_face.size(); ++t) {
        const auto a = at(m.positions, m.indices[3 * t]), b = at(m.positions, m.indices[3 * t + 1]),
                   c = at(m.positions, m.indices[3 * t + 2]);
        // The winding normal must agree with both the face's direction and each corner's vertex
        // normal, so a flipped triangle fails either check.
        const V wound = cross(sub(b, a), sub(c, a));
        const auto& f = m.faces[m.tri_face[t]];
        EXPECT_GT(dot(wound, V{f.dir[0], f.dir[1], f.dir[2]}), 0) << "triangle " << t;
        for (int k = 0; k < 3; ++k) EXPECT_GT(dot(wound, at(m.normals, m.indices[3 * t + k])), 0) << "triangle " << t;
    }
}

// A radius-5 cylinder has three edges: two circles and the seam. The seam is the one with an empty
// polyline, so it draws no line.
TEST(Reply, CylinderSeamHasNoLine) {
    const auto r = read_reply(reply_of(doc({circle_sketch("s1", {0, 0}, 5), extrude("e1", "s1", 10)})));
    ASSERT_EQ(r.meshes.size(), 1u);
    const MeshRec& m = r.meshes[0];
    ASSERT_EQ(m.edges.size(), 3u);
    std::size_t empty = 0;
    for (const auto& e : m.edges) empty += e.empty();
    EXPECT_EQ(empty, 1u);
    std::size_t cylinders = 0;
    for (const auto& f : m.faces) {
        if (f.type != 1) continue;
        ++cylinders;
        EXPECT_NEAR(f.radius, 5, 1e-6);
        // Only the axis's line is fixed, along z; its sign is left open.
        EXPECT_NEAR(std::abs(f.dir[2]), 1, 1e-6);
        EXPECT_NEAR(f.axis_pt[0], 0, 1e-6);
    }
    EXPECT_EQ(cylinders, 1u);
}

// Built straight through the kernel without a document. Moved attaches a location to the shape
// rather than transforming its geometry, so the reply itself must apply that location.
TEST(Reply, PlacedBodyIsMeshedInWorldCoordinatesOnce) {
    // A cylinder about z, placed (not copied) a quarter turn about x: its axis runs along y now.
    auto cylinder = occt::cylinder({0, 0, 0}, {0, 0, 1}, 5, 10);
    ASSERT_TRUE(cylinder);
    TopoDS_Shape shape;
    ASSERT_TRUE(kernel::get(cylinder->id(), shape));
    gp_Trsf turn;
    // Turning +90° about x maps (x, y, z) to (x, −z, y). Heights 0..10 along z therefore become y
    // in [−10, 0].
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), M_PI / 2);
    rebuild::Model model;
    model.shapes.push_back(occt::Shape::adopt(kernel::put(shape.Moved(TopLoc_Location(turn)))));
    // One BodyInfo, so the report's body list lines up with the single shape.
    model.report.bodies.resize(1);
    const auto r = read_reply(lib::pack_reply(model));
    ASSERT_EQ(r.meshes.size(), 1u);
    const MeshRec& m = r.meshes[0];
    for (std::size_t i = 0; i < m.positions.size() / 3; ++i) {
        const V p = at(m.positions, i), n = at(m.normals, i);
        // These bounds hold only if the turn is applied exactly once. Left unturned, the points
        // would spread over y in [−5, 5] with z up to 10.
        EXPECT_LE(p[1], 1e-4);
        EXPECT_GE(p[1], -10 - 1e-4);
        EXPECT_LE(std::hypot(p[0], p[2]), 5 + 1e-4);
        EXPECT_NEAR(dot(n, n), 1, 1e-5);
    }
    int planes = 0;
    for (std::size_t f = 0; f < m.faces.size(); ++f) {
        const auto& face = m.faces[f];
        const V dir{face.dir[0], face.dir[1], face.dir[2]};
        if (face.type == 1) {
            EXPECT_NEAR(std::abs(dir[1]), 1, 1e-6);  // the axis turned once
            EXPECT_NEAR(face.axis_pt[0], 0, 1e-6);
            EXPECT_NEAR(face.axis_pt[2], 0, 1e-6);
            // Its vertex normals point away from the axis.
            for (std::size_t t = 0; t < m.tri_face.size(); ++t) {
                if (m.tri_face[t] != f) continue;
                const V p = at(m.positions, m.indices[3 * t]), n = at(m.normals, m.indices[3 * t]);
                // The axis passes through x = z = 0, so n·p in the xz plane is positive only for
                // normals pointing away from it.
                EXPECT_GT(n[0] * p[0] + n[2] * p[2], 0);
                EXPECT_NEAR(n[1], 0, 1e-5);
            }
        } else if (face.type == 0) {
            ++planes;
            // Adding 5 to the centre's y puts the cap at y = 0 at +5 and the one at y = −10 at −5.
            // The product is positive only when dir[1] has that same sign.
            EXPECT_NEAR(std::abs(dir[1]), 1, 1e-6);
            // The end faces look out of the cylinder: the one at y = 0 along +y, at y = -10 along -y.
            EXPECT_GT(dir[1] * (face.center[1] + 5), 0);
        }
    }
    EXPECT_EQ(planes, 2);
    // e[k + 1] is each polyline point's y. Every drawn point lies on one of the two cap circles,
    // which shows the seam contributes no points.
    for (const auto& e : m.edges) {
        for (std::size_t k = 0; k + 2 < e.size(); k += 3)
            EXPECT_TRUE(std::abs(e[k + 1]) < 1e-4 || std::abs(e[k + 1] + 10) < 1e-4);
    }
}

TEST(Reply, TolerancesFollowTheSceneSize) {
    const std::vector<std::pair<double, double>> table = {{100, 0.06}, {10, 0.006}, {2000, 0.5}, {1, 0.002}};
    for (const auto& [size, lin] : table) {
        const auto t = lib::reply_tolerance(size);
        EXPECT_NEAR(t.lin, lin, 1e-12) << size;
        EXPECT_EQ(t.ang, 0.35);
    }
}

// An empty shape and a blank BodyInfo are put ahead of the box. Its mesh length must be 0 while
// the box's follows, so mesh i still belongs to body i.
TEST(Reply, BodyThatCannotBeMeshedKeepsItsPlace) {
    auto parsed = lib::parse(kBox);
    ASSERT_TRUE(parsed);
    rebuild::Model model = rebuild::rebuild_depth(*parsed, 0);
    model.shapes.insert(model.shapes.begin(), occt::Shape());  // holds no shape
    model.report.bodies.insert(model.report.bodies.begin(), model::BodyInfo{});
    const auto r = read_reply(lib::pack_reply(model));
    ASSERT_EQ(r.lengths.size(), 2u);
    EXPECT_EQ(r.lengths[0], 0u);
    EXPECT_GT(r.lengths[1], 0u);
}

TEST(Reply, DocumentErrorsAreTheCommandsError) {
    // rfind(prefix, 0) == 0 is a starts-with test. An unclosed brace and non-space text after the
    // document are both errors, while trailing whitespace is accepted.
    EXPECT_EQ(lib::rebuild_blob("{").error().rfind("document error: ", 0), 0u);
    const auto trailing = lib::rebuild_blob(doc({}) + " x");
    ASSERT_FALSE(trailing);
    EXPECT_EQ(trailing.error().rfind("document error: ", 0), 0u);
    EXPECT_TRUE(lib::rebuild_blob(doc({}) + " \t\r\n"));
}

// The golden replies, read by the workbench's tests as well: a box, and a plate with a flange whose
// report carries the flat pattern. Set PLOVEX_UPDATE_GOLDEN=1 to write them anew; otherwise the
// service's reply must match: the same report, the same counts and every float within 1e-4
// (meshers may differ in the last bits between builds).
void expect_golden_reply(const std::string& file, const std::string& document) {
    const std::string path = std::string(PLOVEX_TEST_DATA) + "/rebuild/" + file;
    const std::string bytes = reply_of(document);
    // The temporary ofstream flushes and closes at the end of its statement, before GTEST_SKIP
    // returns from this function.
    if (std::getenv("PLOVEX_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << bytes;
        GTEST_SKIP() << "golden reply written";
    }
    std::ifstream in(path, std::ios::binary);
    // A missing golden file fails the test rather than passing silently.
    ASSERT_TRUE(in) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    const auto want = read_reply(golden.str());
    const auto got = read_reply(bytes);
    // The report must match byte for byte and indices exactly. Positions allow 1e-4, while faces
    // and edges are compared only by count and polyline length.
    EXPECT_EQ(got.json, want.json);
    ASSERT_EQ(got.meshes.size(), want.meshes.size());
    for (std::size_t i = 0; i < got.meshes.size(); ++i) {
        const auto &g = got.meshes[i], &w = want.meshes[i];
        ASSERT_EQ(g.positions.size(), w.positions.size());
        for (std::size_t k = 0; k < g.positions.size(); ++k) EXPECT_NEAR(g.positions[k], w.positions[k], 1e-4);
        EXPECT_EQ(g.indices, w.indices);
        EXPECT_EQ(g.tri_face, w.tri_face);
        ASSERT_EQ(g.faces.size(), w.faces.size());
        ASSERT_EQ(g.edges.size(), w.edges.size());
        for (std::size_t e = 0; e < g.edges.size(); ++e) EXPECT_EQ(g.edges[e].size(), w.edges[e].size());
    }
}

TEST(Reply, GoldenBoxReply) { expect_golden_reply("box_reply.bin", kBox); }

TEST(Reply, GoldenSheetFlangeReply) {
    // Reads the sheet-metal document from the corpus. The emptiness assertion turns a missing file
    // into a failure.
    std::ifstream in(std::string(PLOVEX_TEST_DATA) + "/rebuild/corpus/sheet_flange_up.json");
    std::stringstream document;
    document << in.rdbuf();
    ASSERT_FALSE(document.str().empty());
    expect_golden_reply("sheet_flange_reply.bin", document.str());
}

}  // namespace
