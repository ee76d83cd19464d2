#include <gtest/gtest.h>

#include "lib/startup_log.h"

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
