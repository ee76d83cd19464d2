// Accepting, tracking and closing the browser front end's connections.
#include "platform/serve_connections.h"

#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <list>

namespace platform {

namespace {

enum class Phase {
    Headers,   // accepted; the request headers are not complete yet
    Body,      // the headers were read; the body is coming
    Handling,  // the request is with its handler (a job, a dialog, the event stream)
    Written,   // the response is written; libsoup should close the connection now
    Refused,   // answered from its headers; the body is drained until the deadline
};

struct Connection {
    GSocketConnection* stream;  // our reference
    GSocketAddress* remote;     // identifies the connection's messages
    Phase phase = Phase::Headers;
    gint64 since = 0;       // start of the phase, or of the last progress in a body
    gint64 body_since = 0;  // end of the request headers: the body's whole deadline counts from here
    bool authorised = false;
    GIOStream* stolen = nullptr;
    GSource* drain = nullptr;
    std::function<void()> gone = {};  // told when the client leaves while its request is handled
};

struct Guard {
    SoupServer* soup = nullptr;
    GSocketService* service = nullptr;
    ConnectionLimits limits;
    std::size_t most = 0;
    std::list<Connection> open;
};

Guard guard;

gint64 now_seconds() { return g_get_monotonic_time() / G_USEC_PER_SEC; }

GSocket* socket_of(const Connection& c) { return g_socket_connection_get_socket(c.stream); }

// How many connections may be open at once: half of the descriptors left after the program's own.
std::size_t most_connections() {
    struct rlimit limit;
    rlim_t soft = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) soft = limit.rlim_cur;
    const rlim_t spare = soft > 64 ? (soft - 64) / 2 : 4;
    return static_cast<std::size_t>(std::clamp<rlim_t>(spare, 4, 512));
}

void close_connection(Connection& c) {
    if (c.drain) {
        g_source_destroy(c.drain);
        g_source_unref(c.drain);
        c.drain = nullptr;
    }
    // Closing the socket underneath libsoup ends its reads and writes with an error, after which
    // it drops its side of the connection.
    g_socket_close(socket_of(c), nullptr);
    if (c.stolen) {
        g_io_stream_close(c.stolen, nullptr, nullptr);
        g_object_unref(c.stolen);
        c.stolen = nullptr;
    }
}

void forget(std::list<Connection>::iterator it) {
    close_connection(*it);
    g_object_unref(it->remote);
    g_object_unref(it->stream);
    guard.open.erase(it);
}

// Whether the client has closed its side: nothing left to read and the end of the stream seen.
bool peer_closed(const Connection& c) {
    char byte;
    const ssize_t n = ::recv(g_socket_get_fd(socket_of(c)), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0;
}

bool expired(const Connection& c, gint64 now) {
    if (g_socket_is_closed(socket_of(c))) return true;
    switch (c.phase) {
        case Phase::Headers: return now - c.since >= guard.limits.header_seconds || peer_closed(c);
        case Phase::Body:
            return now - c.since >= guard.limits.stall_seconds || now - c.body_since >= guard.limits.body_seconds;
        case Phase::Handling: return false;  // see client_left
        case Phase::Written: return now - c.since >= 2 || peer_closed(c);
        case Phase::Refused: return now - c.since >= 3;
    }
    return true;
}

// A client that closed its side while its request is handled is told once; the connection stays
// until the answer has been written (and fails to arrive), as for any request.
void client_left(Connection& c) {
    if (c.phase != Phase::Handling || !c.gone || !peer_closed(c)) return;
    auto gone = std::move(c.gone);
    c.gone = nullptr;
    gone();
}

gboolean sweep(gpointer) {
    const gint64 now = now_seconds();
    for (auto it = guard.open.begin(); it != guard.open.end();) {
        auto next = std::next(it);
        client_left(*it);
        if (expired(*it, now)) forget(it);
        it = next;
    }
    return G_SOURCE_CONTINUE;
}

Connection* find(SoupServerMessage* msg) {
    GSocketAddress* remote = soup_server_message_get_remote_address(msg);
    for (Connection& c : guard.open)
        if (c.remote == remote) return &c;
    return nullptr;
}

void enter(SoupServerMessage* msg, Phase phase) {
    if (Connection* c = find(msg); c && c->phase != Phase::Refused) {
        c->phase = phase;
        c->since = now_seconds();
        if (phase != Phase::Handling) c->gone = nullptr;
    }
}

// The body's deadlines: the stall restarts with every piece that arrives, the whole one does not.
void body_started(SoupServerMessage* msg, gpointer) {
    enter(msg, Phase::Body);
    if (Connection* c = find(msg)) c->body_since = c->since;
}

void body_progressed(SoupServerMessage* msg, GBytes*, gpointer) {
    if (Connection* c = find(msg); c && c->phase == Phase::Body) c->since = now_seconds();
}

void on_request_started(SoupServer*, SoupServerMessage* msg, gpointer) {
    enter(msg, Phase::Headers);
    g_signal_connect(msg, "got-headers", G_CALLBACK(body_started), nullptr);
    g_signal_connect(msg, "got-chunk", G_CALLBACK(body_progressed), nullptr);
}

void on_request_read(SoupServer*, SoupServerMessage* msg, gpointer) { enter(msg, Phase::Handling); }
void on_request_done(SoupServer*, SoupServerMessage* msg, gpointer) { enter(msg, Phase::Written); }

// Makes room for a new connection: the oldest one that is done (answered or refused) goes, else
// the oldest one that has not shown the token, whatever it is doing. A connection that showed the
// token is never dropped for a newcomer, so strangers cannot crowd out the page's own calls; the
// list is in the order of accepting, so the first match is the oldest.
bool make_room() {
    if (guard.open.size() < guard.most) return true;
    auto first = [](auto pick) { return std::find_if(guard.open.begin(), guard.open.end(), pick); };
    auto it = first([](const Connection& c) { return c.phase == Phase::Written || c.phase == Phase::Refused; });
    if (it == guard.open.end()) it = first([](const Connection& c) { return !c.authorised; });
    if (it == guard.open.end()) return false;
    forget(it);
    return true;
}

gboolean on_incoming(GSocketService*, GSocketConnection* stream, GObject*, gpointer) {
    if (!make_room()) {
        g_io_stream_close(G_IO_STREAM(stream), nullptr, nullptr);
        return TRUE;
    }
    GSocketAddress* local = g_socket_connection_get_local_address(stream, nullptr);
    GSocketAddress* remote = g_socket_connection_get_remote_address(stream, nullptr);
    if (!local || !remote) {
        if (local) g_object_unref(local);
        if (remote) g_object_unref(remote);
        g_io_stream_close(G_IO_STREAM(stream), nullptr, nullptr);
        return TRUE;
    }
    guard.open.push_back(Connection{G_SOCKET_CONNECTION(g_object_ref(stream)), remote, Phase::Headers, now_seconds()});
    GError* error = nullptr;
    if (!soup_server_accept_iostream(guard.soup, G_IO_STREAM(stream), local, remote, &error)) {
        g_error_free(error);
        forget(std::prev(guard.open.end()));
    }
    g_object_unref(local);
    return TRUE;
}

gboolean drain_input(GSocket* socket, GIOCondition, gpointer data) {
    auto* c = static_cast<Connection*>(data);
    char buf[65536];
    const gssize n = g_socket_receive(socket, buf, sizeof buf, nullptr, nullptr);
    if (n > 0) return G_SOURCE_CONTINUE;
    g_source_unref(c->drain);
    c->drain = nullptr;
    c->since = 0;  // the client is done: the next sweep closes the connection
    return G_SOURCE_REMOVE;
}

}  // namespace

std::expected<unsigned, std::string> accept_connections(SoupServer* soup, unsigned port,
                                                        const ConnectionLimits& limits) {
    guard.soup = soup;
    guard.limits = limits;
    guard.most = limits.most_connections ? limits.most_connections : most_connections();
    guard.service = g_socket_service_new();
    g_socket_listener_set_backlog(G_SOCKET_LISTENER(guard.service), limits.listen_backlog);
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(loopback, static_cast<guint16>(port));
    g_object_unref(loopback);
    GSocketAddress* effective = nullptr;
    GError* error = nullptr;
    const bool listening = g_socket_listener_add_address(G_SOCKET_LISTENER(guard.service), address,
                                                         G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr,
                                                         &effective, &error);
    g_object_unref(address);
    if (!listening) {
        std::string why = error->message;
        g_error_free(error);
        return std::unexpected(why);
    }
    const unsigned bound = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(effective));
    g_object_unref(effective);
    g_signal_connect(guard.service, "incoming", G_CALLBACK(on_incoming), nullptr);
    g_signal_connect(soup, "request-started", G_CALLBACK(on_request_started), nullptr);
    g_signal_connect(soup, "request-read", G_CALLBACK(on_request_read), nullptr);
    g_signal_connect(soup, "request-finished", G_CALLBACK(on_request_done), nullptr);
    g_signal_connect(soup, "request-aborted", G_CALLBACK(on_request_done), nullptr);
    g_timeout_add(500, sweep, nullptr);
    g_socket_service_start(guard.service);
    return bound;
}

