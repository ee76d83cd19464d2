// px_export_cad and px_export_stl on the real writers, read back with OpenCASCADE's readers: names
// and colours where other programs find them, each failure's text, and a failed export that
// leaves the earlier file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "../occt/kernel_helpers.h"
#include "exchange_files.h"
#include "kernel.h"
#include "plovex_occt.h"
#include "readback.h"

using kt::Id;
using readback::Xcaf;

namespace {

double volume(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

void expect_rgb(const std::optional<readback::Rgb>& got, readback::Rgb want) {
    ASSERT_TRUE(got.has_value());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR((*got)[i], want[i], 1e-3);
}

using ExportCad = xfiles::TempFolder;

TEST_F(ExportCad, SeveralBodiesCarryTheirNamesAndColoursAsSubShapes) {
    Id a = kt::box(0, 0, 0, 10, 10, 10), b = kt::box(20, 0, 0, 10, 10, 10), c = kt::box(40, 0, 0, 10, 10, 10);
    const int ids[] = {a, b, c};
    const double colours[] = {1, 0, 0, -1, 0, 0, 0, 0, 1};
    const std::string file = path("three.step");
    ASSERT_EQ(px_export_cad(3, ids, "A\n\nC D", colours, "Bracket", 0, file.c_str()), 1) << kt::err();

    Xcaf read(file);
    ASSERT_TRUE(read.ok());
    const auto roots = read.roots();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(Xcaf::name(roots[0]), "Bracket");
    EXPECT_NEAR(volume(read.shapes()->GetShape(roots[0])), 3000, 1e-6);
    // The body with neither name nor colour has nothing to carry, so the reader makes no label.
    const auto subs = read.subshapes(roots[0]);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(Xcaf::name(subs[0]), "A");
    expect_rgb(read.colour(subs[0]), {1, 0, 0});
    EXPECT_EQ(Xcaf::name(subs[1]), "C D");
    expect_rgb(read.colour(subs[1]), {0, 0, 1});
    EXPECT_NEAR(volume(read.shapes()->GetShape(subs[1])), 1000, 1e-6);
}

TEST_F(ExportCad, OneBodyIsTheRootWithThePartNameAndTheBodysColour) {
    Id a = kt::box(0, 0, 0, 10, 20, 30);
    const int ids[] = {a};
    const double colours[] = {0.2, 0.4, 0.6};
    const std::string file = path("one.step");
    ASSERT_EQ(px_export_cad(1, ids, "Body1", colours, "Bracket", 0, file.c_str()), 1) << kt::err();

    Xcaf read(file);
    ASSERT_TRUE(read.ok());
    const auto roots = read.roots();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(read.names_below(roots[0]), std::vector<std::string>{"Bracket"});
    expect_rgb(read.colour(roots[0]), {0.2, 0.4, 0.6});
    const std::string text = xfiles::slurp(file);
    EXPECT_EQ(text.find("Body1"), std::string::npos);
    EXPECT_NE(text.find("FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'))"),
              std::string::npos);  // AP214 IS
    EXPECT_NE(text.find("SI_UNIT(.MILLI.,.METRE.)"), std::string::npos);
    EXPECT_NE(text.find("PRODUCT('Bracket'"), std::string::npos);
}

// Booleans answer a compound holding one solid; the reader names only representation items, so
// such a body is written as its solid to keep its name.
TEST_F(ExportCad, ABooleanResultKeepsItsName) {
    Id a = kt::box(0, 0, 0, 10, 10, 10), b = kt::box(5, 0, 0, 10, 10, 10), c = kt::box(40, 0, 0, 10, 10, 10);
    Id fused = px_boolean(a, b, 0);
    ASSERT_NE(fused, 0) << kt::err();
    const int ids[] = {fused, c};
    const std::string file = path("fused.step");
    ASSERT_EQ(px_export_cad(2, ids, "Fused\nPlain", nullptr, nullptr, 0, file.c_str()), 1) << kt::err();

    Xcaf read(file);
    const auto roots = read.roots();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(Xcaf::name(roots[0]), "Part");  // a null part name
    const auto subs = read.subshapes(roots[0]);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(Xcaf::name(subs[0]), "Fused");
    EXPECT_NEAR(volume(read.shapes()->GetShape(subs[0])), 1500, 1e-6);
    EXPECT_EQ(Xcaf::name(subs[1]), "Plain");
}

TEST_F(ExportCad, IgesCarriesTheSolidsInMillimetres) {
    Id a = kt::box(0, 0, 0, 10, 10, 10), b = kt::box(20, 0, 0, 10, 10, 20);
    const int ids[] = {a, b};
    const double colours[] = {0, 1, 0, 1, 1, 0};
    const std::string file = path("two.igs");
    ASSERT_EQ(px_export_cad(2, ids, "Left\nRight", colours, "Bracket", 1, file.c_str()), 1) << kt::err();
    EXPECT_NE(xfiles::slurp(file).find("MM"), std::string::npos);

    Xcaf read(file, true);
    ASSERT_TRUE(read.ok());
    double total = 0;
    for (const auto& root : read.roots()) total += volume(read.shapes()->GetShape(root));
    EXPECT_NEAR(total, 3000, 1e-3);
}

TEST_F(ExportCad, FailuresAnswerTheirTexts) {
    Id a = kt::box(0, 0, 0, 10, 10, 10);
    const int ids[] = {a};
    const int unknown[] = {987654};
    const std::string missing = path("no/such/folder/out");
    EXPECT_EQ(px_export_cad(0, ids, nullptr, nullptr, nullptr, 0, path("x.step").c_str()), 0);
    EXPECT_EQ(kt::err(), "nothing to export");
    EXPECT_EQ(px_export_cad(1, unknown, nullptr, nullptr, nullptr, 0, path("x.step").c_str()), 0);
    EXPECT_EQ(kt::err(), "invalid shape handle");
    EXPECT_EQ(px_last_os_error(), 0);
    EXPECT_EQ(px_export_cad(1, ids, nullptr, nullptr, nullptr, 0, missing.c_str()), 0);
    EXPECT_EQ(kt::err(), "could not write the STEP file");
    EXPECT_EQ(px_last_os_error(), ENOENT);
    EXPECT_EQ(px_export_cad(1, ids, nullptr, nullptr, nullptr, 1, missing.c_str()), 0);
    EXPECT_EQ(kt::err(), "could not write the IGES file");
    EXPECT_EQ(px_export_stl(a, missing.c_str(), 0.01), 0);
    EXPECT_EQ(kt::err(), "could not write STL file");
    EXPECT_EQ(px_export_stl(987654, path("x.stl").c_str(), 0.01), 0);
    EXPECT_EQ(kt::err(), "invalid shape handle");
    EXPECT_EQ(px_last_os_error(), 0);
    EXPECT_TRUE(xfiles::listing(folder()).empty());
}

// A colour outside 0..1 makes OpenCASCADE throw while the document is built, before the writer
// opens the path: the file that was there stays as it was and nothing is left beside it. (The
// kernel writes the path it is given; the export job hands it a temporary file.)
TEST_F(ExportCad, AFailedExportLeavesTheEarlierFile) {
    Id a = kt::box(0, 0, 0, 10, 10, 10);
    const int ids[] = {a};
    const std::string file = path("kept.step");
    xfiles::write(file, "earlier content");
    const double bad[] = {0.5, 2.0, 0.5};
    EXPECT_EQ(px_export_cad(1, ids, nullptr, bad, "P", 0, file.c_str()), 0);
    EXPECT_FALSE(kt::err().empty());
    EXPECT_EQ(xfiles::slurp(file), "earlier content");
    EXPECT_EQ(xfiles::listing(folder()), std::vector<std::string>{"kept.step"});

    ASSERT_EQ(px_export_cad(1, ids, nullptr, nullptr, "P", 0, file.c_str()), 1) << kt::err();
    EXPECT_NE(xfiles::slurp(file).find("ISO-10303-21"), std::string::npos);
    EXPECT_EQ(xfiles::listing(folder()), std::vector<std::string>{"kept.step"});
}

TEST_F(ExportCad, StlIsBinaryWithFiftyBytesPerTriangleAndEnclosesTheVolume) {
    Id a = kt::box(0, 0, 0, 10, 10, 10);
    const std::string file = path("cube.stl");
    ASSERT_EQ(px_export_stl(a, file.c_str(), 0.0052), 1) << kt::err();
    const std::string bytes = xfiles::slurp(file);
    ASSERT_GE(bytes.size(), 84u);
    std::uint32_t n = 0;
    std::memcpy(&n, bytes.data() + 80, 4);
    EXPECT_EQ(n, 12u);  // a cube: two triangles per face
    EXPECT_EQ(bytes.size(), 84u + 50u * n);
    EXPECT_NEAR(xfiles::stl_volume(bytes), 1000, 1000 * 0.005);
    EXPECT_TRUE(xfiles::stl_closed(bytes));
}

// The faces of a registered shape are shared with its copies, the import cache and other jobs:
// writing STL meshes a copy of its own and leaves no triangles on them.
TEST_F(ExportCad, StlLeavesTheRegisteredShapeUnmeshed) {
    Id a = kt::box(0, 0, 0, 10, 10, 10);
    Id shared = px_copy(a);
    ASSERT_EQ(px_export_stl(a, path("a.stl").c_str(), 0.01), 1) << kt::err();
    TopoDS_Shape shape;
    ASSERT_TRUE(kernel::get(shared, shape));
    int faces = 0;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next(), ++faces) {
        TopLoc_Location where;
        EXPECT_TRUE(BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), where).IsNull());
    }
    EXPECT_EQ(faces, 6);
}

