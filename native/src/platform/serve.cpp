// Browser front end over libsoup 3 on the GLib main loop.
#include "platform/serve.h"

#include <libsoup/soup.h>
#include <sys/random.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "commands/commands.h"
#include "lib/startup_log.h"
#include "model/json_writer.h"
#include "platform/dialog_presets.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/job_shell.h"
#include "platform/restart.h"
#include "platform/serve_connections.h"
#include "platform/web_assets.h"
#include "updater/updater.h"

namespace platform {

namespace {

// The token a restarted browser front end takes over, so that its open pages stay admitted.
constexpr const char* kTokenVariable = "PLOVEX_SERVE_TOKEN";

// The browser front end has no windows: window requests find none. A restart comes back on the
// same port with the same token, so the open pages reconnect to it.
class BrowserShell : public JobShell {
public:
    explicit BrowserShell(std::vector<std::string> argv) : JobShell(argv), argv_(std::move(argv)) {}
    bool show_window(std::string_view, bool) override { return false; }
    bool close_window(std::string_view) override { return false; }
    bool eval_in_window(std::string_view, const std::string&) override { return false; }
    bool native_dialogs() override { return environment_dialog_presets() || desktop_reachable(); }
    // Only an installed update is worth a restart here: anything else would drop every open
    // page's connections for nothing.
    std::optional<std::string> restart_refusal() override {
        if (updater::update_installed()) return std::nullopt;
        return "restarting needs the desktop program: the browser front end keeps running; stop it and start "
               "`plovex --serve` again";
    }
    void restart() override {
        std::vector<std::string> args;
        for (std::size_t k = 0; k < argv_.size(); ++k) {
            if (argv_[k] == "--port" && k + 1 < argv_.size()) {
                ++k;
                continue;
            }
            args.push_back(argv_[k]);
        }
        args.push_back("--port");
        args.push_back(std::to_string(port));
        restart_in_place(args, {std::string(kTokenVariable) + "=" + token});
    }
    unsigned port = 0;
    std::string token;

private:
    std::vector<std::string> argv_;
};

struct Server {
    SoupServer* soup = nullptr;
    unsigned port = 0;
    std::string token;
    std::string host;    // "127.0.0.1:PORT"
    std::string origin;  // "http://127.0.0.1:PORT"
    goffset most_body_bytes = 0;
    std::unique_ptr<BrowserShell> shell;
};

std::string random_token() {
    unsigned char raw[32];
    std::size_t got = 0;
    while (got < sizeof raw) {
        ssize_t n = getrandom(raw + got, sizeof raw - got, 0);
        if (n > 0) got += static_cast<std::size_t>(n);
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 15]);
    }
    return out;
}

// Compares without stopping at the first difference, so timing tells nothing about the token.
bool same_secret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (std::size_t k = 0; k < a.size(); ++k) diff |= static_cast<unsigned char>(a[k] ^ b[k]);
    return diff == 0;
}

void respond(SoupServerMessage* msg, unsigned status, const char* type, const std::string& body) {
    soup_server_message_set_status(msg, status, nullptr);
    soup_server_message_set_response(msg, type, SOUP_MEMORY_COPY, body.data(), body.size());
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    soup_message_headers_replace(headers, "Cache-Control", "no-store");
    soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
}

void respond_text(SoupServerMessage* msg, unsigned status, const std::string& text) {
    respond(msg, status, "text/plain; charset=utf-8", text);
}

void respond_answer(SoupServerMessage* msg, const lib::Answer& answer) {
    using Form = lib::Answer::Form;
    switch (answer.form) {
        case Form::Json: respond(msg, 200, "application/json", answer.body); break;
        case Form::Bytes: respond(msg, 200, "application/octet-stream", answer.body); break;
        case Form::Null: respond(msg, 200, "application/json", "null"); break;
        case Form::Error: respond_text(msg, 422, answer.body); break;
    }
}

// One Host header naming the served address, no Origin or the served one, and a target that
// names no other host (an absolute-form target sets the request's address itself).
bool loopback_request(const Server& s, SoupServerMessage* msg) {
    SoupMessageHeaders* headers = soup_server_message_get_request_headers(msg);
    const char* host = soup_message_headers_get_list(headers, "Host");
    if (!host || s.host != host) return false;
    const char* origin = soup_message_headers_get_list(headers, "Origin");
    if (origin && s.origin != origin) return false;
    GUri* uri = soup_server_message_get_uri(msg);
    return uri && g_strcmp0(g_uri_get_host(uri), "127.0.0.1") == 0 &&
           static_cast<unsigned>(g_uri_get_port(uri)) == s.port;
}

