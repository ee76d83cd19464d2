// The desktop program with handles for the tests under tests/desktop: a shorter watchdog, an
// app_ready that never arrives, a script run in a window's page once a command has come (its
// answer printed on standard output as "result: <json>" or "error: <text>"), events sent into the
// page, and a close request for the main window.
//
//   plovex_desktop_driver [--watchdog-ms N] [--drop-app-ready] [--after COMMAND] [--in LABEL]
//                         [--eval BODY] [--eval-after-restart BODY] [--emit-after-ms N NAME JSON]
//                         [--close-after-ms N] [--keep-open] [--console] [--print-to PDF]
//
// BODY is the body of an async function. --eval-after-restart replaces --eval in the program that
// update_restart started (the driver marks its environment before running the first script).
// --console writes the main page's console messages to standard output. --print-to prints the
// page as PDF into that file instead of showing the print dialog.
#include <glib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/desktop_windows.h"
#include "platform/events.h"

namespace {

constexpr const char* stage_variable = "PLOVEX_DRIVER_RESTARTED";

struct Settings {
    long watchdog_ms = -1;
    bool drop_app_ready = false;
    std::string after = "app_ready";
    std::string label = "main";
    std::string eval;
    std::string eval_after_restart;
    long emit_after_ms = -1;
    std::string emit_name;
    std::string emit_payload;
    long close_after_ms = -1;
    bool keep_open = false;
    bool console = false;
    std::string print_to;
};

int usage() {
    std::fprintf(stderr, "plovex_desktop_driver: bad arguments\n");
    return 2;
}

void after_ms(long ms, std::function<void()> fn) {
    auto* held = new std::function<void()>(std::move(fn));
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(ms),
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        held, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// Runs `fn` once the view's page has loaded: a command may come before another window's page is
// ready, and a script run into a page still loading runs in the blank document before it.
void when_loaded(WebKitWebView* view, std::function<void()> fn) {
    if (!webkit_web_view_is_loading(view)) {
        fn();
        return;
    }
    struct Pending {
        std::function<void()> fn;
        gulong handler = 0;
    };
    auto* pending = new Pending{std::move(fn)};
    pending->handler = g_signal_connect(view, "load-changed",
                                        G_CALLBACK(+[](WebKitWebView* v, WebKitLoadEvent event, gpointer data) {
                                            if (event != WEBKIT_LOAD_FINISHED) return;
                                            auto* p = static_cast<Pending*>(data);
                                            g_signal_handler_disconnect(v, p->handler);
                                            auto run = std::move(p->fn);
                                            delete p;
                                            run();
                                        }),
                                        pending);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    Settings s;
    for (std::size_t k = 1; k < args.size(); ++k) {
        auto value = [&](std::string& out) {
            if (k + 1 >= args.size()) return false;
            out = args[++k];
            return true;
        };
        std::string v;
        if (args[k] == "--watchdog-ms" && value(v)) s.watchdog_ms = std::stol(v);
        else if (args[k] == "--drop-app-ready") s.drop_app_ready = true;
        else if (args[k] == "--after" && value(s.after)) {
        } else if (args[k] == "--in" && value(s.label)) {
        } else if (args[k] == "--eval" && value(s.eval)) {
        } else if (args[k] == "--eval-after-restart" && value(s.eval_after_restart)) {
        } else if (args[k] == "--emit-after-ms" && value(v) && value(s.emit_name) && value(s.emit_payload))
            s.emit_after_ms = std::stol(v);
        else if (args[k] == "--close-after-ms" && value(v)) s.close_after_ms = std::stol(v);
        else if (args[k] == "--keep-open") s.keep_open = true;
        else if (args[k] == "--console") s.console = true;
        else if (args[k] == "--print-to" && value(s.print_to)) {
        } else return usage();
    }
    const bool restarted = std::getenv(stage_variable) != nullptr;
    std::string script = restarted && !s.eval_after_restart.empty() ? s.eval_after_restart : s.eval;

    platform::DesktopWindows* windows = nullptr;
    platform::DesktopOptions options;
    options.argv = args;
    if (s.watchdog_ms >= 0) options.watchdog_delay = std::chrono::milliseconds(s.watchdog_ms);
    options.windows_created = [&windows](platform::DesktopWindows& w) { windows = &w; };
    if (s.console)
        options.view_created = [](std::string_view label, WebKitWebView* view) {
            if (label == "main")
                webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view), TRUE);
        };
    options.print_to_file = s.print_to;
    if (s.drop_app_ready) options.allow_command = [](std::string_view name) { return name != "app_ready"; };
    bool fired = false;
    options.command_done = [&](std::string_view name) {
        if (fired || name != s.after || !windows) return;
        fired = true;
        if (s.emit_after_ms >= 0)
            after_ms(s.emit_after_ms, [&s] { platform::emit_event(s.emit_name, s.emit_payload); });
        if (s.close_after_ms >= 0) after_ms(s.close_after_ms, [&windows] { windows->close_window("main"); });
        if (script.empty()) return;
        setenv(stage_variable, "1", 1);  // a restart started by the script runs the second script
        WebKitWebView* view = windows->web_view(s.label);
        if (!view) {
            std::printf("error: no window %s\n", s.label.c_str());
            std::fflush(stdout);
            platform::quit_desktop(1);
            return;
        }
        when_loaded(view, [&s, &windows, &script] {
            windows->call(s.label, script, [&s](std::expected<std::string, std::string> answer) {
                if (answer) std::printf("result: %s\n", answer->c_str());
                else std::printf("error: %s\n", answer.error().c_str());
                std::fflush(stdout);
                if (!s.keep_open) platform::quit_desktop(answer ? 0 : 1);
            });
        });
    };
    return platform::run_desktop(std::move(options));
}
