// The windows of the desktop program: each a GTK window holding one web view that shows a page of
// the embedded workbench. Windows are looked up by label; a closed window is gone for good.
#pragma once

#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <webkit2/webkit2.h>

#include "platform/watchdog.h"
#include "platform/window_settings.h"

namespace platform {

class DesktopWindows : public WindowControl {
public:
    explicit DesktopWindows(WebKitWebContext* context) : context_(context) {}
    ~DesktopWindows() override;
    DesktopWindows(const DesktopWindows&) = delete;
    DesktopWindows& operator=(const DesktopWindows&) = delete;

    // Creates the window and starts loading its page; shows it when its settings say so.
    void create(const WindowSettings& spec);

    std::optional<bool> is_visible(std::string_view label) override;
    bool show_window(std::string_view label, bool focus) override;
    // "main" goes through `on_close_request` like a click on its close button; others close at once.
    bool close_window(std::string_view label) override;
    // Closes the window without asking anyone.
    bool destroy_window(std::string_view label);

    // Runs `script` in the window's page; the result is ignored.
    bool eval(std::string_view label, const std::string& script);
    // Runs `body` as the body of an async function in the page and answers the JSON text of what
    // it returns ("null" for undefined), or the error text of an exception.
    using CallDone = std::function<void(std::expected<std::string, std::string>)>;
    bool call(std::string_view label, const std::string& body, CallDone done);

    WebKitWebView* web_view(std::string_view label);
    GtkWindow* gtk_window(std::string_view label);

    // Asked when the user (or close_window) wants "main" closed; without it, it closes.
    std::function<void()> on_close_request;
    // Told of each web view before its page starts loading (tests).
    std::function<void(std::string_view label, WebKitWebView* view)> on_view_created;
    // Told once when "main" is gone.
    std::function<void()> on_main_gone;

private:
    struct Window {
        GtkWidget* window = nullptr;
        WebKitWebView* view = nullptr;
    };
    Window* find(std::string_view label);
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);

    WebKitWebContext* context_;
    std::map<std::string, Window, std::less<>> windows_;
};

}  // namespace platform
