// The browser front end's connections, accepted here rather than by libsoup so that they stay
// bounded: every connection is tracked from its accept to its close, a connection that does not
// send its request headers in time, stalls in its body or takes longer than the body's whole
// deadline is closed, one whose response is written is closed even if libsoup keeps it (libsoup
// 3.2 leaves connections that the client closed in CLOSE-WAIT). Past a count derived from the
// descriptor limit a new connection takes the place of a finished one or else of the oldest one
// that has not shown the token, so a crowd of slow strangers never keeps an authorised call out.
// A request can also be refused from its headers alone: the refusal is written at once and the
// body is drained and dropped, never stored.
#pragma once

#include <libsoup/soup.h>

#include <cstddef>
#include <expected>
#include <functional>
#include <string>

namespace platform {

struct ConnectionLimits {
    int header_seconds = 10;  // from accept to the end of the request headers
    int stall_seconds = 10;   // the longest pause inside a request body
    int body_seconds = 60;    // from the end of the headers to the end of the body, however steady
    int listen_backlog = 128;
    std::size_t most_connections = 0;  // 0: half of the descriptors left after the program's own
};

// Starts accepting on 127.0.0.1:`port` (0: a free port) and hands each connection to `soup`.
// Answers the port listened on, or the reason it cannot listen. Lives until the process ends.
std::expected<unsigned, std::string> accept_connections(SoupServer* soup, unsigned port,
                                                        const ConnectionLimits& limits = {});

// Calls `gone` once, on the main loop, if the client closes its connection while `msg` is with its
// handler (a job still running for a client that left). Forgotten once the response is written.
void watch_client(SoupServerMessage* msg, std::function<void()> gone);

// Answers `status` with `text` from the headers alone and closes the connection: the body that
// follows is read and dropped (for at most a few seconds), never kept. Call from "got-headers".
void refuse_from_headers(SoupServerMessage* msg, unsigned status, const std::string& text);

// Notes that `msg` carries the run's token: its connection is no longer the first to make room.
void mark_authorised(SoupServerMessage* msg);

}  // namespace platform