// The calls that carry a token: commands and dialogs.
const char* call_kind(std::string_view path) {
    if (path.starts_with("/ipc/")) return "commands are called";
    if (path.starts_with("/dialog/")) return "dialogs are opened";
    if (path == "/reach") return "the service is reached";
    return nullptr;
}

// Why a call (command or dialog) is refused by its method or token, or nothing.
std::optional<std::pair<unsigned, std::string>> call_refusal(const Server& s, SoupServerMessage* msg,
                                                             const char* what) {
    if (std::strcmp(soup_server_message_get_method(msg), "POST") != 0)
        return std::pair{405u, std::string(what) + " with POST"};
    const char* auth = soup_message_headers_get_list(soup_server_message_get_request_headers(msg), "Authorization");
    const std::string_view prefix = "Bearer ";
    if (!auth || std::strncmp(auth, prefix.data(), prefix.size()) != 0 || !same_secret(auth + prefix.size(), s.token))
        return std::pair{401u, std::string("missing or wrong token")};
    return std::nullopt;
}

// Whether the event stream's address carries the run's token.
bool events_token_ok(const Server& s, GHashTable* query) {
    const char* token = query ? static_cast<const char*>(g_hash_table_lookup(query, "token")) : nullptr;
    return token && same_secret(token, s.token);
}

