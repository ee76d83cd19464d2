// Face picks on surfaces that are neither planes nor cylinders, through the rebuild: Shell, Face
// Draft, Delete Face and Thicken on creased and smooth form bodies, a loft's side, a revolve's
// torus and sphere, a fillet's blend and a face of an imported STEP body. Each pick is taken as
// the workbench takes it: a point on the face and the face's outward normal there. On the part as
// it was, the feature equals the same kernel operation called directly on that face (its status
// or error, and per body its volume and face count); after an upstream edit that moves the face it
// follows the face (equal to the operation on the moved face) or fails saying that the pick is
// lost, as the row says.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include "kernel.h"
#include "model/json_writer.h"
#include "nearness.h"
#include "plovex_occt.h"
#include "test_docs.h"

namespace {

using namespace kdoc;

// ---- The parts, as they were (edited false) and after their upstream edit ----

// A cage of eight corners and six quads, creased on every edge (a 10 mm cube about the origin)
// or smooth; `top` is the height of its four upper corners.
std::string cube_form(const std::string& id, bool creased, double top) {
    const std::string verts = list({p3({-5, -5, -5}), p3({-5, 5, -5}), p3({-5, 5, top}), p3({-5, -5, top}),
                                    p3({5, -5, -5}), p3({5, 5, -5}), p3({5, 5, top}), p3({5, -5, top})});
    const std::string faces = "[[3,2,1,0],[4,5,6,7],[4,7,3,0],[1,2,6,5],[1,5,4,0],[3,7,6,2]]";
    const std::string creases =
        creased ? R"(,"creases":[[2,3],[1,2],[0,1],[0,3],[4,5],[5,6],[6,7],[4,7],[3,7],[0,4],[2,6],[1,5]])" : "";
    return feature(id, "form", R"("verts":)" + verts + R"(,"faces":)" + faces + creases);
}

// The form environment's default box: a 40 mm cage of 24 quads about the origin, smooth; the
// corners of its top (y = 20) raised by `raise`.
std::string default_box(double raise) {
    std::vector<std::string> verts;
    for (P3 v :
         std::vector<P3>{{-20, -20, -20}, {-20, 0, -20}, {-20, 0, 0},   {-20, -20, 0},  {-20, 0, 20}, {-20, -20, 20},
                         {-20, 20, -20},  {-20, 20, 0},  {-20, 20, 20}, {20, -20, -20}, {20, 0, -20}, {20, 0, 0},
                         {20, -20, 0},    {20, 0, 20},   {20, -20, 20}, {20, 20, -20},  {20, 20, 0},  {20, 20, 20},
                         {0, -20, 0},     {0, -20, -20}, {0, -20, 20},  {0, 20, 0},     {0, 20, -20}, {0, 20, 20},
                         {0, 0, -20},     {0, 0, 20}}) {
        if (v[1] == 20) v[1] += raise;
        verts.push_back(p3(v));
    }
    const std::string faces =
        "[[3,2,1,0],[5,4,2,3],[2,7,6,1],[4,8,7,2],[9,10,11,12],[12,11,13,14],[10,15,16,11],[11,16,17,13],"
        "[0,19,18,3],[19,9,12,18],[3,18,20,5],[18,12,14,20],[6,7,21,22],[22,21,16,15],[7,8,23,21],"
        "[21,23,17,16],[0,1,24,19],[19,24,10,9],[1,6,22,24],[24,22,15,10],[5,20,25,4],[20,14,13,25],"
        "[4,25,23,8],[25,13,17,23]]";
    return feature("box", "form", R"("verts":)" + list(verts) + R"(,"faces":)" + faces);
}

// A sketch of one circle about (cx, cy) of radius r on the plane.
std::string circle_at(const std::string& id, const Plane& plane, double cx, double cy, double r) {
    return circle_sketch(id, {cx, cy}, r, plane);
}

// A barrel lofted through circles of radius 5, `middle` and 5 at z = 0, 5 and 10 (its side one
// B-spline face).
std::vector<std::string> barrel(double middle) {
    return {circle_at("c0", kXY, 0, 0, 5), circle_at("c1", {{0, 0, 5}, {1, 0, 0}, {0, 0, 1}}, 0, 0, middle),
            circle_at("c2", {{0, 0, 10}, {1, 0, 0}, {0, 0, 1}}, 0, 0, 5),
            feature("lf", "loft",
                    R"("sections":[{"sketch":"c0","region":0},{"sketch":"c1","region":0},{"sketch":"c2","region":0}],)"
                    R"("ruled":false,"operation":"new","surface":false)")};
}

// A revolve about the sketch's y axis (the world y axis) of the sketch's one region.
std::string revolve_of(const std::string& sketch) {
    return feature(
        "rv", "revolve",
        R"("sketch":")" + sketch + R"(","regions":[0],"axis":"ax","angle":360,"operation":"new","surface":false)");
}

// A torus: a circle of radius r about (10, 0) turned about the y axis.
std::vector<std::string> torus(double r) {
    return {sketch("s", kXY, {line("ax", {0, -10}, {0, 10}, true), circle("c", {10, 0}, r)},
                   {region({{seg_circle({10, 0}, r)}})}),
            revolve_of("s")};
}

// A ball of radius r: a half disc on the y axis turned about it.
std::vector<std::string> ball(double r) {
    return {sketch("s", kXY, {line("ax", {0, -r}, {0, r}, true), arc("a", {0, 0}, {0, -r}, {0, r})},
                   {region({{seg_arc({0, -r}, {0, r}, {r, 0}), seg_line({0, r}, {0, -r})}})}),
            revolve_of("s")};
}

// A 20 × 20 block `depth` high with a Ø8 through hole in the middle, its top rim rounded by r: the
// round is a torus.
std::vector<std::string> rounded_rim(double depth, double r) {
    return {
        sketch("s", kXY, {circle("h", {10, 10}, 4)}, {region({rect_loop(0, 0, 20, 20), {seg_circle({10, 10}, 4)}})}),
        extrude("e", "s", depth),
        feature("f", "fillet",
                R"("edges":[{"body":0,"p":)" + p3({14, 10, depth}) + R"(,"d":[0,0,1]}],"radius":)" + num(r))};
}

// The barrel written as STEP once, for the imported body: a file of this process's own, as the
// cases run side by side in processes of their own.
const std::string& barrel_step() {
    static const std::string path = [] {
        const std::string file = testing::TempDir() + "plovex_free_form_barrel_" + std::to_string(::getpid()) + ".step";
        const rebuild::Model m = rt::replay(doc(barrel(8)));
        const int id = m.shapes.at(0).id();
        if (px_export_cad(1, &id, "Barrel", nullptr, "Barrel", 0, file.c_str()) != 1) return std::string();
        return file;
    }();
    return path;
}

// The imported barrel, moved along x by `shift` after the import.
std::vector<std::string> imported(double shift) {
    std::vector<std::string> out = {feature("i", "import", R"("path":)" + model::json::write_string(barrel_step()))};
    if (shift != 0) out.push_back(feature("mv", "moveBody", R"("body":0,"translate":)" + p3({shift, 0, 0})));
    return out;
}

// ---- The operations on one picked face ----

struct Pick {
    occt::Vec3 p, n;
};

struct Op {
    std::string name;
    // The feature with the stored pick.
    std::function<std::string(const Pick&)> feature;
    // The same operation on the body, called directly with a point of the face.
    std::function<std::vector<occt::Result>(const occt::Shape&, const occt::Vec3&)> direct;
};

std::string face_ref(const Pick& k) {
    return R"({"body":0,"p":)" + p3({k.p.x, k.p.y, k.p.z}) + R"(,"d":)" + p3({k.n.x, k.n.y, k.n.z}) + "}";
}

std::vector<occt::Result> one(occt::Result r) {
    std::vector<occt::Result> out;
    out.push_back(std::move(r));
    return out;
}

const Op kShell{
    "shell", [](const Pick& k) { return feature("op", "shell", R"("faces":[)" + face_ref(k) + R"(],"thickness":1)"); },
    [](const occt::Shape& b, const occt::Vec3& p) { return one(b.shell(std::vector{p}, 1)); }};
// Drafted 3 degrees, pulled along +z about the plane z = -5.
const Op kDraft{
    "draft",
    [](const Pick& k) {
        return feature("op", "draft",
                       R"("faces":[)" + face_ref(k) +
                           R"(],"pull":[0,0,1],"angle":3,"fixedOrigin":[0,0,-5],"fixedNormal":[0,0,1])");
    },
    [](const occt::Shape& b, const occt::Vec3& p) {
        return one(b.draft(std::vector{p}, {0, 0, 1}, {0, 0, -5}, {0, 0, 1}, 3 * 3.14159265358979323846 / 180));
    }};
const Op kDelete{"delete",
                 [](const Pick& k) { return feature("op", "deleteFace", R"("faces":[)" + face_ref(k) + "]"); },
                 [](const occt::Shape& b, const occt::Vec3& p) { return one(b.delete_faces(std::vector{p})); }};
// A 1 mm slab on the face: a body of its own beside the part.
const Op kThicken{"thicken",
                  [](const Pick& k) {
                      return feature("op", "thicken", R"("faces":[)" + face_ref(k) + R"(],"distance":1,"mode":"face")");
                  },
                  [](const occt::Shape& b, const occt::Vec3& p) {
                      std::vector<occt::Result> out;
                      out.push_back(b);
                      out.push_back(b.thicken_face(p, 1));
                      return out;
                  }};

// ---- The corpus ----

enum class Edited { follows, lost };

struct Row {
    std::string name;
    std::function<std::vector<std::string>(bool edited)> part;
    // A point off the face along its normal: its nearest point on the body is where the face is
    // picked, as it was and after the edit.
    occt::Vec3 off;
    Op op;
    Edited after;
};

std::vector<Row> rows() {
    const auto creased = [](bool e) { return std::vector{cube_form("cube", true, e ? 8 : 5)}; };
    const auto smooth = [](bool e) { return std::vector{cube_form("cube", false, e ? 8 : 5)}; };
    const auto box = [](bool e) { return std::vector{default_box(e ? 3 : 0)}; };
    // moved 40 aside: its top is nowhere near the stored point any more
    const auto creased_aside = [](bool e) {
        std::vector<std::string> f{cube_form("cube", true, 5)};
        if (e) f.push_back(feature("mv", "moveBody", R"("body":0,"translate":[40,0,0])"));
        return f;
    };
    const occt::Vec3 above{0, 0, 40}, over_box{0, 60, 0}, beside{40, 0, 5};
    return {
        {"creased cube top shelled", creased, above, kShell, Edited::follows},
        {"creased cube top drafted", creased, above, kDraft, Edited::follows},
        {"creased cube top deleted", creased, above, kDelete, Edited::follows},
        {"creased cube top thickened", creased, above, kThicken, Edited::follows},
        {"creased cube side drafted", creased, {40, 0, 0}, kDraft, Edited::follows},
        {"creased cube moved aside", creased_aside, above, kShell, Edited::lost},
        // (Delete Face on the smooth cube runs the defeaturing for minutes before it gives up.)
        {"smooth cube top shelled", smooth, above, kShell, Edited::follows},
        {"smooth cube top thickened", smooth, above, kThicken, Edited::follows},
        {"smooth cube top drafted", smooth, above, kDraft, Edited::follows},
        {"default box top shelled", box, over_box, kShell, Edited::follows},
        {"loft side shelled", [](bool e) { return barrel(e ? 9 : 8); }, beside, kShell, Edited::follows},
        {"loft side thickened", [](bool e) { return barrel(e ? 9 : 8); }, beside, kThicken, Edited::follows},
        {"torus thickened", [](bool e) { return torus(e ? 4 : 3); }, {40, 0, 0}, kThicken, Edited::follows},
        {"sphere thickened", [](bool e) { return ball(e ? 6 : 5); }, {40, 0, 0}, kThicken, Edited::follows},
        {"sphere shelled", [](bool e) { return ball(e ? 6 : 5); }, {40, 0, 0}, kShell, Edited::follows},
        // The round grows from 2 to 2.5: the stored point still lies on it.
        {"fillet blend deleted",
         [](bool e) { return rounded_rim(10, e ? 2.5 : 2); },
         {13.88, 10, 10.12},
         kDelete,
         Edited::follows},
        // The block deepened from 10 to 14: the round moved up, not along its normal, and the
        // stored point now lies against the hole's wall, which is not the face picked.
        {"fillet blend deleted, block deepened",
         [](bool e) { return rounded_rim(e ? 14 : 10, 2); },
         {13.88, 10, 10.12},
         kDelete,
         Edited::lost},
        {"imported face thickened", [](bool e) { return imported(e ? 3 : 0); }, beside, kThicken, Edited::follows},
        {"imported face shelled", [](bool e) { return imported(e ? 3 : 0); }, beside, kShell, Edited::follows},
    };
}

// ---- Comparing ----

// Where the face nearest `off` is picked on the body: its nearest point and outward normal there.
std::optional<Pick> picked(const occt::Shape& body, const occt::Vec3& off) {
    TopoDS_Shape shape;
    if (!kernel::get(body.id(), shape)) return std::nullopt;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    const gp_Pnt from(off.x, off.y, off.z);
    std::optional<kernel::Near> best;
    for (int i = 1; i <= faces.Extent(); ++i) {
        auto c = kernel::distance_within(faces(i), from, 1e9);
        if (c && (!best || c->distance < best->distance)) best = kernel::Near{i, c->distance, c->point};
    }
    if (!best) return std::nullopt;
    const auto n = kernel::outward_normal(TopoDS::Face(faces(best->index)), best->point);
    if (!n) return std::nullopt;
    return Pick{{best->point.X(), best->point.Y(), best->point.Z()}, {n->X(), n->Y(), n->Z()}};
}

int face_count(const occt::Shape& body) {
    TopoDS_Shape shape;
    if (!kernel::get(body.id(), shape)) return -1;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return faces.Extent();
}

// The feature's outcome in the rebuild equals the direct calls' outcome.
void expect_equal(const rebuild::Model& m, const std::vector<occt::Result>& direct) {
    const model::FeatureStatus& s = m.report.features.back();
    for (const occt::Result& r : direct) {
        if (r) continue;
        ASSERT_FALSE(s.ok) << "the direct call fails with: " << r.error();
        EXPECT_EQ(*s.error, r.error());
        return;
    }
    ASSERT_TRUE(s.ok) << *s.error;
    ASSERT_EQ(m.shapes.size(), direct.size());
    for (std::size_t b = 0; b < direct.size(); ++b) {
        const auto props = direct[b]->mass_props();
        ASSERT_TRUE(props) << props.error();
        EXPECT_NEAR(std::abs(m.report.bodies[b].volume), std::abs(props->volume), 1e-6 * std::abs(props->volume))
            << "body " << b;
        EXPECT_EQ(face_count(m.shapes[b]), face_count(*direct[b])) << "body " << b;
    }
}

class FreeFormPicks : public testing::TestWithParam<Row> {};

TEST_P(FreeFormPicks, EqualTheOperationCalledDirectlyOrSayThePickIsLost) {
    const Row& row = GetParam();
    const auto with_op = [&](bool edited, const Pick& k) {
        std::vector<std::string> f = row.part(edited);
        f.push_back(row.op.feature(k));
        return rt::replay(doc(f));
    };
    const rebuild::Model before = rt::replay(doc(row.part(false)));
    ASSERT_FALSE(before.shapes.empty());
    for (const auto& s : before.report.features) ASSERT_TRUE(s.ok) << s.id << ": " << *s.error;
    const std::optional<Pick> pick = picked(before.shapes.back(), row.off);
    ASSERT_TRUE(pick);
    {
        SCOPED_TRACE("as it was");
        expect_equal(with_op(false, *pick), row.op.direct(before.shapes.back(), pick->p));
    }
    SCOPED_TRACE("after the edit");
    const rebuild::Model moved = with_op(true, *pick);
    if (row.after == Edited::lost) {
        const model::FeatureStatus& s = moved.report.features.back();
        ASSERT_FALSE(s.ok);
        EXPECT_EQ(*s.error, "picked face 1 was not found again - pick it again");
        return;
    }
    const rebuild::Model edited = rt::replay(doc(row.part(true)));
    ASSERT_FALSE(edited.shapes.empty());
    const std::optional<Pick> now = picked(edited.shapes.back(), row.off);
    ASSERT_TRUE(now);
    double change = std::abs(edited.report.bodies[0].volume - before.report.bodies[0].volume);
    for (int k = 0; k < 6; ++k) change += std::abs(edited.report.bodies[0].bbox[k] - before.report.bodies[0].bbox[k]);
    EXPECT_GT(change, 0.5) << "the edit does not change the part";
    expect_equal(moved, row.op.direct(edited.shapes.back(), now->p));
}

INSTANTIATE_TEST_SUITE_P(Corpus, FreeFormPicks, testing::ValuesIn(rows()), [](const testing::TestParamInfo<Row>& info) {
    std::string name;
    for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

}  // namespace
