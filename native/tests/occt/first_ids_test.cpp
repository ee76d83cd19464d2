// Ids in a fresh process: the first is 1, the next 2, and a freed id is never handed out again.
#include <gtest/gtest.h>

#include "kernel_helpers.h"

TEST(occtIds, StartAtOneAndAreNeverReused) {
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    const int first = px_cylinder(base, axis, 1, 1);
    const int second = px_cylinder(base, axis, 1, 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    px_free(first);
    const int third = px_copy(second);
    EXPECT_EQ(third, 3);
    px_free(second);
    px_free(third);
    EXPECT_EQ(px_cylinder(base, axis, 1, 1), 4);
    EXPECT_EQ(px_copy(1), 0);
    EXPECT_EQ(kt::err(), "invalid shape handle");
}
