// A command shell for tests: the program's blocking worker pools, answers collected instead of
// going through a main loop, and window requests recorded.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "platform/job_pools.h"

namespace test {

class TestShell : public lib::Shell {
public:
    // `workers`: the modelling workers; the other kinds get their pools as the program's shell does.
    explicit TestShell(unsigned workers = 2) : pools_(workers) {}

    void run_job(lib::JobKind kind, std::string, std::function<lib::Answer()> job, lib::Reply reply) override;
    bool show_window(std::string_view label, bool focus) override;
    bool close_window(std::string_view label) override;
    bool eval_in_window(std::string_view label, const std::string& script) override;
    std::optional<std::string> cache_dir() override { return cache; }
    void restart() override { ++restarts; }

    // Calls a command and waits for its answer. Fails the test when the command is unknown.
    lib::Answer call(std::string_view name, std::string_view args);

    std::optional<std::string> cache = std::string("/tmp/plovex-test-cache");
    std::vector<std::string> requests;  // "show main focus", "close splash", "eval splash <script>"
    int restarts = 0;

private:
    platform::JobPools pools_;
};

}  // namespace test
