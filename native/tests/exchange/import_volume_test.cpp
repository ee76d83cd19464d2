// The body properties of an imported file whose solids sit beside a loose face, as files from other
// CAD programs often hold construction faces beside their solids: the face adds its area, but the
// volume and the centre of mass are those of the solids alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/exchange.h"
#include "bridge/profile.h"
#include "exchange_files.h"
#include "kernel_docs.h"
#include "lib/parse.h"
#include "model/json_writer.h"
#include "rebuild/replay.h"

namespace {

using ImportVolume = xfiles::TempFolder;

// A square of side 100 on the plane, from its origin along x and y.
std::vector<std::vector<occt::Seg>> square() {
    const occt::Vec2 a{0, 0}, b{100, 0}, c{100, 100}, d{0, 100};
    return {{{occt::Seg::Line{a, b}}, {occt::Seg::Line{b, c}}, {occt::Seg::Line{c, d}}, {occt::Seg::Line{d, a}}}};
}

// Two 100 mm cubes, at x 0..100 and 200..300, and a loose 100 mm square at z = 300 above the first:
// 150 from the middle of the box around them all, where counting it into the volume would add or
// take 500,000 mm³.
void write_cubes_and_loose_face(const std::string& path) {
    std::vector<occt::Shape> shapes;
    for (double x : {0.0, 200.0}) {
        auto base = occt::face_from_loops(occt::Plane{{x, 0, 0}}, square());
        ASSERT_TRUE(base) << base.error();
        auto cube = base->prism({0, 0, 100});
        ASSERT_TRUE(cube) << cube.error();
        shapes.push_back(std::move(*cube));
    }
    auto loose = occt::face_from_loops(occt::Plane{{0, 0, 300}}, square());
    ASSERT_TRUE(loose) << loose.error();
    shapes.push_back(std::move(*loose));
    auto done = occt::export_cad(shapes, {}, {}, "Cubes", false, path);
    ASSERT_TRUE(done) << done.error();
}

TEST_F(ImportVolume, ALooseFaceBesideTheSolidsAddsAreaButNoVolume) {
    const std::string file = path("cubes.step");
    write_cubes_and_loose_face(file);
    const std::string text = kdoc::doc({kdoc::feature("i", "import", "\"path\":" + model::json::write_string(file))});
    auto doc = lib::parse(text);
    ASSERT_TRUE(doc) << doc.error();
    const rebuild::Model m = rebuild::rebuild_depth(*doc, 0);
    ASSERT_EQ(m.report.features.size(), 1u);
    ASSERT_TRUE(m.report.features[0].ok) << m.report.features[0].error.value_or("");
    ASSERT_EQ(m.report.bodies.size(), 1u);
    const model::BodyInfo& body = m.report.bodies[0];
    EXPECT_NEAR(body.volume, 2'000'000, 1e-3);
    EXPECT_NEAR(body.area, 2 * 6 * 100 * 100 + 100 * 100, 1e-3);
    EXPECT_NEAR(body.cog[0], 150, 1e-6);
    EXPECT_NEAR(body.cog[1], 50, 1e-6);
    EXPECT_NEAR(body.cog[2], 50, 1e-6);
    EXPECT_FALSE(body.surface);
}

}  // namespace
