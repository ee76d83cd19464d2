// The assembly STEP writer through the bridge, read back with OpenCASCADE's XCAF reader: one
// product per part, one placed component per instance, and what is left out or refused.
#include <gtest/gtest.h>

#include <gp_Trsf.hxx>

#include "bridge/exchange.h"
#include "exchange_files.h"
#include "readback.h"
#include "step_files.h"

using occt::AssemblyInstance;
using occt::AssemblyPart;
using readback::Xcaf;

namespace {

using AssemblyExport = xfiles::TempFolder;

// Makes a cylinder of radius 5 and height 10 standing on the z axis at x. If the kernel refuses
// it, the test is marked failed and an empty Shape comes back, which a later export answers with
// "invalid shape handle".
occt::Shape cylinder_at(double x) {
    auto c = occt::cylinder({x, 0, 0}, {0, 0, 1}, 5, 10);
    EXPECT_TRUE(c) << c.error();
    return c ? std::move(*c) : occt::Shape();
}

// A part with a single body: the cylinder at the origin, named Body1, with an optional colour. The
// names and colours lists run parallel to bodies, one entry per body.
AssemblyPart one_body_part(const std::string& name, occt::Colour colour = std::nullopt) {
    AssemblyPart p;
    p.bodies.push_back(cylinder_at(0));
    p.names = {"Body1"};
    p.colours = {colour};
    p.name = name;
    return p;
}

// The placement is a 3×4 matrix written row by row, with the translation as the fourth entry of
// each row. Here the rotation is the identity and the only move is x along the x axis, so at(0,
// "Pin:2", 10) reads back with X = 10 and Y = 0.
AssemblyInstance at(int part, const std::string& name, double x) {
    return {part, name, {1, 0, 0, x, 0, 1, 0, 0, 0, 0, 1, 0}};
}

// Both instances point at part 0. The reader should find a single root named "Frame" whose two
// components refer to one shared part label.
TEST_F(AssemblyExport, TwoInstancesOfOnePartAreOneProductAndTwoPlacedComponents) {
    std::vector<AssemblyPart> parts;
    parts.push_back(one_body_part("Pin", occt::Colour({{1, 0, 0}})));
    const std::vector<AssemblyInstance> instances = {at(0, "Pin:1", 0), at(0, "Pin:2", 10)};
    const std::string file = path("pins.step");
    auto done = occt::export_assembly(parts, instances, std::string("Frame"), file);
    ASSERT_TRUE(done) << done.error();

    Xcaf read(file);
    ASSERT_TRUE(read.ok());
    const auto roots = read.roots();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(Xcaf::name(roots[0]), "Frame");
    const auto components = read.components(roots[0]);
    ASSERT_EQ(components.size(), 2u);
    TDF_Label first, second;
    ASSERT_TRUE(read.shapes()->GetReferredShape(components[0], first));
    ASSERT_TRUE(read.shapes()->GetReferredShape(components[1], second));
    // The two components refer to the same label, so the part is written once and only the
    // placements differ.
    EXPECT_EQ(first, second);
    EXPECT_EQ(Xcaf::name(first), "Pin");
    EXPECT_TRUE(read.colour(first).has_value());
    EXPECT_EQ(Xcaf::name(components[0]), "Pin:1");
    EXPECT_EQ(Xcaf::name(components[1]), "Pin:2");
    const gp_Trsf moved = read.shapes()->GetLocation(components[1]).Transformation();
    EXPECT_NEAR(moved.TranslationPart().X(), 10, 1e-9);
    EXPECT_NEAR(moved.TranslationPart().Y(), 0, 1e-9);
    EXPECT_NEAR(read.shapes()->GetLocation(components[0]).Transformation().TranslationPart().Modulus(), 0, 1e-9);
}

// Instances 5 and -1 index outside the three parts and are dropped without an error, which leaves
// only "t". With no assembly name given, the written product is called "Assembly".
TEST_F(AssemblyExport, AnInstanceOfAMissingPartIsLeftOutAndANullNameIsAssembly) {
    std::vector<AssemblyPart> parts;
    parts.push_back(one_body_part("A"));
    parts.push_back(one_body_part("B"));
    AssemblyPart three;
    for (int k = 0; k < 3; ++k) three.bodies.push_back(cylinder_at(20.0 * k));
    three.names = {"X", "Y", "Z"};
    three.colours = {occt::Colour({{0, 0, 1}}), std::nullopt, occt::Colour({{0, 1, 0}})};
    three.name = "Triple";
    parts.push_back(std::move(three));
    const std::vector<AssemblyInstance> instances = {at(2, "t", 0), at(5, "ghost", 0), at(-1, "none", 0)};
    const std::string file = path("left-out.step");
    auto done = occt::export_assembly(parts, instances, std::nullopt, file);
    ASSERT_TRUE(done) << done.error();
    EXPECT_NE(xfiles::slurp(file).find("PRODUCT('Assembly'"), std::string::npos);

    // Every part with bodies is written as a product; the ones no instance uses stand on their own.
    Xcaf read(file);
    TDF_Label top;
    std::vector<std::string> roots;
    for (const auto& root : read.roots()) {
        roots.push_back(Xcaf::name(root).value_or("?"));
        // Among the roots, only the one the reader marks as an assembly holds the instances. A and
        // B come back as plain shapes beside it.
        if (read.shapes()->IsAssembly(root)) top = root;
    }
    std::sort(roots.begin(), roots.end());
    EXPECT_EQ(roots, (std::vector<std::string>{"A", "Assembly", "B"}));
    ASSERT_FALSE(top.IsNull());
    EXPECT_EQ(Xcaf::name(top), "Assembly");
    const auto components = read.components(top);
    ASSERT_EQ(components.size(), 1u);
    TDF_Label part;
    ASSERT_TRUE(read.shapes()->GetReferredShape(components[0], part));
    EXPECT_EQ(Xcaf::name(part), "Triple");
    std::vector<std::string> names;
    // The three bodies of "Triple" come back as named sub-shapes. Y has no colour but still keeps
    // its name.
    for (const auto& sub : read.subshapes(part))
        if (auto n = Xcaf::name(sub)) names.push_back(*n);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"X", "Y", "Z"}));
}

