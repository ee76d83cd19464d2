// The browser front end: the workbench and its commands over HTTP on 127.0.0.1 only.
//
// GET of any other path serves the embedded workbench. POST /ipc/<command> with
// "Authorization: Bearer <token>" runs a command: 200 with its JSON, raw bytes or null, 422 with its
// error text, 404 for an unknown command, 401 without the right token. POST /dialog/<open|save|ask>
// (same token) answers a native dialog: from PLOVEX_TEST_DIALOGS when a test script preset it, else
// from the desktop when a display can be reached. POST /reach (same token) answers null: the page's
// check that its token is taken. GET /events?token=<token>
// is the event stream (Server-Sent Events). A request whose Host or Origin is not the served
// loopback address gets 403, a body on a path that takes none 413, a repeated Content-Length
// with different values or one that is not a plain number 400.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "platform/serve_connections.h"

namespace platform {

struct ServeOptions {
    unsigned port = 0;  // 0: a free port
    std::vector<std::string> argv;
    ConnectionLimits limits;
    // The largest request body: a call carries at most a whole document or a mesh as base64.
    std::int64_t most_body_bytes = std::int64_t(256) << 20;
};

struct Serving {
    unsigned port = 0;
    std::string token;
};

// Starts serving on the default main context (once per process): answers the port and the run's
// token, or why it cannot listen. The requests are answered while that context's loop runs.
std::expected<Serving, std::string> start_serving(const ServeOptions& options);

// Serves and runs the main loop until the process is ended; answers the exit status on failure
// to start.
int serve(const ServeOptions& options);

}  // namespace platform
