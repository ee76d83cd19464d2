// The program at its thread limit: started as a user of its own, then held to the threads it has
// (RLIMIT_NPROC of that user lowered below them), it goes on answering. Every part of the rebuild
// corpus, whose Booleans, checks and meshing run on the kernel's parallel workers, is rebuilt; an
// update check, which needs a thread of its own, says that no thread could be started; and the
// program is still running afterwards. Held at exactly the threads it has, so that a thread that
// ends leaves room for one to start, it rebuilds, draws views (on the threads it can have),
// checks interference and takes twenty rebuilds at once, each answered. With one thread to spare,
// an update check is answered too.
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
#include <future>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// A user no other process has: one for each run of this test program.
uid_t program_user() {
    static const uid_t user = static_cast<uid_t>(200000 + ::getpid() % 100000);
    return user;
}

// Lowers the thread limit of `pid`, a process of program_user(), to `threads`: from a child that is
// that user too, since a user may lower the limits of its own processes without a privilege.
bool hold_to(pid_t pid, int threads) {
    const uid_t user = program_user();
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        const rlimit at_limit{static_cast<rlim_t>(threads), static_cast<rlim_t>(threads)};
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(2);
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

// The parts of the rebuild corpus, each as its file name and its document.
std::vector<std::pair<std::string, std::string>> corpus() {
    std::vector<std::pair<std::string, std::string>> parts;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PLOVEX_TEST_DATA) + "/rebuild/corpus")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path());
        parts.emplace_back(entry.path().filename().string(),
                           std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
    }
    return parts;
}

