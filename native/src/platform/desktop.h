// The desktop program: the splash and the hidden main window, the plovex:// scheme, the command
// bridge and the dialogs, the start-up watchdog, and the event loop until the main window closes.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/watchdog.h"

typedef struct _WebKitWebView WebKitWebView;

namespace platform {

class DesktopWindows;

struct DesktopOptions {
    std::vector<std::string> argv;  // for restarting
    // Fixed in the program; tests start the desktop with a shorter one.
    std::chrono::milliseconds watchdog_delay = platform::watchdog_delay;
    // Test hooks, empty in the program (see AppSchemeRoutes), and one that hears of the windows
    // once they exist.
    std::function<bool(std::string_view name)> allow_command;
    std::function<void(std::string_view name)> command_done;
    std::function<void(DesktopWindows& windows)> windows_created;
    // Hears of each web view before its page starts loading.
    std::function<void(std::string_view label, WebKitWebView* view)> view_created;
    // When set, printing skips the print dialog and writes the page as PDF into this file.
    std::string print_to_file;
};

// Runs the desktop program; answers the exit status once the main window has closed.
int run_desktop(DesktopOptions options);

// Ends the event loop; run_desktop then answers `status`.
void quit_desktop(int status);

}  // namespace platform
