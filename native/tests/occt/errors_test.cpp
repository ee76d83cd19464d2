// The calling thread's error text: per thread, kept across successful calls, never stale after a
// failure without a message of its own, and written by every kind of exception.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "kernel.h"
#include "kernel_helpers.h"

using kt::err;
using kt::Id;

TEST(occtErrors, FreshThreadHasAnEmptyText) {
    std::string seen = "unset";
    px_copy(0);
    std::thread([&] { seen = px_last_error(); }).join();
    EXPECT_EQ(seen, "");
    EXPECT_EQ(err(), "invalid shape handle");
}

TEST(occtErrors, SuccessKeepsTheLastFailure) {
    EXPECT_EQ(px_copy(0), 0);
    Id box = kt::box(0, 0, 0, 1, 1, 1);
    ASSERT_NE(box, 0);
    double out[5];
    EXPECT_EQ(px_mass_props(box, out), 1);
    EXPECT_EQ(err(), "invalid shape handle");
}

TEST(occtErrors, TwoThreadsKeepTheirOwnTexts) {
    // Each thread fails in its own way, in lock-step with the other, and reads its own text back.
    std::barrier sync(2);
    std::atomic<int> mismatches{0};
    auto run = [&](auto fail_once, const std::string& expected) {
        for (int i = 0; i < 200; ++i) {
            sync.arrive_and_wait();
            fail_once();
            sync.arrive_and_wait();
            if (expected != px_last_error()) ++mismatches;
        }
    };
    std::thread a(
        run, [] { px_copy(0); }, "invalid shape handle");
    std::thread b(
        run, [] { px_polyline3d(0, nullptr); }, "path needs at least two different points");
    a.join();
    b.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(occtErrors, FailureWithoutAMessageNeverShowsAnOlderOne) {
    Id square = kt::rect_face(kt::kXY, 0, 0, 1, 1);
    Id a = kt::box(0, 0, 0, 1, 1, 1);
    Id b = kt::box(5, 0, 0, 1, 1, 1);
    Id empty = px_boolean(a, b, 2);
    const double far[3] = {100, 100, 100}, none[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    double out[14];
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"taper refused", [&] { return px_prism_taper(square, 0, 0, 1, 90) == 0; }},
        {"box of an empty shape", [&] { return px_bbox(empty, out) == 0; }},
        {"distance to an empty shape", [&] { return px_distance(a, empty) == -1; }},
        {"nothing to snap to", [&] { return px_snap_ref(a, 0, far, none, out, 1) == 0; }},
        {"no element of the kind", [&] { return px_ref_geom(empty, 0, far, out) == 0; }},
        {"no face with that normal", [&] { return px_find_plane_face(empty, far, up, out) == -1; }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(px_copy(0), 0);
        ASSERT_EQ(err(), "invalid shape handle");
        EXPECT_TRUE(call());
        EXPECT_EQ(err(), "");
    }
}

TEST(occtErrors, ExceptionWithoutMessageIsReportedByItsTypeName) {
    // Interpolating two equal points throws a construction error that carries no message.
    const std::vector<double> segs = {4, 4, 1, 1, 1, 1};
    EXPECT_EQ(px_wire_from_segs(kt::kXY.data(), 1, segs.data()), 0);
    EXPECT_EQ(err(), "Standard_ConstructionError");
}

TEST(occtErrors, AccessFaultInsideACallBecomesTheErrorText) {
    // An access fault inside a call's signal scope comes back as a failure of that call instead of
    // ending the process. (The library's signal path leaks the small failure object it raises;
    // the leak checker is told to look away for this one call.)
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the library raises its failure from inside the signal handler, which the race "
                    "detector reports as a signal-unsafe call";
#endif
    int answer = -1;
    {
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler library_leak;
#endif
        answer = kernel::guarded(0, [] {
            std::raise(SIGSEGV);
            return 1;
        });
    }
    EXPECT_EQ(answer, 0);
    // the library's own text names the signal and an address: the call answers a text of ours
    EXPECT_EQ(err(), kernel::kKernelFault);
    Id box = kt::box(0, 0, 0, 1, 1, 1);  // the kernel still works afterwards
    EXPECT_NEAR(kt::mass(box).volume, 1, 1e-9);
}
