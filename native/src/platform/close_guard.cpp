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
        const std::string body = std::string("const f = window.") + may_close_function +
                                 "; return typeof f === 'function' ? await f() : true;";
        bool sent = windows.call("main", body, [&windows](std::expected<std::string, std::string> answer) {
            asking = false;
            if (!answer || *answer != "false") windows.destroy_window("main");
        });
        if (!sent) asking = false;
    };
}

}  // namespace platform
