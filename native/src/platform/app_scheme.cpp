// Requests of the plovex:// scheme. A command's request stays open while its job runs and is
// finished from the job's answer on the main thread.
#include "platform/app_scheme.h"

#include <cstring>
#include <memory>
#include <string>

#include "commands/commands.h"
#include "platform/dialogs.h"
#include "platform/print_dialog.h"
#include "platform/web_assets.h"

namespace platform {

namespace {

// Any status not listed here gets the phrase "Error"; 422, the status of a command's error answer,
// gets "Unprocessable Content".
const char* reason_for(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 422: return "Unprocessable Content";
        default: return "Error";
    }
}

// Finishes `request` with a response of `status` and `type` whose body is `body` (adopted).
void respond_bytes(WebKitURISchemeRequest* request, int status, const char* type, GBytes* body, bool page = false) {
    // The memory stream takes its own reference to `body`, so the g_bytes_unref at the end only
    // drops the reference this function adopted.
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream,
                                                                       static_cast<gint64>(g_bytes_get_size(body)));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason_for(status));
    webkit_uri_scheme_response_set_content_type(response, type);
    // Every response carries nosniff; asset pages get the content-security policy, and all other
    // responses (command answers, dialog answers, error texts) get no-store so none of them is
    // cached.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", type);
    soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
    if (page) soup_message_headers_replace(headers, "Content-Security-Policy", content_security_policy);
    else soup_message_headers_replace(headers, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(response, headers);  // adopts `headers`
    webkit_uri_scheme_request_finish_with_response(request, response);
    // The local references to the response and the stream are dropped only after the request has
    // been finished with them.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(body);
}

// The string's bytes are copied into a new GBytes, so `body` may be a temporary.
void respond(WebKitURISchemeRequest* request, int status, const char* type, const std::string& body) {
    respond_bytes(request, status, type, g_bytes_new(body.data(), body.size()));
}

void respond_text(WebKitURISchemeRequest* request, int status, const std::string& text) {
    respond(request, status, "text/plain; charset=utf-8", text);
}

// Json and Null answer 200 as application/json (Null as the literal text null), Bytes answer 200
// as octet-stream, and Error answers 422 with its text as plain text.
void respond_answer(WebKitURISchemeRequest* request, const lib::Answer& answer) {
    using Form = lib::Answer::Form;
    switch (answer.form) {
        case Form::Json: respond(request, 200, "application/json", answer.body); break;
        case Form::Bytes: respond(request, 200, "application/octet-stream", answer.body); break;
        case Form::Null: respond(request, 200, "application/json", "null"); break;
        case Form::Error: respond_text(request, 422, answer.body); break;
    }
}

// Reads the whole request body, then calls `done` with it (empty when there is none).
void read_body(WebKitURISchemeRequest* request, std::function<void(std::string)> done) {
    GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
    // Without a body, `done` runs synchronously, before read_body returns.
    if (!body) {
        done({});
        return;
    }
    GOutputStream* sink = g_memory_output_stream_new_resizable();
    // The C callback can carry only a gpointer, so the callable is moved to the heap and handed
    // over as user data.
    auto* held = new std::function<void(std::string)>(std::move(done));
    g_output_stream_splice_async(
        sink, body, GOutputStreamSpliceFlags(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE | G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
        G_PRIORITY_DEFAULT, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            // Taking the pointer back into a unique_ptr frees the callable on both the error path
            // and the success path.
            std::unique_ptr<std::function<void(std::string)>> done(
                static_cast<std::function<void(std::string)>*>(data));
            auto* sink = G_MEMORY_OUTPUT_STREAM(source);
            GError* error = nullptr;
            g_output_stream_splice_finish(G_OUTPUT_STREAM(sink), result, &error);
            std::string text;
            // A failed read is not reported: `done` gets an empty string, which handle_command
            // turns into "{}".
            if (error) {
                g_error_free(error);
            } else {
                // Stealing the bytes requires a closed stream, which the CLOSE_TARGET splice flag
                // has already ensured.
                GBytes* bytes = g_memory_output_stream_steal_as_bytes(sink);
                gsize size = 0;
                const char* data_ptr = static_cast<const char*>(g_bytes_get_data(bytes, &size));
                // An empty body can yield a null data pointer, so the empty literal keeps assign
                // well defined.
                text.assign(data_ptr ? data_ptr : "", size);
                g_bytes_unref(bytes);
            }
            g_object_unref(sink);
            (*done)(std::move(text));
        },
        held);
    g_object_unref(body);
}

// Keeps the request alive until it is finished, once.
struct OpenRequest {
    WebKitURISchemeRequest* request;
    // The extra reference is taken here and dropped exactly once in the destructor; copying is
    // deleted so no second unref can happen. Handlers share it through a shared_ptr, so it lives
    // as long as the last callback holding it.
    explicit OpenRequest(WebKitURISchemeRequest* r) : request(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(r))) {}
    ~OpenRequest() { g_object_unref(request); }
    OpenRequest(const OpenRequest&) = delete;
    OpenRequest& operator=(const OpenRequest&) = delete;
};

// A command's request, kept alive until its job answers. WebKit holds every request it has handed
// out until the request is finished or stopped (the page aborted its fetch or went away); ours is
// a toggle reference, which hears when it becomes the last one: before the answer, that means
// the request was stopped, and the job is cancelled.
class CommandRequest {
public:
    explicit CommandRequest(WebKitURISchemeRequest* r) : request(r), cancel(std::make_shared<rebuild::Cancel>()) {
        // on_toggle is told when this reference becomes the only one left, and again when others
        // are taken.
        g_object_add_toggle_ref(G_OBJECT(r), on_toggle, this);
    }
    ~CommandRequest() { g_object_remove_toggle_ref(G_OBJECT(request), on_toggle, this); }
    CommandRequest(const CommandRequest&) = delete;
    CommandRequest& operator=(const CommandRequest&) = delete;