// Each case must fail with its exact text and leave nothing behind in the folder, which the
// listing check at the end confirms. Scaling by 2, mirroring x by -1 and shearing by 0.5 all break
// a rigid motion.
TEST_F(AssemblyExport, RefusalsLeaveNoFile) {
    std::vector<AssemblyPart> parts;
    parts.push_back(one_body_part("A"));
    std::vector<AssemblyPart> empty_part(1);
    empty_part[0].name = "Empty";
    const std::string file = path("refused.step");
    struct Case {
        const char* what;
        std::vector<AssemblyPart>* parts;
        std::vector<AssemblyInstance> instances;
        std::string text;
    } cases[] = {
        {"no instances", &parts, {}, "nothing to export"},
        {"every instance left out", &parts, {at(3, "x", 0), at(-2, "y", 0)}, "nothing to export"},
        {"only a part without bodies", &empty_part, {at(0, "e", 0)}, "nothing to export"},
        {"scaled", &parts, {{0, "big", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0}}}, "placement is not a rigid motion"},
        {"mirrored", &parts, {{0, "m", {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}}}, "placement is not a rigid motion"},
        {"sheared", &parts, {{0, "s", {1, 0.5, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}}}, "placement is not a rigid motion"},
    };
    // Every case writes to the same path. The final empty listing shows that no refusal left even
    // a partial file.
    for (const Case& c : cases) {
        auto done = occt::export_assembly(*c.parts, c.instances, std::string("A"), file);
        ASSERT_FALSE(done) << c.what;
        EXPECT_EQ(done.error(), c.text) << c.what;
    }
    std::vector<AssemblyPart> none;
    const std::vector<AssemblyInstance> one = {at(0, "x", 0)};
    // With no parts at all, the instance's index 0 points at nothing, so this too is "nothing to
    // export".
    auto no_parts = occt::export_assembly(none, one, std::nullopt, file);
    ASSERT_FALSE(no_parts);
    EXPECT_EQ(no_parts.error(), "nothing to export");
    std::vector<AssemblyPart> gone(1);
    gone[0].bodies.push_back(occt::Shape());  // holds no shape
    // A body that holds no shape is reported as a failure of its own rather than being skipped as
    // empty.
    auto invalid = occt::export_assembly(gone, one, std::nullopt, file);
    ASSERT_FALSE(invalid);
    EXPECT_EQ(invalid.error(), "invalid shape handle");
    EXPECT_TRUE(xfiles::listing(folder()).empty());
}

// A turn of 0.7 rad about z with translation (5, -3, 9) passes. A z scale of 1.01, an all-zero
// matrix and a NaN in the translation are each refused, so the translation entries are checked as
// well.
TEST(RigidPlacement, TurnsPassAndEverythingElseIsRefused) {
    const double c = std::cos(0.7), s = std::sin(0.7);
    EXPECT_TRUE(occt::rigid(std::array<double, 12>{c, -s, 0, 5, s, c, 0, -3, 0, 0, 1, 9}));
    EXPECT_FALSE(occt::rigid(std::array<double, 12>{c, -s, 0, 5, s, c, 0, -3, 0, 0, 1.01, 9}));
    EXPECT_FALSE(occt::rigid(std::array<double, 12>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(occt::rigid(std::array<double, 12>{1, 0, 0, NAN, 0, 1, 0, 0, 0, 0, 1, 0}));
}

}  // namespace
