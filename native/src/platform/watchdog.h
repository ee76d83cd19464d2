// The start-up watchdog: if the workbench never says it is ready, the main window is shown and
// the splash closed anyway, so a broken boot cannot leave the user with only a splash.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

// What the watchdog needs of the windows.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    // Nothing when there is no such window or the question cannot be answered.
    virtual std::optional<bool> is_visible(std::string_view label) = 0;
    virtual bool show_window(std::string_view label, bool focus) = 0;
    virtual bool close_window(std::string_view label) = 0;
};

// The watchdog's one act: a hidden "main" is shown (without taking the focus), a "splash" that is
// still open is closed. Failures are ignored.
void watchdog_fire(WindowControl& windows);

// Starts the one-shot watchdog thread: it sleeps `delay`, then runs `fire` on the main loop.
// Throws std::system_error when the thread cannot be started.
void start_watchdog(std::chrono::milliseconds delay, std::function<void()> fire);

// How long the program waits for the workbench.
inline constexpr std::chrono::milliseconds watchdog_delay{90'000};

}  // namespace platform
