// The real program's browser front end (`plovex --serve --port 0`) as a child of a test, without a
// display, and calls to it over loopback.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace serve_test {

struct Reply {
    int status = 0;
    std::string body;
};

struct ServeOptions {
    std::string presets;                 // PLOVEX_TEST_DIALOGS, none when empty
    std::vector<std::string> extra_env;  // "NAME=value", added to the test's environment
    // When not 0 and the test runs as root: the user (and group) the program runs as. A user of
    // its own makes a limit on that user's threads count the program's threads alone.
    uid_t user = 0;
};

class ServeProcess {
public:
    explicit ServeProcess(const ServeOptions& options = {});
    ~ServeProcess();
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;

    bool up() const { return port_ > 0; }
    pid_t pid() const { return pid_; }
    const std::string& token() const { return token_; }
    // Whether the program is still running (it has not ended or been killed).
    bool running() const;

    // POST `path` with `body`; `authorization` is the whole header value, none when empty. No
    // answer within a minute is status 0.
    Reply post(const std::string& path, const std::string& body, const std::string& authorization) const;
    // A command called with the run's token.
    Reply call(const std::string& command, const std::string& args) const;

private:
    pid_t pid_ = 0;
    int port_ = 0;
    std::string token_;
};

}  // namespace serve_test
