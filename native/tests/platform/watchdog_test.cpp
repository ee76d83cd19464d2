/*
 * Tests the watchdog against a fake window control that records each show and close request as
 * text. One test feeds watchdog_fire a table of window states and compares the requests it made,
 * and also checks that no splash is left afterwards. The other test arms start_watchdog with a 150
 * ms delay and spins the default GLib main context. It then checks that the callback ran exactly
 * once, on the test's own thread, and no sooner than the delay.
 */
#include <gtest/gtest.h>

#include <glib.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/watchdog.h"

namespace {

// Windows as the watchdog sees them, with every request it makes recorded.
class FakeWindows : public platform::WindowControl {
public:
    // The transparent std::less<> lets find take a string_view directly, without building a
    // std::string.
    std::map<std::string, bool, std::less<>> visible;  // label -> shown
    bool question_fails = false;
    std::vector<std::string> requests;

    std::optional<bool> is_visible(std::string_view label) override {
        auto it = visible.find(label);
        // An unknown label and a failing query both answer nullopt, which is the "visibility
        // unknown" state the cases drive.
        if (it == visible.end() || question_fails) return std::nullopt;
        return it->second;
    }
    bool show_window(std::string_view label, bool focus) override {
        // The request is recorded before the lookup, so asking for a window that does not exist
        // still shows up in requests.
        requests.push_back("show " + std::string(label) + (focus ? " focus" : ""));
        auto it = visible.find(label);
        if (it == visible.end()) return false;
        it->second = true;
        return true;
    }
    bool close_window(std::string_view label) override {
        requests.push_back("close " + std::string(label));
        // Returns false when the label was not present, yet the request is already recorded; that
        // is why "no windows left" still expects "close splash".
        return visible.erase(std::string(label)) > 0;
    }
};

}  // namespace

TEST(Watchdog, ShowsAHiddenMainWithoutFocusAndClosesTheSplash) {
    struct Case {
        const char* name;
        std::map<std::string, bool, std::less<>> windows;
        bool question_fails;
        std::vector<std::string> requests;
    } cases[] = {
        {"stuck start-up", {{"main", false}, {"splash", true}}, false, {"show main", "close splash"}},
        {"main already shown", {{"main", true}, {"splash", true}}, false, {"close splash"}},
        {"after app_ready", {{"main", true}}, false, {"close splash"}},
        {"visibility unknown", {{"main", false}, {"splash", true}}, true, {"close splash"}},
        {"no windows left", {}, false, {"close splash"}},
    };
    for (const Case& c : cases) {
        FakeWindows w;
        w.visible = c.windows;
        w.question_fails = c.question_fails;
        platform::watchdog_fire(w);
        EXPECT_EQ(w.requests, c.requests) << c.name;
        // Holds in every case, including those where the splash never existed or visibility could
        // not be read.
        EXPECT_FALSE(w.visible.contains("splash")) << c.name;
    }
}

TEST(Watchdog, FiresOnceOnTheMainLoopAfterItsDelay) {
    GMainContext* context = g_main_context_default();
    FakeWindows w;
    w.visible = {{"main", false}, {"splash", true}};
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration fired_after{};
    GThread* main_thread = g_thread_self();
    bool on_main = false;
    int fires = 0;
    platform::start_watchdog(std::chrono::milliseconds(150), [&] {
        ++fires;
        on_main = g_thread_self() == main_thread;
        fired_after = std::chrono::steady_clock::now() - start;
        platform::watchdog_fire(w);
    });
    // Nothing happens before the delay, whatever the loop does meanwhile.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(100))
        g_main_context_iteration(context, FALSE);
    // By 100 ms only non-blocking iterations have run, so a timer that fired early would show up
    // here.
    EXPECT_EQ(fires, 0);
    const auto limit = start + std::chrono::seconds(120);  // only a hang gets this far
    while (fires == 0 && std::chrono::steady_clock::now() < limit) g_main_context_iteration(context, TRUE);
    // ASSERT rather than EXPECT, because the checks below are meaningful only if the callback ran.
    ASSERT_EQ(fires, 1);
    EXPECT_TRUE(on_main);
    // start was taken before start_watchdog was called, so the measured delay can only overstate
    // the real one.
    EXPECT_GE(fired_after, std::chrono::milliseconds(150));
    EXPECT_EQ(w.requests, (std::vector<std::string>{"show main", "close splash"}));
}
