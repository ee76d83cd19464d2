// The command shell of the desktop program: the shared job pool, cache folder and restart, with
// window requests carried out on the desktop windows.
#pragma once

#include "platform/desktop_windows.h"
#include "platform/job_shell.h"

namespace platform {

class DesktopShell : public JobShell {
public:
    DesktopShell(std::vector<std::string> argv, DesktopWindows& windows)
        : JobShell(std::move(argv)), windows_(windows) {}

    bool show_window(std::string_view label, bool focus) override { return windows_.show_window(label, focus); }
    bool close_window(std::string_view label) override { return windows_.close_window(label); }
    bool eval_in_window(std::string_view label, const std::string& script) override {
        return windows_.eval(label, script);
    }

private:
    DesktopWindows& windows_;
};

}  // namespace platform
