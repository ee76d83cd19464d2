// The assembly's STEP export on hostile targets and near-rigid placements: a named pipe and a
// device are refused before anything is opened (and a later part export still answers), a full
// disk keeps the earlier file byte for byte, the same request gives the same bytes, a placement
// written with ten significant digits exports and reads back in place, and a placement that is no
// rigid motion is refused by name.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>
#include <thread>

#include <gp_Trsf.hxx>

#include "../exchange/exchange_files.h"
#include "../exchange/readback.h"
#include "assembly/placement_check.h"
#include "assembly/request.h"
#include "kernel_docs.h"
#include "lib/jobs.h"

namespace {

using Placement = std::array<double, 12>;

std::string cube_doc() { return kdoc::doc({kdoc::rect_sketch("s1", 0, 0, 10, 10), kdoc::extrude("e1", "s1", 10)}); }

std::string json_text(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out + '"';
}

std::string rows(const Placement& m) {
    std::string out = "[";
    for (std::size_t i = 0; i < m.size(); ++i) out += (i ? "," : "") + kdoc::num(m[i]);
    return out + "]";
}

Placement shifted(double x) { return {1, 0, 0, x, 0, 1, 0, 0, 0, 0, 1, 0}; }

// `count` cubes named Crank:1, Crank:2 ... placed 20 mm apart, the first by `first`.
std::string request_body(const std::string& path, int count = 1, const Placement& first = shifted(0)) {
    std::string out = R"({"parts":[{"doc":)" + json_text(cube_doc()) + R"(,"name":"Crank"}],"insts":[)";
    for (int i = 0; i < count; ++i)
        out += (i ? "," : "") + std::string(R"({"part":0,"name":"Crank:)") + std::to_string(i + 1) + R"(","m":)" +
               rows(i == 0 ? first : shifted(20.0 * i)) + "}";
    return out + R"(],"name":"Kit","path":)" + json_text(path) + "}";
}

std::string answer(std::string_view kind, const std::string& body) {
    auto a = assembly::request(kind, body);
    return a ? *a : "error: " + a.error();
}

mode_t kind_at(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

class AssemblyExport : public xfiles::TempFolder {
protected:
    std::optional<std::string> mounted;
    void TearDown() override {
        if (mounted) ::umount2(mounted->c_str(), MNT_DETACH);
        xfiles::TempFolder::TearDown();
    }
};

// Before, the kernel opened the pipe under the exchange lock and waited there for a reader, and
// every later STEP export waited on the lock.
TEST_F(AssemblyExport, ANamedPipeIsRefusedAndLaterExportsStillAnswer) {
    const std::string pipe = path("asm.step");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EQ(answer("export", request_body(pipe)), "error: " + pipe + ": not a regular file but a named pipe");
    EXPECT_EQ(kind_at(pipe), static_cast<mode_t>(S_IFIFO));

    const lib::Answer part = lib::export_model_job(cube_doc(), path("part.step"), "step", {}, {}, {});
    EXPECT_EQ(part.form, lib::Answer::Form::Null) << part.body;
    EXPECT_EQ(answer("export", request_body(path("again.step"))), "{}");
    EXPECT_EQ(xfiles::listing(folder()), (std::vector<std::string>{"again.step", "asm.step", "part.step"}));
}

// A device is never written into: a link to /dev/null everywhere, a device node of its own where
// the test may make one.
TEST_F(AssemblyExport, ADeviceIsRefusedAndStaysADevice) {
    const std::string link = path("to-null.step");
    ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
    EXPECT_EQ(answer("export", request_body(link)), "error: " + link + ": not a regular file but a device");
    EXPECT_EQ(kind_at(link), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(kind_at("/dev/null"), static_cast<mode_t>(S_IFCHR));
    const std::string device = path("null.step");
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        GTEST_SKIP() << "a device node needs the superuser: only the link to /dev/null was tried";
    EXPECT_EQ(answer("export", request_body(device)), "error: " + device + ": not a regular file but a device");
    EXPECT_EQ(kind_at(device), static_cast<mode_t>(S_IFCHR));
    EXPECT_EQ(xfiles::listing(folder()), (std::vector<std::string>{"null.step", "to-null.step"}));
}

// Before, the kernel wrote over the old file in place and a full disk left it cut short.
TEST_F(AssemblyExport, AFullDiskKeepsTheEarlierFileByteForByte) {
    const std::string small = path("small");
    ASSERT_EQ(::mkdir(small.c_str(), 0755), 0);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=32k") != 0) GTEST_SKIP() << "cannot mount a small tmpfs here";
    mounted = small;
    const std::string file = small + "/asm.step";
    std::string earlier;
    for (int i = 0; earlier.size() < 16000; ++i) earlier += "earlier line " + std::to_string(i) + "\n";
    xfiles::write(file, earlier);
    ASSERT_EQ(xfiles::slurp(file), earlier);
    EXPECT_EQ(answer("export", request_body(file, 20)),
              "error: could not write the STEP file: " + file + ": No space left on device (os error 28)");
    EXPECT_EQ(xfiles::slurp(file), earlier);
    EXPECT_EQ(xfiles::listing(small), std::vector<std::string>{"asm.step"});
}

// The same request gives the same bytes: the occurrences are numbered per file, not by a counter
// of the process, and the header's time stamp does not follow the clock.
TEST_F(AssemblyExport, TheSameRequestGivesTheSameBytes) {
    const std::string first = path("first.step"), second = path("second.step");
    ASSERT_EQ(answer("export", request_body(first, 3)), "{}");
    // another export between the two, and a second on the clock
    ASSERT_EQ(answer("export", request_body(path("other.step"), 2)), "{}");
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_EQ(answer("export", request_body(second, 3)), "{}");
    const std::string a = xfiles::slurp(first), b = xfiles::slurp(second);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the two files differ";
    EXPECT_NE(a.find("NEXT_ASSEMBLY_USAGE_OCCURRENCE('1'"), std::string::npos);
    EXPECT_NE(a.find("NEXT_ASSEMBLY_USAGE_OCCURRENCE('3'"), std::string::npos);
}

// A 30° turn about Z as a file written elsewhere stores it: ten significant digits, so the
// rotation is orthonormal only to about 1e-10 (the kernel refused it as a scaling before).
TEST_F(AssemblyExport, APlacementOfTenDigitsExportsAndReadsBackInPlace) {
    const Placement ten_digits = {0.8660254038, -0.5, 0, 12.5, 0.5, 0.8660254038, 0, -3, 0, 0, 1, 7};
    const std::string file = path("turned.step");
    ASSERT_EQ(answer("export", request_body(file, 2, ten_digits)), "{}");
    readback::Xcaf read(file);
    ASSERT_TRUE(read.ok());
    TDF_Label top;
    for (const auto& root : read.roots())
        if (read.shapes()->IsAssembly(root)) top = root;
    ASSERT_FALSE(top.IsNull());
    const auto components = read.components(top);
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(readback::Xcaf::name(components[0]), "Crank:1");
    const gp_Trsf t = read.shapes()->GetLocation(components[0]).Transformation();
    const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
    const double exact[3][4] = {{c, -s, 0, 12.5}, {s, c, 0, -3}, {0, 0, 1, 7}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(t.Value(r + 1, k + 1), exact[r][k], 1e-6) << r << "," << k;
    EXPECT_NEAR(t.ScaleFactor(), 1, 1e-12);
    // the cube's far corner (10, 10, 10) lands where the exact turn puts it
    gp_Pnt corner(10, 10, 10);
    corner.Transform(t);
    EXPECT_NEAR(corner.X(), c * 10 - s * 10 + 12.5, 1e-6);
    EXPECT_NEAR(corner.Y(), s * 10 + c * 10 - 3, 1e-6);
    EXPECT_NEAR(corner.Z(), 17, 1e-6);
}

TEST(AssemblyPlacements, AreRefusedByNameWhenNoRigidMotion) {
    struct Case {
        const char* what;
        Placement m;
        std::string error;
    } cases[] = {
        {"a shear", {1, 0.2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, "the placement of Crank:1 is not a rigid motion"},
        {"a scale of 2", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0}, "the placement of Crank:1 is not a rigid motion"},
        {"a mirror", {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, "the placement of Crank:1 is not a rigid motion"},
        {"singular", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "the placement of Crank:1 is not a rigid motion"},
        {"1e308 in the turn",
         {1e308, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},
         "the placement of Crank:1 is not a rigid motion"},
        {"off by 1e-5", {1.00001, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, "the placement of Crank:1 is not a rigid motion"},
        {"moved by 1e308",
         {1, 0, 0, 1e308, 0, 1, 0, 0, 0, 0, 1, 0},
         "the placement of Crank:1 is out of range (at most 1000000 mm from the origin)"},
    };
    for (const Case& c : cases) {
        for (const char* kind : {"export", "interference", "project"}) {
            EXPECT_EQ(answer(kind, request_body("/nowhere/x.step", 2, c.m)), "error: " + c.error)
                << c.what << " " << kind;
        }
    }
    // an occurrence without a name is named by its place
    const std::string unnamed = R"({"parts":[],"insts":[{"part":0,"m":[1,0,0,0,0,1,0,0,0,0,1,0]},{"part":0,"m":)" +
                                rows(cases[0].m) + "}]}";
    EXPECT_EQ(answer("project", unnamed), "error: the placement of instance 2 is not a rigid motion");
}

// Near-rigid placements become exact rotations close to what was stored; the translation stays.
TEST(AssemblyPlacements, NearRigidOnesBecomeTheNearestRotation) {
    const double c = std::cos(0.7), s = std::sin(0.7);
    const Placement exact = {c, 0, s, 1, 0, 1, 0, -2, -s, 0, c, 3};
    Placement noisy = exact;
    const double noise[9] = {3e-7, -2e-7, 1e-7, 4e-7, -5e-7, 2e-7, -1e-7, 3e-7, 2e-7};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) noisy[static_cast<std::size_t>(4 * i + j)] += noise[3 * i + j];
    auto rigid = assembly::nearest_rigid(noisy);
    ASSERT_TRUE(rigid);
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            double dot = 0;
            for (int r = 0; r < 3; ++r)
                dot += (*rigid)[static_cast<std::size_t>(4 * r + a)] * (*rigid)[static_cast<std::size_t>(4 * r + b)];
            EXPECT_NEAR(dot, a == b ? 1 : 0, 2e-16) << a << "," << b;
        }
    }
    for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR((*rigid)[i], exact[i], 1e-6) << i;
    EXPECT_EQ((*rigid)[3], 1);
    EXPECT_EQ((*rigid)[7], -2);
    EXPECT_EQ((*rigid)[11], 3);
    // an exact rotation stays as it is
    const Placement quarter = {0, -1, 0, 30, 1, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(assembly::nearest_rigid(quarter), quarter);
}

}  // namespace
