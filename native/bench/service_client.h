// The browser front end's service started inside a benchmark program, on a free loopback port
// with its main loop on a thread of its own, and a client that calls its commands as the page
// does: a POST of the arguments as JSON with the run's token, one connection per call (the
// service closes every connection after its answer), the answer read to its last byte.
#pragma once

#include <string>

namespace bench_service {

struct Answer {
    int status = 0;    // the HTTP status; 0 when the call could not be made
    std::string body;  // the answer's bytes, or why the call could not be made
};

// Starts the service on first use (once per process); false with the reason when it cannot.
bool start(std::string& why);

// POST /ipc/<command> with the JSON arguments, the service started first.
Answer call(const std::string& command, const std::string& args_json);

// The rebuild command's arguments as the page sends them: the document and a lane.
std::string rebuild_args(const std::string& doc, const std::string& lane);

}  // namespace bench_service
