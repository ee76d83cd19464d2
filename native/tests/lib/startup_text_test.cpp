// What the page sends for the start-up log reaches it as one line: line breaks, terminal escapes
// and C1 controls are written as escapes, and an endless text is cut.
#include <gtest/gtest.h>

#include "model/json_writer.h"
#include "test_shell.h"

namespace {

std::string logged_for(const std::string& text) {
    test::TestShell shell;
    testing::internal::CaptureStderr();
    shell.call("splash_status", "{\"text\":" + model::json::write_string(text) + ",\"pct\":50}");
    return testing::internal::GetCapturedStderr();
}

TEST(StartupText, ControlCharactersCannotForgeALineOrSteerTheTerminal) {
    struct Case {
        std::string sent;
        std::string shown;
    } cases[] = {
        {"Interface loaded", "Interface loaded"},
        {"Ready\n[startup 0.00s] app ready", "Ready\\n[startup 0.00s] app ready"},
        {"a\rb\tc", "a\\rb\\tc"},
        {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
        {"csi \xc2\x9b"
         "31m",
         "csi \\u009b31m"},
        {"Starting the OpenCASCADE kernel\u2026 \u00e9", "Starting the OpenCASCADE kernel\u2026 \u00e9"},
    };
    for (const Case& c : cases) {
        const std::string out = logged_for(c.sent);
        ASSERT_TRUE(out.starts_with("[startup ")) << out;
        EXPECT_EQ(out.substr(out.find("] ") + 2), c.shown + "\n");
    }
}

TEST(StartupText, AnEndlessTextIsCutAtACharacterBoundary) {
    std::string accents;
    while (accents.size() < 100000) accents += "\u00e9";
    const std::string out = logged_for("x" + accents);
    const std::string shown = out.substr(out.find("] ") + 2);
    EXPECT_EQ(shown, "x" + accents.substr(0, 500) + "\u2026\n");
}

}  // namespace
