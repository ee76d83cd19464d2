#include <gtest/gtest.h>

#include <cmath>

#include "lib/kernel_warm_up.h"
#include "lib/parse.h"
#include "lib/startup_log.h"
#include "rebuild/replay.h"

TEST(StartupLog, SecondsHaveExactlyTwoDecimals) {
    struct Case {
        double seconds;
        const char* line;
    } cases[] = {{0.05, "[startup 0.05s] windows created"},
                 {1.37, "[startup 1.37s] windows created"},
                 {0.0, "[startup 0.00s] windows created"},
                 {12.5, "[startup 12.50s] windows created"},
                 {90.004, "[startup 90.00s] windows created"}};
    for (const Case& c : cases) EXPECT_EQ(lib::startup_line(c.seconds, "windows created"), c.line);
}

// The early warm-up's part rebuilds as the page's warm-up makes it: one body, the plate with its
// hole (20 × 20 × 10 less the Ø8 bore) less what the 1 mm fillet takes off one edge, every feature
// done.
TEST(KernelWarmUp, ItsPartRebuildsWithEveryFeatureDone) {
    auto parsed = lib::parse(lib::warm_up_document());
    ASSERT_TRUE(parsed) << parsed.error();
    const auto model = rebuild::rebuild_depth(*parsed, 0);
    ASSERT_EQ(model.report.features.size(), 3u);
    for (const auto& f : model.report.features) EXPECT_TRUE(f.ok && !f.error) << f.id << ": " << f.error.value_or("");
    ASSERT_EQ(model.report.bodies.size(), 1u);
    const double plate = 20 * 20 * 10 - M_PI * 16 * 10, fillet = (1 - M_PI / 4) * 20;
    EXPECT_NEAR(model.report.bodies[0].volume, plate - fillet, 1e-3);
}
