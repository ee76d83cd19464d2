#include "platform/desktop_windows.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/app_scheme.h"

namespace platform {

namespace {

// Only the embedded workbench is shown: a link or script that tries to take a window elsewhere
// is ignored, so the workbench cannot be replaced by another page.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string_view prefix = "plovex://app/";
    // New-window requests are always refused, even for app pages; a navigation goes through only
    // when its URI starts with the prefix, so a null URI is refused too.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || !uri ||
        std::strncmp(uri, prefix.data(), prefix.size()) != 0) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

// Only logs; the window and its view are left as they are.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
    const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "ended";
    std::fprintf(stderr, "plovex: the page %s of %s\n",
                 webkit_web_view_get_uri(view) ? webkit_web_view_get_uri(view) : "?", why);
}

// Gives the window its own background through an application-priority style provider; the style
// context keeps its own reference, so the local one is dropped after adding.
void apply_background(GtkWidget* window) {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "window { background-color: #0e0e10; }", -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

}  // namespace

DesktopWindows::~DesktopWindows() {
    for (auto& [label, w] : windows_) {
        // The handlers tied to this object are disconnected first, or the destroy handler would
        // erase the entry being iterated and could call on_main_gone during teardown.
        g_signal_handlers_disconnect_by_data(w.window, this);
        gtk_widget_destroy(w.window);
    }
}

void DesktopWindows::create(const WindowSettings& spec) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), std::string(spec.title).c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), spec.width, spec.height);
    if (spec.min_width > 0 && spec.min_height > 0) {
        GdkGeometry hints{};
        hints.min_width = spec.min_width;
        hints.min_height = spec.min_height;
        gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    if (spec.centred) gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER_ALWAYS);
    gtk_window_set_resizable(GTK_WINDOW(window), spec.resizable);
    gtk_window_set_decorated(GTK_WINDOW(window), spec.decorated);
    gtk_window_set_keep_above(GTK_WINDOW(window), spec.keep_above);
    gtk_window_set_role(GTK_WINDOW(window), std::string(spec.label).c_str());
    apply_background(window);

    // Created through the web-context property so every window shares context_.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, nullptr));
    GdkRGBA background{window_background[0], window_background[1], window_background[2], 1.0};
    webkit_web_view_set_background_color(view, &background);
    // A window that cannot be resized takes the size of what it holds.
    if (!spec.resizable) gtk_widget_set_size_request(GTK_WIDGET(view), spec.width, spec.height);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show(GTK_WIDGET(view));

    std::string label(spec.label);
    // The label is stored on the widget and freed with it, because the GTK handlers get only the
    // widget and must find the map key from it.
    g_object_set_data_full(G_OBJECT(window), "plovex-label", g_strdup(label.c_str()), g_free);
    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), this);
    // Runs however the window ends, so erasing the entry here keeps windows_ in step with the live
    // windows.
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget* w, gpointer data) {
                         auto* self = static_cast<DesktopWindows*>(data);
                         std::string label = static_cast<const char*>(g_object_get_data(G_OBJECT(w), "plovex-label"));
                         self->windows_.erase(label);
                         if (label == "main" && self->on_main_gone) self->on_main_gone();
                     }),
                     this);
    windows_[label] = Window{window, view};

    // The hook runs before loading begins, so a test can attach to the view before its first
    // navigation.
    if (on_view_created) on_view_created(spec.label, view);
    webkit_web_view_load_uri(view, (std::string(app_origin) + std::string(spec.page)).c_str());
    if (spec.visible_at_start) gtk_widget_show(window);
}

// TRUE stops GTK from destroying the window and leaves the decision to on_close_request; FALSE
// lets the default destroy go ahead, which then runs the destroy handler.
gboolean DesktopWindows::on_delete(GtkWidget* w, GdkEvent*, gpointer data) {
    auto* self = static_cast<DesktopWindows*>(data);
    std::string_view label = static_cast<const char*>(g_object_get_data(G_OBJECT(w), "plovex-label"));
    if (label == "main" && self->on_close_request) {
        self->on_close_request();
        return TRUE;  // the request decides
    }
    return FALSE;
}

DesktopWindows::Window* DesktopWindows::find(std::string_view label) {
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : &it->second;
}

std::optional<bool> DesktopWindows::is_visible(std::string_view label) {
    Window* w = find(label);
    if (!w) return std::nullopt;
    return gtk_widget_get_visible(w->window) != FALSE;
}

bool DesktopWindows::show_window(std::string_view label, bool focus) {
    Window* w = find(label);
    if (!w) return false;
    if (focus) {
        gtk_window_present(GTK_WINDOW(w->window));
    } else if (!gtk_widget_get_visible(w->window)) {
        gtk_window_set_focus_on_map(GTK_WINDOW(w->window), FALSE);
        gtk_widget_show(w->window);
        gtk_window_set_focus_on_map(GTK_WINDOW(w->window), TRUE);
    }
    return true;
}

bool DesktopWindows::close_window(std::string_view label) {
    Window* w = find(label);
    if (!w) return false;
    // Closing "main" only asks; the handler decides whether it really closes, and the call still
    // answers true.
    if (label == "main" && on_close_request) {
        on_close_request();
        return true;
    }
    gtk_widget_destroy(w->window);
    return true;
}

bool DesktopWindows::destroy_window(std::string_view label) {
    Window* w = find(label);
    if (!w) return false;
    gtk_widget_destroy(w->window);
    return true;
}

bool DesktopWindows::eval(std::string_view label, const std::string& script) {
    Window* w = find(label);
    if (!w) return false;
    webkit_web_view_evaluate_javascript(w->view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
    return true;
}

bool DesktopWindows::call(std::string_view label, const std::string& body, CallDone done) {
    Window* w = find(label);
    if (!w) return false;
    // The C callback carries only a pointer, so the callback goes to the heap; the completion
    // takes it back into a unique_ptr, freeing it on every path.
    auto* held = new CallDone(std::move(done));
    webkit_web_view_call_async_javascript_function(
        w->view, body.data(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<CallDone> done(static_cast<CallDone*>(data));
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result,
                                                                                    &error);
            if (!value) {
                // Without a value the answer is the error text, or a fixed text when WebKit gives
                // no error object.
                std::string message = error ? error->message : "the page did not answer";
                if (error) g_error_free(error);
                (*done)(std::unexpected(message));
                return;
            }
            // Undefined, and a value that yields no JSON text, both answer "null"; indent 0 gives
            // compact JSON.
            std::string json = "null";
            if (!jsc_value_is_undefined(value)) {
                gchar* text = jsc_value_to_json(value, 0);
                if (text) json = text;
                g_free(text);
            }
            g_object_unref(value);
            (*done)(std::move(json));
        },
        held);
    return true;
}

WebKitWebView* DesktopWindows::web_view(std::string_view label) {
    Window* w = find(label);
    return w ? w->view : nullptr;
}

GtkWindow* DesktopWindows::gtk_window(std::string_view label) {
    Window* w = find(label);
    return w ? GTK_WINDOW(w->window) : nullptr;
}

}  // namespace platform
