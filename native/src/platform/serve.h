// The browser front end: the workbench and its commands over HTTP on 127.0.0.1 only.
//
// GET of any other path serves the embedded workbench. POST /ipc/<command> with
// "Authorization: Bearer <token>" runs a command: 200 with its JSON, raw bytes or null, 422 with its
// error text, 404 for an unknown command, 401 without the right token. POST /dialog/<open|save|ask>
// (same token) answers a native dialog: from PLOVEX_TEST_DIALOGS when a test script preset it, else
// from the desktop when a display can be reached. POST /reach (same token) answers null: the page's
// check that its token is taken. GET /events?token=<token>
// is the event stream (Server-Sent Events). A request whose Host or Origin is not the served
// loopback address gets 403.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ServeOptions {
    unsigned port = 0;  // 0: a free port
    std::vector<std::string> argv;
};

// Runs until the process is ended; answers the exit status on failure to start.
int serve(const ServeOptions& options);

}  // namespace platform