// The Content-Length headers agree and each is a plain number; libsoup joins repeated headers
// with ", " and reads only one of them, and reads "-1" as a huge length.
bool plain_length(SoupMessageHeaders* headers) {
    const char* list = soup_message_headers_get_list(headers, "Content-Length");
    if (!list) return true;
    std::optional<std::string_view> first;
    std::string_view rest(list);
    for (;;) {
        const auto comma = rest.find(',');
        std::string_view one = rest.substr(0, comma);
        while (!one.empty() && (one.front() == ' ' || one.front() == '\t')) one.remove_prefix(1);
        while (!one.empty() && (one.back() == ' ' || one.back() == '\t')) one.remove_suffix(1);
        if (one.empty() || one.size() > 18 || one.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        if (first && *first != one) return false;
        first = one;
        if (comma == std::string_view::npos) return true;
        rest.remove_prefix(comma + 1);
    }
}

// Checks the method and the token of a call; answers the refusal itself.
bool authorised_call(const Server& s, SoupServerMessage* msg, const char* what) {
    auto refusal = call_refusal(s, msg, what);
    if (refusal) respond_text(msg, refusal->first, refusal->second);
    return !refusal;
}

// The checks that need only the headers run before any of the body is read: a refused request
// never has its body stored, and no body beyond the cap is read at all.
void check_headers(SoupServerMessage* msg, gpointer data) {
    const Server& s = *static_cast<const Server*>(data);
    if (!loopback_request(s, msg)) return refuse_from_headers(msg, 403, "forbidden");
    SoupMessageHeaders* headers = soup_server_message_get_request_headers(msg);
    if (!plain_length(headers))
        return refuse_from_headers(msg, 400, "the request's Content-Length is repeated or not a plain number");
    GUri* uri = soup_server_message_get_uri(msg);
    const std::string path = g_uri_get_path(uri);
    const char* what = call_kind(path);
    if (what) {
        if (auto refusal = call_refusal(s, msg, what)) return refuse_from_headers(msg, refusal->first, refusal->second);
        mark_authorised(msg);
    } else if (path == "/events") {
        const char* query = g_uri_get_query(uri);
        GHashTable* fields = query ? soup_form_decode(query) : nullptr;
        if (events_token_ok(s, fields)) mark_authorised(msg);
        if (fields) g_hash_table_destroy(fields);
    }
    const SoupEncoding encoding = soup_message_headers_get_encoding(headers);
    const bool chunked = encoding == SOUP_ENCODING_CHUNKED;
    const goffset length = encoding == SOUP_ENCODING_CONTENT_LENGTH ? soup_message_headers_get_content_length(headers)
                                                                    : 0;
    // The workbench's pages and the event stream take no body at all.
    if (!what && (chunked || length > 0))
        return refuse_from_headers(msg, 413, "a request to " + path + " takes no body");
    const goffset most = s.most_body_bytes;
    if (length > most)
        return refuse_from_headers(msg, 413, "the request body is larger than " + std::to_string(most) + " bytes");
    if (!chunked) return;
    // A chunked body is counted as it comes, and refused as soon as it passes the cap.
    struct Counted {
        goffset sum = 0;
        goffset most = 0;
    };
    g_signal_connect_data(
        msg, "got-chunk", G_CALLBACK(+[](SoupServerMessage* m, GBytes* chunk, gpointer data) {
            auto& counted = *static_cast<Counted*>(data);
            counted.sum += static_cast<goffset>(g_bytes_get_size(chunk));
            if (counted.sum > counted.most)
                refuse_from_headers(m, 413,
                                    "the request body is larger than " + std::to_string(counted.most) + " bytes");
        }),
        new Counted{0, most}, +[](gpointer p, GClosure*) { delete static_cast<Counted*>(p); }, GConnectFlags(0));
}

void on_request_started(SoupServer*, SoupServerMessage* msg, gpointer data) {
    g_signal_connect(msg, "got-headers", G_CALLBACK(check_headers), data);
}

std::string request_body(SoupServerMessage* msg) {
    GBytes* body = soup_message_body_flatten(soup_server_message_get_request_body(msg));
    gsize size = 0;
    const char* data = static_cast<const char*>(g_bytes_get_data(body, &size));
    std::string text(data ? data : "", size);
    g_bytes_unref(body);
    return text;
}

// A call whose answer comes later: the message stays paused until then. A client that goes away
// meanwhile is noted, its job is cancelled, and its answer is dropped.
struct PendingCall {
    SoupServerMessage* msg;
    std::shared_ptr<rebuild::Cancel> cancel;
    bool gone = false;
    gulong handler = 0;
};

// Pauses `msg` until the answer comes; a client gone meanwhile gets nothing, and `cancel` (may be
// null) is cancelled as soon as its leaving is seen.
lib::Reply answer_later(SoupServerMessage* msg, std::shared_ptr<rebuild::Cancel> cancel = nullptr) {
    auto pending = std::make_shared<PendingCall>(PendingCall{msg, cancel});
    g_object_ref(msg);
    soup_server_message_pause(msg);
    if (cancel) watch_client(msg, [cancel] { cancel->cancel(lib::kClientGoneText); });
    pending->handler = g_signal_connect_data(msg, "disconnected", G_CALLBACK(+[](SoupServerMessage*, gpointer data) {
                                                 auto* call = static_cast<PendingCall*>(data);
                                                 call->gone = true;
                                                 if (call->cancel) call->cancel->cancel(lib::kClientGoneText);
                                             }),
                                             pending.get(), nullptr, GConnectFlags(0));
    // Keep the record alive as long as the signal can fire: the reply below disconnects it.
    return [pending](lib::Answer answer) {
        SoupServerMessage* m = pending->msg;
        g_signal_handler_disconnect(m, pending->handler);
        if (!pending->gone) {
            respond_answer(m, answer);
            soup_server_message_unpause(m);
        }
        g_object_unref(m);
    };
}

void handle_ipc(Server& s, SoupServerMessage* msg, std::string_view command) {
    if (!authorised_call(s, msg, "commands are called")) return;
    if (!lib::is_command(command)) {
        respond_text(msg, 404, "command " + std::string(command) + " not found");
        return;
    }
    std::string args = request_body(msg);
    if (args.empty()) args = "{}";
    auto cancel = std::make_shared<rebuild::Cancel>();
    lib::dispatch(command, args, *s.shell, answer_later(msg, cancel), cancel);
}

// The native dialogs: answers preset by a test script, else the desktop's own dialogs when a
// display can be reached.
void handle_dialog(Server& s, SoupServerMessage* msg, std::string_view name) {
    if (!authorised_call(s, msg, "dialogs are opened")) return;
    auto kind = dialog_kind(name);
    if (!kind) {
        respond_text(msg, 404, "dialog " + std::string(name) + " not found");
        return;
    }
    auto request = read_dialog_request(*kind, request_body(msg));
    if (!request) {
        respond_text(msg, 422, request.error());
        return;
    }
    if (DialogPresets* presets = environment_dialog_presets()) {
        respond_answer(msg, presets->next(*kind));
        return;
    }
    if (!desktop_reachable()) {
        respond_text(msg, 422, "no desktop to show the dialog on");
        return;
    }
    show_dialog(*request, nullptr, answer_later(msg));
}

struct EventClient {
    SoupServerMessage* msg;
    int sink = 0;
};

void handle_events(Server& s, SoupServerMessage* msg, GHashTable* query) {
    if (!events_token_ok(s, query)) {
        respond_text(msg, 401, "missing or wrong token");
        return;
    }
    soup_server_message_set_status(msg, 200, nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    soup_message_headers_replace(headers, "Content-Type", "text/event-stream");
    soup_message_headers_replace(headers, "Cache-Control", "no-store");
    soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
    SoupMessageBody* out = soup_server_message_get_response_body(msg);
    static const char hello[] = ": connected\n\n";
    soup_message_body_append(out, SOUP_MEMORY_STATIC, hello, sizeof hello - 1);

    auto* client = new EventClient{msg};
    g_object_ref(msg);
    client->sink = add_event_sink([client](const std::string& name, const std::string& payload) {
        std::string chunk = "event: " + name + "\ndata: " + payload + "\n\n";
        soup_message_body_append(soup_server_message_get_response_body(client->msg), SOUP_MEMORY_COPY, chunk.data(),
                                 chunk.size());
        soup_server_message_unpause(client->msg);
    });
    g_signal_connect_data(msg, "disconnected", G_CALLBACK(+[](SoupServerMessage* m, gpointer data) {
                              auto* c = static_cast<EventClient*>(data);
                              remove_event_sink(c->sink);
                              g_signal_handlers_disconnect_by_data(m, c);
                              g_object_unref(c->msg);
                              delete c;
                          }),
                          client, nullptr, GConnectFlags(0));
}

void handle_asset(SoupServerMessage* msg, const char* path) {
    const char* method = soup_server_message_get_method(msg);
    if (std::strcmp(method, "GET") != 0 && std::strcmp(method, "HEAD") != 0) {
        respond_text(msg, 405, "method not allowed");
        return;
    }
    auto asset = find_asset(path);
    if (!asset) {
        respond_text(msg, 404, "not found");
        return;
    }
    soup_server_message_set_status(msg, 200, nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    soup_message_headers_replace(headers, "Content-Type", asset->content_type.c_str());
    soup_message_headers_replace(headers, "Content-Security-Policy", content_security_policy);
    soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
    soup_message_body_append_bytes(soup_server_message_get_response_body(msg), asset->bytes);
    g_bytes_unref(asset->bytes);
}

void on_request(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable* query, gpointer data) {
    Server& s = *static_cast<Server*>(data);
    // One request per connection: the client's next request opens a fresh one, so no idle
    // keep-alive connection is left for libsoup to forget.
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Connection", "close");
    if (!loopback_request(s, msg)) {
        respond_text(msg, 403, "forbidden");
        return;
    }
    const std::string_view p(path);
    if (p.starts_with("/ipc/")) {
        handle_ipc(s, msg, p.substr(5));
        return;
    }
    if (p.starts_with("/dialog/")) {
        handle_dialog(s, msg, p.substr(8));
        return;
    }
    // The page's question whether the service takes its token: 401 if not, else null.
    if (p == "/reach") {
        if (authorised_call(s, msg, "the service is reached")) respond(msg, 200, "application/json", "null");
        return;
    }
    if (p == "/events") {
        handle_events(s, msg, query);
        return;
    }
    handle_asset(msg, path);
}

}  // namespace

std::expected<Serving, std::string> start_serving(const ServeOptions& options) {
    static Server s;
    if (s.soup) return std::unexpected(std::string("already serving"));
    s.shell = std::make_unique<BrowserShell>(options.argv);
    s.most_body_bytes = options.most_body_bytes;
    // A token handed over by the program before a restart is kept (64 hex digits, as made here).
    const char* kept = std::getenv(kTokenVariable);
    const bool usable = kept && std::strlen(kept) == 64 && std::strspn(kept, "0123456789abcdef") == 64;
    s.token = usable ? std::string(kept) : random_token();
    s.soup = soup_server_new("server-header", "Plovex", nullptr);
    g_signal_connect(s.soup, "request-started", G_CALLBACK(on_request_started), &s);
    auto port = accept_connections(s.soup, options.port, options.limits);
    if (!port) return std::unexpected(port.error());
    s.port = *port;
    s.host = "127.0.0.1:" + std::to_string(s.port);
    s.origin = "http://" + s.host;
    s.shell->port = s.port;
    s.shell->token = s.token;
    soup_server_add_handler(s.soup, nullptr, on_request, &s, nullptr);
    return Serving{s.port, s.token};
}

int serve(const ServeOptions& options) {
    lib::mark_start();
    auto serving = start_serving(options);
    if (!serving) {
        std::fprintf(stderr, "plovex: cannot listen on 127.0.0.1:%u: %s\n", options.port, serving.error().c_str());
        return 1;
    }
    std::printf("serving http://127.0.0.1:%u/#token=%s\n", serving->port, serving->token.c_str());
    std::fflush(stdout);

    reap_children_from_before_restart();
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    return 0;
}

}  // namespace platform