void mark_authorised(SoupServerMessage* msg) {
    if (Connection* c = find(msg)) c->authorised = true;
}

void watch_client(SoupServerMessage* msg, std::function<void()> gone) {
    if (Connection* c = find(msg); c && c->phase == Phase::Handling) c->gone = std::move(gone);
}

void refuse_from_headers(SoupServerMessage* msg, unsigned status, const std::string& text) {
    Connection* c = find(msg);
    if (!c || c->phase == Phase::Refused) return;
    c->phase = Phase::Refused;
    c->since = now_seconds();
    c->stolen = soup_server_message_steal_connection(msg);
    std::string response = "HTTP/1.1 " + std::to_string(status) + " " + soup_status_get_phrase(status) +
                           "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                           std::to_string(text.size()) +
                           "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
                           "Connection: close\r\n\r\n" +
                           text;
    GSocket* socket = socket_of(*c);
    // A fresh connection's send buffer takes a short answer whole; whatever does not fit is dropped.
    g_socket_set_blocking(socket, FALSE);
    g_socket_send(socket, response.data(), response.size(), nullptr, nullptr);
    g_socket_shutdown(socket, FALSE, TRUE, nullptr);
    c->drain = g_socket_create_source(socket, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), nullptr);
    g_source_set_callback(c->drain, G_SOURCE_FUNC(drain_input), c, nullptr);
    g_source_attach(c->drain, nullptr);
}

}  // namespace platform
