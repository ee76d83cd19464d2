// Threads dressing, hollowing, splitting, sweeping and threading the same registered shapes at
// once: every answer is right and the shared inputs are unchanged. Built also under
// ThreadSanitizer, where it shows that no operation writes into the topology it shares.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "kernel_helpers.h"

using kt::Id;

TEST(occtModellingConcurrency, SixThreadsModelOnSharedShapes) {
    // These four shapes are shared by every thread and only read; the last checks below show they
    // stay as built.
    Id cube = kt::box(0, 0, 0, 10, 10, 10);
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    Id shaft = px_cylinder(origin, up, 5, 20);
    const double ends[6] = {0, 0, 0, 0, 0, 100};
    Id path = px_polyline3d(2, ends);
    const double shaft_volume = kt::mass(shaft).volume;
    // Atomic because all six workers count failures into it at once.
    std::atomic<int> wrong{0};

    // Counts a failure when the call answered 0 or the volume is off, and frees the answer, a 0
    // included, so no result outlives its check.
    auto near = [&](int id, double expected, double tolerance) {
        if (id == 0 || std::abs(kt::mass(id).volume - expected) > tolerance) ++wrong;
        px_free(id);
    };
    auto worker = [&](int seed) {
        const double edge[3] = {5, 0, 0}, top[3] = {5, 5, 10}, side[3] = {0, 5, 5};
        // Each thread's point lies elsewhere along the same plane z = 5, so the inputs differ but
        // every answer is 500.
        const double plane_point[3] = {1000.0 * seed, 0, 5};
        for (int round = 0; round < 3; ++round) {
            near(px_fillet(cube, 1, edge, 2), 1000 - (4 - M_PI) * 10, 1e-6);
            near(px_chamfer(cube, 1, edge, 2), 980, 1e-6);
            near(px_shell(cube, 1, top, 1), 424, 1e-6);
            // With no face opened the shell is closed around an 8-side cavity: 1000 − 512 = 488.
            near(px_shell(cube, 0, nullptr, 1), 488, 1e-6);
            near(px_draft(cube, 1, side, up, origin, up, 0.1), 1000 - 500 * std::tan(0.1), 1e-6);
            near(px_halfspace(cube, plane_point, up), 500, 1e-6);
            near(px_pipe(path, 0, 5, 4), 900 * M_PI, 1e-6 * 900 * M_PI);
            // A mirror of x shifted by the seed, so each thread moves the cube differently; volume
            // stays 1000.
            const double matrix[12] = {-1, 0, 0, double(seed), 0, 1, 0, 0, 0, 0, 1, 0};
            near(px_transform(cube, matrix), 1000, 1e-6);
        }
        const int threaded = px_thread(shaft, origin, up, 1, 5, 1.5, 10);
        if (threaded == 0 || kt::mass(threaded).volume >= shaft_volume) ++wrong;
        px_free(threaded);
    };
    std::vector<std::thread> threads;
    // Seeds 1 to 6 keep every thread's plane point and mirror shift apart.
    for (int t = 0; t < 6; ++t) threads.emplace_back(worker, t + 1);
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_NEAR(kt::mass(cube).volume, 1000, 1e-9);
    EXPECT_NEAR(kt::mass(shaft).volume, shaft_volume, 1e-9);
}
