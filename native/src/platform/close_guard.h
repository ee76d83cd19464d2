// Closing the main window asks the workbench first: its page answers whether it may close (it asks
// the user about unsaved documents itself). A page that cannot answer does not keep the window
// open: an error closes it, and a second close request while the first is still unanswered (and no
// dialog is open) closes it too.
#pragma once

#include "platform/desktop_windows.h"

namespace platform {

// The page function the guard calls: window.plovexMayClose() -> boolean or a promise of one.
inline constexpr const char* may_close_function = "plovexMayClose";

void install_close_guard(DesktopWindows& windows);

}  // namespace platform