TEST_F(ExportCad, AnExportedStepFileImportsWithItsVolume) {
    Id a = kt::box(0, 0, 0, 10, 10, 10), b = kt::box(20, 0, 0, 10, 10, 20);
    const int ids[] = {a, b};
    const std::string file = path("back.step");
    ASSERT_EQ(px_export_cad(2, ids, "A\nB", nullptr, "P", 0, file.c_str()), 1) << kt::err();
    Id back = px_import_step(file.c_str());
    ASSERT_NE(back, 0) << kt::err();
    EXPECT_NEAR(kt::mass(back).volume, 3000, 1e-6);
    EXPECT_EQ(px_solid_count(back), 2);
}

// A patterned body is a compound of several solids, which readers do not name as a sub-shape:
// such a part is written as an assembly of its bodies, and every body arrives with its name and
// colour as a part of its own (the reader puts a patterned body's colour on each of its solids).
TEST_F(ExportCad, APatternedBodyMakesAnAssemblyWhoseBodiesKeepTheirNames) {
    Id a = kt::box(0, 0, 0, 10, 10, 10), b = kt::box(20, 0, 0, 10, 10, 10), c = kt::box(40, 0, 0, 10, 10, 10);
    Id pattern = px_boolean(a, b, 0);
    ASSERT_NE(pattern, 0) << kt::err();
    const int ids[] = {pattern, c};
    const double colours[] = {1, 0, 0, -1, 0, 0};
    const std::string file = path("pattern.step");
    ASSERT_EQ(px_export_cad(2, ids, "Pattern\nPlain", colours, "Bracket", 0, file.c_str()), 1) << kt::err();

    Xcaf read(file);
    ASSERT_TRUE(read.ok());
    const auto roots = read.roots();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(Xcaf::name(roots[0]), "Bracket");
    EXPECT_NEAR(volume(read.shapes()->GetShape(roots[0])), 3000, 1e-6);
    const auto components = read.components(roots[0]);
    ASSERT_EQ(components.size(), 2u);
    std::vector<std::string> parts;
    std::vector<double> volumes;
    for (const TDF_Label& component : components) {
        TDF_Label part;
        ASSERT_TRUE(read.shapes()->GetReferredShape(component, part));
        parts.push_back(Xcaf::name(part).value_or("(none)"));
        volumes.push_back(volume(read.shapes()->GetShape(part)));
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"Pattern", "Plain"}));
    EXPECT_NEAR(volumes[0], 2000, 1e-6);
    EXPECT_NEAR(volumes[1], 1000, 1e-6);
    TDF_Label first;
    ASSERT_TRUE(read.shapes()->GetReferredShape(components[0], first));
    // the colour arrives on each solid of the patterned body
    const auto solids = read.subshapes(first);
    ASSERT_EQ(solids.size(), 2u);
    for (const TDF_Label& solid : solids) expect_rgb(read.colour(solid), {1, 0, 0});

    // IGES takes the assembly as well, every solid in its place
    const std::string iges = path("pattern.igs");
    ASSERT_EQ(px_export_cad(2, ids, "Pattern\nPlain", colours, "Bracket", 1, iges.c_str()), 1) << kt::err();
    Xcaf read_iges(iges, true);
    ASSERT_TRUE(read_iges.ok());
    double total = 0;
    for (const auto& root : read_iges.roots()) total += volume(read_iges.shapes()->GetShape(root));
    EXPECT_NEAR(total, 3000, 1e-3);
}

}  // namespace
