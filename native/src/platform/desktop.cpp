// The desktop program's start: the context is built on a thread with a large stack, then the
// windows are made on the main thread and the GTK event loop runs until "main" is gone.
#include "platform/desktop.h"

#include <gtk/gtk.h>
#include <pthread.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <expected>
#include <memory>
#include <system_error>

#include "lib/startup_log.h"
#include "model/json_writer.h"
#include "platform/app_scheme.h"
#include "platform/close_guard.h"
#include "platform/desktop_shell.h"
#include "platform/desktop_windows.h"
#include "platform/events.h"
#include "platform/paths.h"
#include "platform/restart.h"
#include "platform/web_assets.h"
#include "platform/window_settings.h"

namespace platform {

namespace {

// The stack size of the thread that builds the context; the message printed when that thread
// cannot be made names the same 8 MiB.
constexpr std::size_t context_stack_size = 8 * 1024 * 1024;

// Set by quit_desktop and returned by run_desktop once gtk_main has returned.
int exit_status = 0;

// What the windows are made from: the configuration's windows, checked against the embedded
// workbench, and the folders of the web view's data.
struct AppContext {
    std::vector<WindowSettings> windows;
    std::string data_dir;
    std::string cache_dir;
};

// Each configured window's page must exist among the embedded assets; only its existence matters,
// so the looked-up bytes are released at once. Only the data folder is created here.
std::expected<AppContext, std::string> build_context() {
    AppContext context;
    context.windows = window_settings();
    for (const WindowSettings& spec : context.windows) {
        auto page = find_asset(spec.page);
        if (!page) return std::unexpected(std::string(spec.page) + " is not in the embedded workbench");
        g_bytes_unref(page->bytes);
    }
    context.data_dir = app_data_dir() + "/webview";
    context.cache_dir = app_cache_dir() + "/webview";
    if (g_mkdir_with_parents(context.data_dir.c_str(), 0700) != 0)
        return std::unexpected("cannot create " + context.data_dir);
    return context;
}

std::expected<AppContext, std::string> build_context_on_large_stack() {
    struct Job {
        // The result starts as an error, but it is replaced before it is read, because the thread
        // always assigns it and is joined first.
        std::expected<AppContext, std::string> result = std::unexpected(std::string("not built"));
    } job;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, context_stack_size);
    pthread_t thread;
    int rc = pthread_create(
        &thread, &attr,
        [](void* data) -> void* {
            static_cast<Job*>(data)->result = build_context();
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attr);
    // If the thread cannot be made, the process exits with status 101 at once.
    if (rc != 0) {
        std::fprintf(stderr, "unable to create thread with 8MiB stack\n");
        std::exit(101);
    }
    // Joining before returning is what allows the thread to be given the stack-held `job`.
    pthread_join(thread, nullptr);
    return std::move(job.result);
}

WebKitWebContext* make_web_context(const AppContext& context) {
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", context.data_dir.c_str(), "base-cache-directory", context.cache_dir.c_str(), nullptr);
    WebKitWebContext* web = webkit_web_context_new_with_website_data_manager(data);
    // The web context keeps the data manager, so the local reference is dropped.
    g_object_unref(data);
    return web;
}

}  // namespace

void quit_desktop(int status) {
    exit_status = status;
    // gtk_main then returns in run_desktop, which returns this status.
    gtk_main_quit();
}

int run_desktop(DesktopOptions options) {
    lib::mark_start();
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(
            stderr,
            "error while running Plovex: cannot open the display (plovex --serve starts the browser front end)\n");
        // No display gives status 1; a failed context build gives 101.
        return 1;
    }
    auto context = build_context_on_large_stack();
    if (!context) {
        std::fprintf(stderr, "plovex: the application context failed during creation: %s\n", context.error().c_str());
        return 101;
    }
    // The desktop's light or dark preference reaches the pages as it is: the workbench's "Follow
    // system" theme reads it, so the program sets no preference of its own.
    reap_children_from_before_restart();

    WebKitWebContext* web = make_web_context(*context);
    auto windows = std::make_unique<DesktopWindows>(web);
    DesktopShell shell(options.argv, *windows);
    AppSchemeRoutes routes;
    routes.shell = &shell;
    // Only the main window's page passes this check, so splash and any other views cannot call
    // commands or dialogs.
    routes.may_call = [&windows](WebKitWebView* view) { return view && view == windows->web_view("main"); };
    routes.dialog_parent = [&windows]() -> GtkWindow* {
        // Dialogs belong to the main window once it is visible; before that they belong to the
        // splash window, which may be null.
        if (auto visible = windows->is_visible("main"); visible && *visible) return windows->gtk_window("main");
        return windows->gtk_window("splash");
    };
    routes.allow_command = options.allow_command;
    routes.command_done = options.command_done;
    routes.print_to_file = options.print_to_file;
    // `routes` lives on this stack frame, and the web context that points to it is released only
    // at the end of this function.
    register_app_scheme(web, &routes);

    install_close_guard(*windows);
    windows->on_main_gone = [] { quit_desktop(0); };
    windows->on_view_created = options.view_created;
    for (const WindowSettings& spec : context->windows) windows->create(spec);

    // The event name is written as a JSON string, while the payload is spliced in unchanged and
    // must already be JSON text.
    int sink = add_event_sink([&windows](const std::string& name, const std::string& payload) {
        windows->eval("main", "window.dispatchEvent(new CustomEvent(" + model::json::write_string(name) +
                                  ", {detail: " + payload + "}))");
    });

    // Set-up: the watchdog, then the log line.
    try {
        DesktopWindows* w = windows.get();
        // A watchdog that cannot start ends the process with status 101.
        start_watchdog(options.watchdog_delay, [w] { watchdog_fire(*w); });
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "plovex: cannot start the start-up watchdog: %s\n", e.what());
        std::exit(101);
    }
    lib::log_startup("windows created");
    if (options.windows_created) options.windows_created(*windows);

    gtk_main();

    // Teardown order matters: the sink is removed first so no events reach windows that are gone,
    // and the windows are destroyed before their web context is released.
    remove_event_sink(sink);
    windows.reset();
    g_object_unref(web);
    return exit_status;
}

}  // namespace platform
