// The plovex:// scheme of the desktop program. plovex://app/<path> serves the embedded workbench
// with its content types and content-security policy; POST plovex://app/ipc/<command> runs a
// command (200 with its JSON, raw bytes or null, 422 with its error text, 404 for an unknown
// command); POST plovex://app/dialog/<open|save|ask> shows a native dialog and answers its JSON;
// POST plovex://app/dialog/print prints the page on paper of the size it names (print_dialog.h).
// Commands and dialogs are served to the main window's page only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <webkit2/webkit2.h>

#include "lib/shell.h"

namespace platform {

inline constexpr const char* app_scheme = "plovex";
inline constexpr const char* app_origin = "plovex://app";

struct AppSchemeRoutes {
    lib::Shell* shell = nullptr;
    // Whether the page of `view` may call commands and dialogs.
    std::function<bool(WebKitWebView* view)> may_call;
    // The window the dialogs belong to (may answer null).
    std::function<GtkWindow*()> dialog_parent;
    // Test hooks, empty in the program: `allow_command` answering false leaves a command unanswered
    // and undone; `command_done` hears of each command after it was dispatched.
    std::function<bool(std::string_view name)> allow_command;
    std::function<void(std::string_view name)> command_done;
    // Test hook: when set, the print dialog is skipped and pages print as PDF into this file.
    std::string print_to_file;
};

// Registers the scheme on `context` (secure and CORS-enabled). `routes` must outlive the context.
void register_app_scheme(WebKitWebContext* context, AppSchemeRoutes* routes);

}  // namespace platform
