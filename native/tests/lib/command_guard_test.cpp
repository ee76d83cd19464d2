// Nothing a main-thread command throws leaves the dispatcher: the front end's event loop never
// sees an exception, and the call is answered with the breakdown as its error text, as a job's is.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "test_shell.h"

namespace {

// A shell whose windows break down the way a failing toolkit call or an exhausted heap would.
class BreakingShell : public test::TestShell {
public:
    bool show_window(std::string_view, bool) override { throw std::runtime_error("no main window to show"); }
    bool eval_in_window(std::string_view, const std::string&) override { throw std::bad_alloc(); }
};

TEST(CommandGuard, WhatAMainThreadCommandThrowsBecomesItsErrorText) {
    BreakingShell shell;
    lib::Answer ready = shell.call("app_ready", "{}");
    EXPECT_EQ(ready.form, lib::Answer::Form::Error);
    EXPECT_EQ(ready.body, "command `app_ready` broke down: no main window to show");

    lib::Answer status = shell.call("splash_status", R"({"text":"Ready","pct":100})");
    EXPECT_EQ(status.form, lib::Answer::Form::Error);
    EXPECT_EQ(status.body, "command `splash_status` broke down: std::bad_alloc");

    // the dispatcher goes on answering
    EXPECT_EQ(shell.call("load_text", R"({"path":"/nonexistent/plovex"})").body,
              "/nonexistent/plovex: No such file or directory (os error 2)");
}

}  // namespace
