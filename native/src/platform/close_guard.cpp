#include "platform/close_guard.h"

#include <string>

#include "platform/dialogs.h"

namespace platform {

void install_close_guard(DesktopWindows& windows) {
    static bool asking = false;
    windows.on_close_request = [&windows] {
        if (asking) {
            // The user's question is on screen: the close waits for its answer.
            if (dialog_open()) return;
            windows.destroy_window("main");
            return;
        }
        asking = true;
        // The pending answer is held by the page until it settles: a promise nothing else holds
        // would be collected unsettled, which the web view reports as a failed call and would close
        // the window at once, at the whim of the page's garbage collector.
        const std::string body = std::string("const f = window.") + may_close_function +
                                 "; if (typeof f !== 'function') return true;"
                                 " const answer = f(); window.plovexPendingClose = answer;"
                                 " try { return await answer; } finally {"
                                 " if (window.plovexPendingClose === answer) delete window.plovexPendingClose; }";
        bool sent = windows.call("main", body, [&windows](std::expected<std::string, std::string> answer) {
            asking = false;
            if (!answer || *answer != "false") windows.destroy_window("main");
        });
        if (!sent) asking = false;
    };
}

}  // namespace platform
