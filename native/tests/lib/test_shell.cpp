/*
 * Stands in for the program's shell in tests: jobs go to real worker pools and hand their answer
 * straight to the reply, window requests are recorded as text and report success, and call turns
 * the asynchronous dispatch into a blocking answer by waiting on a promise the reply fulfils.
 */
#include "test_shell.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>

namespace test {

void TestShell::run_job(lib::JobKind kind, std::string, std::function<lib::Answer()> job, lib::Reply reply) {
    pools_.submit(kind, [job = std::move(job), reply = std::move(reply)] { reply(job()); });
}

bool TestShell::show_window(std::string_view label, bool focus) {
    requests.push_back("show " + std::string(label) + (focus ? " focus" : ""));
    return true;
}

bool TestShell::close_window(std::string_view label) {
    requests.push_back("close " + std::string(label));
    return true;
}

bool TestShell::eval_in_window(std::string_view label, const std::string& script) {
    requests.push_back("eval " + std::string(label) + " " + script);
    return true;
}

lib::Answer TestShell::call(std::string_view name, std::string_view args) {
    auto promise = std::make_shared<std::promise<lib::Answer>>();
    auto future = promise->get_future();
    bool handled = lib::dispatch(name, args, *this, [promise](lib::Answer a) { promise->set_value(std::move(a)); });
    EXPECT_TRUE(handled) << name;
    // Returning here keeps an unknown command from waiting forever on a promise that no reply will
    // fulfil.
    if (!handled) return lib::Answer::error("not handled");
    return future.get();
}

}  // namespace test
