// The shell's ladder of roads on the real kernel: open and closed hollows of a cube, the
// acceptance window, quiet attempts, and the single message when every road fails.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <gp_Pnt.hxx>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "kernel_helpers.h"
#include "modelling.h"

using kt::err;
using kt::Id;

namespace {

constexpr const char* kShellFailed =
    "shell failed - OCCT could not offset this shape's faces (try another wall thickness, or fewer faces to remove)";

struct ShellCase {
    const char* name;
    std::vector<double> open;  // reference points of the faces to open
    double wall;
    double volume;
};

}  // namespace

TEST(occtShell, HollowsTheTenMillimetreCube) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    const std::vector<ShellCase> cases = {
        {"top open", {5, 5, 10}, 1, 1000 - 8 * 8 * 9},
        {"closed", {}, 1, 1000 - 8 * 8 * 8},
        {"top named twice", {5, 5, 10, 2, 3, 10}, 1, 1000 - 8 * 8 * 9},
        {"top and bottom open", {5, 5, 10, 5, 5, 0}, 1, 1000 - 8 * 8 * 10},
        {"top open, thin wall", {5, 5, 10}, 0.5, 1000 - 9 * 9 * 9.5},
    };
    for (const ShellCase& c : cases) {
        SCOPED_TRACE(c.name);
        Id hollow = px_shell(cube, static_cast<int>(c.open.size() / 3), c.open.data(), c.wall);
        ASSERT_NE(hollow, 0) << err();
        EXPECT_NEAR(kt::mass(hollow).volume, c.volume, 1e-6);
        EXPECT_EQ(px_solid_count(hollow), 1);
    }
    EXPECT_NEAR(kt::mass(cube).volume, 1000, 1e-9);
}

TEST(occtShell, ClosedShellKeepsTheOutsideAndAddsACavity) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    Id hollow = px_shell(cube, 0, nullptr, 1);
    ASSERT_NE(hollow, 0) << err();
    const auto box = kt::bbox(hollow);
    EXPECT_NEAR(box[0], 0, 1e-6);
    EXPECT_NEAR(box[5], 10, 1e-6);
    // Outside and cavity walls together: 6 · 100 + 6 · 64.
    EXPECT_NEAR(kt::mass(hollow).area, 600 + 384, 1e-6);
}

TEST(occtShell, AcceptanceWindowIsStrictAtBothEnds) {
    const double v0 = 1000;
    const double upper = 0.999999999 * v0;
    EXPECT_FALSE(kernel::within_shell_bounds(1e-9, v0));
    EXPECT_TRUE(kernel::within_shell_bounds(std::nextafter(1e-9, 1.0), v0));
    EXPECT_FALSE(kernel::within_shell_bounds(upper, v0));
    EXPECT_TRUE(kernel::within_shell_bounds(std::nextafter(upper, 0.0), v0));
    EXPECT_FALSE(kernel::within_shell_bounds(v0, v0));
    EXPECT_FALSE(kernel::within_shell_bounds(0, v0));
}

TEST(occtShell, WhenEveryRoadFailsOnlyTheShellMessageIsLeft) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    const double top[3] = {5, 5, 10};
    struct Case {
        const char* name;
        int n;
        double wall;
    };
    // Zero walls hollow nothing, 5 mm walls meet in the middle, 20 mm walls pass through.
    const Case cases[] = {{"zero wall, open", 1, 0},    {"zero wall, closed", 0, 0}, {"walls meet, open", 1, 5},
                          {"walls meet, closed", 0, 5}, {"walls too thick", 1, 20},  {"outward, closed", 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The library's offset intersection leaves some of its working memory behind on
            // these failing roads; the leak checker looks away for these calls.
#if defined(__SANITIZE_ADDRESS__)
            __lsan::ScopedDisabler library_leak;
#endif
            EXPECT_EQ(px_shell(cube, c.n, top, c.wall), 0);
        }
        EXPECT_EQ(err(), kShellFailed);
    }
}

TEST(occtShell, SuccessLeavesThePreviousTextAlone) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    const double top[3] = {5, 5, 10};
    EXPECT_EQ(px_copy(0), 0);
    Id hollow = px_shell(cube, 1, top, 1);
    ASSERT_NE(hollow, 0);
    EXPECT_EQ(err(), "invalid shape handle");
}

TEST(occtShell, NamesAFaceOrFails) {
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    const double nowhere[3] = {5, 5, 12};
    EXPECT_EQ(px_shell(cube, 1, nowhere, 1), 0);
    EXPECT_EQ(err(), "referenced face no longer exists");
    EXPECT_EQ(px_shell(0, 0, nullptr, 1), 0);
    EXPECT_EQ(err(), "invalid shape handle");
}

TEST(occtShell, AnAttemptSwallowsExceptionsAndSignals) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the library raises its failure from inside the signal handler, which the race "
                    "detector reports as a signal-unsafe call";
#endif
    EXPECT_EQ(px_copy(0), 0);
    // A solid loft through one section makes the library touch a null pointer. The jump out of
    // the library leaves what it had allocated behind; the leak checker looks away for this call.
#if defined(__SANITIZE_ADDRESS__)
    std::optional<__lsan::ScopedDisabler> library_leak(std::in_place);
#endif
    const TopoDS_Shape faulted = kernel::attempt([] {
        BRepOffsetAPI_ThruSections loft(Standard_True);
        loft.AddWire(
            BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), Standard_True).Wire());
        loft.Build();
        return loft.Shape();
    });
    EXPECT_TRUE(faulted.IsNull());
#if defined(__SANITIZE_ADDRESS__)
    library_leak.reset();
#endif
    const TopoDS_Shape thrown = kernel::attempt([]() -> TopoDS_Shape { throw std::runtime_error("no"); });
    EXPECT_TRUE(thrown.IsNull());
    EXPECT_EQ(err(), "invalid shape handle");
    // The kernel goes on working after both.
    Id cube = kt::box(0, 0, 0, 1, 1, 1);
    EXPECT_NEAR(kt::mass(cube).volume, 1, 1e-9);
}