    void answer(const lib::Answer& a) {
        // The flag is set before responding: finishing makes WebKit drop its reference, and the
        // toggle that follows must not cancel a job that has already answered.
        answered_ = true;
        respond_answer(request, a);
    }

    WebKitURISchemeRequest* request;
    std::shared_ptr<rebuild::Cancel> cancel;

private:
    static void on_toggle(gpointer data, GObject*, gboolean last) {
        auto* self = static_cast<CommandRequest*>(data);
        // A toggle with `last` false means another reference was taken again, so it is ignored.
        if (last && !self->answered_) self->cancel->cancel(lib::kClientGoneText);
    }
    bool answered_ = false;
};

void handle_command(AppSchemeRoutes& routes, WebKitURISchemeRequest* request, std::string name) {
    // Unknown names are rejected with 404 before the body is read.
    if (!lib::is_command(name)) {
        respond_text(request, 404, "command " + name + " not found");
        return;
    }
    // The shared request is held by the body callback and by the answer callback given to
    // dispatch, so the request and its toggle reference live until the job's answer callback is
    // gone.
    auto open = std::make_shared<CommandRequest>(request);
    read_body(request, [&routes, open, name = std::move(name)](std::string args) {
        if (args.empty()) args = "{}";
        if (routes.allow_command && !routes.allow_command(name)) return;  // left unanswered (tests)
        // Handing dispatch the same cancel token lets a stopped request cancel the running job.
        lib::dispatch(
            name, args, *routes.shell, [open](lib::Answer answer) { open->answer(answer); }, open->cancel);
        // This runs once dispatch returns, which can be before the job has answered.
        if (routes.command_done) routes.command_done(name);
    });
}

void handle_dialog(AppSchemeRoutes& routes, WebKitURISchemeRequest* request, std::string_view name) {
    auto kind = dialog_kind(name);
    if (!kind) {
        respond_text(request, 404, "dialog " + std::string(name) + " not found");
        return;
    }
    auto open = std::make_shared<OpenRequest>(request);
    read_body(request, [&routes, open, kind = *kind](std::string body) {
        // A body that does not parse as this dialog's request answers 422 with the reader's
        // message.
        auto dialog = read_dialog_request(kind, body);
        if (!dialog) {
            respond_text(open->request, 422, dialog.error());
            return;
        }
        GtkWindow* parent = routes.dialog_parent ? routes.dialog_parent() : nullptr;
        show_dialog(*dialog, parent, [open](lib::Answer answer) { respond_answer(open->request, answer); });
    });
}

void handle_print(AppSchemeRoutes& routes, WebKitURISchemeRequest* request) {
    auto open = std::make_shared<OpenRequest>(request);
    read_body(request, [&routes, open](std::string body) {
        auto paper = read_print_request(body);
        if (!paper) {
            respond_text(open->request, 422, paper.error());
            return;
        }
        GtkWindow* parent = routes.dialog_parent ? routes.dialog_parent() : nullptr;
        // The request's own web view is printed, with the same optional parent as the dialogs.
        print_page(webkit_uri_scheme_request_get_web_view(open->request), *paper, parent, routes.print_to_file,
                   [open](lib::Answer answer) { respond_answer(open->request, answer); });
    });
}

void handle_asset(WebKitURISchemeRequest* request, const char* path) {
    // A missing path is looked up as "/".
    auto asset = find_asset(path ? path : "/");
    if (!asset) {
        respond_text(request, 404, "not found");
        return;
    }
    // `page` true selects the content-security policy instead of no-store; the asset's bytes
    // reference is adopted and released by respond_bytes.
    respond_bytes(request, 200, asset->content_type.c_str(), asset->bytes, true);
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
    auto& routes = *static_cast<AppSchemeRoutes*>(data);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const std::string_view prefix = "plovex://app/";
    if (!uri || std::strncmp(uri, prefix.data(), prefix.size()) != 0) {
        respond_text(request, 404, "not found");
        return;
    }
    const char* method_c = webkit_uri_scheme_request_get_http_method(request);
    // A request without a method is treated as GET.
    const std::string_view method = method_c ? method_c : "GET";
    const std::string_view path = webkit_uri_scheme_request_get_path(request);
    const bool command = path.starts_with("/ipc/");
    const bool dialog = path.starts_with("/dialog/");
    if (command || dialog) {
        // The method is checked before the page, so a non-POST call answers 405 even from a page
        // that may not call.
        if (method != "POST") {
            respond_text(request, 405, command ? "commands are called with POST" : "dialogs are opened with POST");
            return;
        }
        // Without a may_call hook, every page is refused.
        if (!routes.may_call || !routes.may_call(webkit_uri_scheme_request_get_web_view(request))) {
            respond_text(request, 403, "this page may not call the service");
            return;
        }
        // The prefix lengths are stripped: "/ipc/save" gives the command "save", and
        // "/dialog/open" gives the dialog "open". The print dialog is matched before the generic
        // dialogs.
        if (command) handle_command(routes, request, std::string(path.substr(5)));
        else if (path == "/dialog/print") handle_print(routes, request);
        else handle_dialog(routes, request, path.substr(8));
        return;
    }
    if (method != "GET" && method != "HEAD") {
        respond_text(request, 405, "method not allowed");
        return;
    }
    // The copy gives find_asset a NUL-terminated path.
    handle_asset(request, std::string(path).c_str());
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, AppSchemeRoutes* routes) {
    // `routes` is passed as user data with no destroy function, so the caller keeps ownership of
    // it.
    webkit_web_context_register_uri_scheme(context, app_scheme, on_request, routes, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme);
}

}  // namespace platform
