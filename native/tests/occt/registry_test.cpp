// The shape registry and its housekeeping functions: copies share the shape but live on their own,
// unknown ids fail cleanly, the 32-bit ids never wrap, and a null shape is never registered.
#include <gtest/gtest.h>

#include <csignal>
#include <limits>

#include <BRepPrimAPI_MakeBox.hxx>

#include "kernel.h"
#include "kernel_helpers.h"

using kt::err;
using kt::Id;

TEST(occtRegistry, CopyOfUnknownIdAnswersZeroWithInvalidHandle) {
    for (int id : {0, -5, 987654321}) {
        EXPECT_EQ(px_copy(id), 0) << id;
        EXPECT_EQ(err(), "invalid shape handle") << id;
    }
    const int freed = kt::box(0, 0, 0, 1, 1, 1);
    px_free(freed);
    EXPECT_EQ(px_copy(freed), 0);
    EXPECT_EQ(err(), "invalid shape handle");
}

TEST(occtRegistry, CopySharesTheShapeAndOutlivesTheOriginal) {
    const int original = kt::box(0, 0, 0, 2, 3, 4);
    Id copy = px_copy(original);
    ASSERT_NE(copy, 0);
    ASSERT_NE(copy, original);
    TopoDS_Shape a, b;
    ASSERT_TRUE(kernel::get(original, a));
    ASSERT_TRUE(kernel::get(copy, b));
    EXPECT_TRUE(a.IsSame(b));  // same topology, not a deep copy
    px_free(original);
    EXPECT_NEAR(kt::mass(copy).volume, 24, 1e-9);
}

TEST(occtRegistry, FreeOfAnIdNotHeldDoesNothingAndWritesNoText) {
    Id keep = kt::box(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(px_copy(0), 0);  // leaves a known text
    const int freed = kt::box(0, 0, 0, 1, 1, 1);
    px_free(freed);
    for (int id : {0, freed, 123456789, -1}) px_free(id);
    EXPECT_EQ(err(), "invalid shape handle");
    EXPECT_NEAR(kt::mass(keep).volume, 1, 1e-9);
}

TEST(occtRegistry, NullShapeIsRefusedWithEmptyShapeText) {
    const std::size_t before = kernel::registry().size();
    EXPECT_EQ(kernel::put(TopoDS_Shape()), 0);
    EXPECT_EQ(err(), "operation produced an empty shape");
    EXPECT_EQ(kernel::registry().size(), before);
}

TEST(occtRegistry, IdsNeverWrapWhenTheCounterRunsOut) {
    const int max = std::numeric_limits<int>::max();
    kernel::Registry registry(max - 1);
    const TopoDS_Shape shape = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
    EXPECT_EQ(registry.put(shape), max - 1);
    EXPECT_EQ(registry.put(shape), max);
    EXPECT_EQ(registry.put(shape), 0);
    EXPECT_EQ(err(), "no shape ids left");
    EXPECT_EQ(registry.put(shape), 0);  // stays exhausted; nothing wraps to 1 or below
    EXPECT_EQ(registry.size(), 2u);
    TopoDS_Shape back;
    EXPECT_TRUE(registry.get(max, back));
    registry.free(max);
    EXPECT_FALSE(registry.get(max, back));
    EXPECT_EQ(registry.put(shape), 0);  // a freed id is not reused either
}

TEST(occtRegistry, StartUpCatchesFaultsButLeavesTerminalSignalsAlone) {
    px_free(0);  // the kernel is linked and started
    struct sigaction action {};
    sigaction(SIGSEGV, nullptr, &action);
    EXPECT_TRUE(action.sa_flags & SA_SIGINFO);  // the library's fault handler
    for (int terminal : {SIGINT, SIGHUP, SIGQUIT}) {
        sigaction(terminal, nullptr, &action);
        EXPECT_FALSE(action.sa_flags & SA_SIGINFO) << terminal;
        EXPECT_EQ(action.sa_handler, SIG_DFL) << terminal;  // Ctrl-C still ends the program
    }
}
