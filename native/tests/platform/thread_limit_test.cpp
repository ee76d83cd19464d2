// The program at its thread limit: started as a user of its own, then held to the threads it has
// (RLIMIT_NPROC of that user lowered to them), it goes on answering. Every part of the rebuild
// corpus, whose Booleans, checks and meshing run on the kernel's parallel workers, is rebuilt; an
// update check, which needs a thread of its own, says that no thread could be started; and the
// program is still running afterwards.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "../updater/test_server.h"
#include "serve_process.h"

namespace {

using serve_test::Reply;
using serve_test::ServeProcess;

// The threads of process `pid`, from /proc.
int threads_of(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
    return 0;
}

// Lowers the thread limit of `pid`, a process of "nobody", to `threads`: from a child that is
// "nobody" too, since a user may lower the limits of its own processes without a privilege.
bool hold_to(pid_t pid, int threads) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        const rlimit at_limit{static_cast<rlim_t>(threads), static_cast<rlim_t>(threads)};
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(::prlimit(pid, RLIMIT_NPROC, &at_limit, nullptr) == 0 ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string quoted_json(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

TEST(ThreadLimit, TheServiceAnswersWhenNoThreadCanBeStarted) {
    // A limit on threads counts every process of the user: only a user of the program's own makes
    // it the program's limit, and only root can start the program as another user.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to start the program as a user of its own";
    updater_test::TestServer updates;
    updates.route("/latest.json", updater_test::Route{204, ""});
    const std::string home =
        (std::filesystem::temp_directory_path() / ("plovex-thread-limit-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(home);
    ::chmod(home.c_str(), 0777);
    ServeProcess service({"",
                          {"HOME=" + home, "XDG_CACHE_HOME=" + home, "XDG_CONFIG_HOME=" + home,
                           "PLOVEX_UPDATE_URL=" + updates.url("/latest.json"), "PLOVEX_UPDATE_SECONDS=10"},
                          true});
    ASSERT_TRUE(service.up());
    // The kernel's early warm-up has ended and the threads it had are gone.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const int threads = threads_of(service.pid());
    ASSERT_GT(threads, 1);
    ASSERT_TRUE(hold_to(service.pid(), threads));

    const auto started = std::chrono::steady_clock::now();
    int rebuilt = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PLOVEX_TEST_DATA) + "/rebuild/corpus")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path());
        const std::string doc((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const Reply reply = service.call("rebuild", "{\"doc\":" + quoted_json(doc) + "}");
        EXPECT_EQ(reply.status, 200) << entry.path().filename() << ": " << reply.body.substr(0, 300);
        ASSERT_TRUE(service.running()) << "ended at " << entry.path().filename();
        ++rebuilt;
    }
    EXPECT_GT(rebuilt, 20);
    for (int round = 0; round < 2; ++round) {
        const Reply checked = service.call("update_check", "{}");
        EXPECT_EQ(checked.status, 422) << round;
        EXPECT_EQ(checked.body,
                  "the update cannot run now: no thread could be started (the program is at its system's thread "
                  "limit)")
            << round;
        const Reply listed = service.call("list_folder", "{\"path\":\"/\"}");
        EXPECT_EQ(listed.status, 200) << round;
    }
    ASSERT_TRUE(service.running());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::minutes(2));
    EXPECT_LE(threads_of(service.pid()), threads);
    // the update server was never reached: no thread for the check's deadline, so no request
    EXPECT_TRUE(updates.requests().empty());
    std::filesystem::remove_all(home);
}

}  // namespace