// The program as a user of its own, with a loopback update server that has no update; the test's
// temporary home, update server and program go away with it.
class ThreadLimit : public testing::Test {
protected:
    void SetUp() override {
        // A limit on threads counts every process of the user: only a user of the program's own
        // makes it the program's limit, and only root can start the program as another user.
        if (::geteuid() != 0) GTEST_SKIP() << "needs root, to start the program as a user of its own";
        updates_.route("/latest.json", updater_test::Route{204, ""});
        home_ =
            (std::filesystem::temp_directory_path() / ("plovex-thread-limit-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(home_);
        ::chmod(home_.c_str(), 0777);
        service_ = std::make_unique<ServeProcess>(
            serve_test::ServeOptions{"",
                                     {"HOME=" + home_, "XDG_CACHE_HOME=" + home_, "XDG_CONFIG_HOME=" + home_,
                                      "PLOVEX_UPDATE_URL=" + updates_.url("/latest.json"), "PLOVEX_UPDATE_SECONDS=3"},
                                     program_user()});
        ASSERT_TRUE(service_->up());
        // The threads the program keeps: counted once the start-up's passing ones (the kernel's
        // warm-up among them) are gone, when three counts half a second apart agree.
        int last[3] = {-1, -2, -3};
        for (int k = 0; k < 60 && !(last[0] == last[1] && last[1] == last[2]); ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            last[k % 3] = threads_of(service_->pid());
        }
        threads_ = last[0];
        ASSERT_GT(threads_, 1);
        ASSERT_TRUE(last[0] == last[1] && last[1] == last[2]) << "the program's threads never settled";
    }
    void TearDown() override {
        service_.reset();
        if (!home_.empty()) std::filesystem::remove_all(home_);
    }

    updater_test::TestServer updates_;
    std::string home_;
    std::unique_ptr<ServeProcess> service_;
    int threads_ = 0;
};

TEST_F(ThreadLimit, TheServiceAnswersWhenNoThreadCanBeStarted) {
    ServeProcess& service = *service_;
    // below the threads it has: it keeps those, and cannot start one more
    ASSERT_TRUE(hold_to(service.pid(), 1));

    const auto started = std::chrono::steady_clock::now();
    int rebuilt = 0;
    for (const auto& [name, doc] : corpus()) {
        const Reply reply = service.call("rebuild", "{\"doc\":" + quoted_json(doc) + "}");
        EXPECT_EQ(reply.status, 200) << name << ": " << reply.body.substr(0, 300);
        ASSERT_TRUE(service.running()) << "ended at " << name;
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
    EXPECT_LE(threads_of(service.pid()), threads_);
    // the update server was never reached: no thread for the check's deadline, so no request
    EXPECT_TRUE(updates_.requests().empty());
}

// Whether `reply` is a job's answer: its result, or the error of a job that found no thread.
testing::AssertionResult answered(const Reply& reply) {
    if (reply.status == 200 ||
        (reply.status == 422 && reply.body.ends_with("the program is at its system's thread limit")))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << reply.status << ": " << reply.body.substr(0, 300);
}

// An assembly of `count` placements of `doc`, each a millimetre beside the last: every pair overlaps.
std::string overlapping(const std::string& doc, int count) {
    std::string body = "{\"parts\":[{\"doc\":" + quoted_json(doc) + "}],\"insts\":[";
    for (int k = 0; k < count; ++k)
        body += (k ? "," : "") + std::string("{\"part\":0,\"m\":[1,0,0,") + std::to_string(k) + ",0,1,0,0,0,0,1,0]}";
    return body + "]}";
}

// Held at exactly the threads it keeps: a thread of the program that ends (a view's worker, the
// heap's) frees a place that another may take, and the parallel library's workers, the kernel's
// pool and the jobs' own threads then compete for it. Every job is answered, and the program runs on.
TEST_F(ThreadLimit, AtTheThreadsItKeepsEveryJobIsAnswered) {
    ServeProcess& service = *service_;
    ASSERT_TRUE(hold_to(service.pid(), threads_));
    const auto parts = corpus();
    ASSERT_GT(parts.size(), 20u);
    const std::string views = R"([{"dir":[0,-1,0],"x":[1,0,0]},{"dir":[1,1,1],"x":[1,-1,0]},)"
                              R"({"dir":[1,0,0],"x":[0,1,0]},{"dir":[0,0,1],"x":[1,0,0]}])";
    // parts that are drawn too, and checked for interference with copies of themselves: quick ones,
    // of one body and of several
    const std::set<std::string> drawn = {"extrude_plate_with_hole.json", "holes_simple_cb_cs.json",
                                         "fillet_by_body.json", "mirror_bodies.json"};
    int checked = 0;
    for (const auto& [name, doc] : parts) {
        EXPECT_EQ(service.call("rebuild", "{\"doc\":" + quoted_json(doc) + "}").status, 200) << name;
        if (drawn.contains(name)) {
            // drawn on the threads to be had, the job's own at least
            const Reply drawing = service.call("project_views",
                                               "{\"doc\":" + quoted_json(doc) + ",\"views\":" + views + "}");
            EXPECT_EQ(drawing.status, 200) << name << ": " << drawing.body.substr(0, 300);
            EXPECT_TRUE(answered(service.call(
                "assembly_request", "{\"kind\":\"interference\",\"body\":" + quoted_json(overlapping(doc, 3)) + "}")))
                << name;
            ++checked;
        }
        ASSERT_TRUE(service.running()) << "ended at " << name;
    }
    std::vector<std::future<Reply>> at_once;
    for (std::size_t k = 0; k < 20; ++k)
        at_once.push_back(std::async(std::launch::async, [&service, &doc = parts[k].second] {
            return service.call("rebuild", "{\"doc\":" + quoted_json(doc) + "}");
        }));
    for (std::size_t k = 0; k < at_once.size(); ++k) EXPECT_TRUE(answered(at_once[k].get())) << parts[k].first;
    EXPECT_EQ(checked, static_cast<int>(drawn.size()));
    ASSERT_TRUE(service.running());
    EXPECT_EQ(service.call("list_folder", "{\"path\":\"/\"}").status, 200);
}

// One thread to spare, which the check's deadline takes: the system's proxy settings, read at the
// check, would need another for their worker, and the program would end. It was started with the
// program, so the check has its answer (whatever GLib makes of the threads it lacks) and the
// program runs on.
TEST_F(ThreadLimit, AnUpdateCheckWithOneThreadToSpareIsAnswered) {
    ServeProcess& service = *service_;
    ASSERT_TRUE(hold_to(service.pid(), threads_ + 1));
    for (int round = 0; round < 2; ++round) {
        const Reply checked = service.call("update_check", "{}");
        EXPECT_NE(checked.status, 0) << round << ": no answer";
        ASSERT_TRUE(service.running()) << "ended at check " << round;
    }
    EXPECT_EQ(service.call("list_folder", "{\"path\":\"/\"}").status, 200);
}

}  // namespace
