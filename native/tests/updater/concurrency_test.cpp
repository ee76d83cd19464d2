// Checks racing installs over the one pending update, as the dispatcher may run them on its
// workers: every check answers the same, every install either installs the release a check left
// or says that none is waiting, and the install folder ends as the complete new tree with nothing
// beside it; and checks asked while one runs, sharing its answer. Run under ThreadSanitizer by
// scripts/tsan-updater.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "test_server.h"
#include "updater/check_flight.h"
#include "updater/install.h"
#include "updater/updater.h"

namespace updater {
namespace {

using namespace updater_test;

TEST(Concurrency, ChecksRaceInstallsOverThePendingUpdate) {
    const std::string root = temp_folder();
    ::chmod(root.c_str(), 0755);
    const std::string folder = root + "/app";
    ::mkdir(folder.c_str(), 0755);
    write_file(folder + "/plovex", "old program", 0755);
    const std::string work = temp_folder();
    const std::string package = work + "/p.tar.gz";
    write_package(package, {{Entry::Folder, "./", "", 0755},
                            {Entry::File, "./plovex", "new program", 0755},
                            {Entry::Folder, "./lib/", "", 0755},
                            {Entry::File, "./lib/data.txt", "new data", 0644}});

    TestServer server;
    server.route("/p.tar.gz", Route{200, read_file(package)});
    const std::string signature = sign(package, key(0), "plovex 1.0.6 linux-x86_64");
    server.route("/latest.json",
                 Route{200, R"({"version":"1.0.6","notes":"n","platforms":{"linux-x86_64":{"url":")" +
                                server.url("/p.tar.gz") + R"(","signature":")" + signature + R"("}}})"});
    Options options;
    options.current = "1.0.5";
    options.endpoints = {server.url("/latest.json")};
    options.public_key = key(0).public_key;
    options.folder = folder;

    Pending pending;
    const std::string answer = R"({"current":"1.0.5","available":{"version":"1.0.6","notes":"n","date":null},)"
                               R"("auto":false})";
    constexpr int kCheckers = 4;
    constexpr int kChecks = 8;
    std::atomic<int> checking{kCheckers};
    std::atomic<int> wrong_checks{0};
    std::atomic<int> installs{0};
    std::atomic<int> wrong_installs{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kCheckers; ++t) {
        threads.emplace_back([&] {
            for (int k = 0; k < kChecks; ++k) {
                const auto checked = check(pending, options);
                if (!checked || *checked != answer) ++wrong_checks;
            }
            --checking;
        });
    }
    const auto install_once = [&] {
        const auto installed = install(pending, options, {});
        if (installed) ++installs;
        else if (installed.error() != "No update waiting - check for updates again") ++wrong_installs;
    };
    threads.emplace_back([&] {
        while (checking.load() > 0) install_once();
    });
    for (auto& t : threads) t.join();
    // the last check's update is still waiting, whoever came last
    ASSERT_TRUE(check(pending, options));
    install_once();

    EXPECT_EQ(wrong_checks.load(), 0);
    EXPECT_EQ(wrong_installs.load(), 0);
    EXPECT_GE(installs.load(), 1);
    const std::map<std::string, std::string> installed = {
        {"/plovex", "file 493 new program"}, {"/lib", "folder 493"}, {"/lib/data.txt", "file 420 new data"}};
    EXPECT_EQ(snapshot(folder), installed);
    EXPECT_EQ(listing(root), std::vector<std::string>{"app"});
    remove_tree(root);
    remove_tree(work);
}

// Eight checks asked together against a server that drips its manifest: one request reaches the
// server, and all eight have its answer in about the time one check alone takes, never two of
// them. A manifest that comes in time is every check's answer; one that does not is every check's
// error at the deadline.
TEST(Concurrency, ChecksAskedTogetherShareOneFlight) {
    using Clock = std::chrono::steady_clock;
    const std::string manifest = R"({"version":"1.0.6","platforms":{"linux-x86_64":)"
                                 R"({"url":"http://127.0.0.1:1/p.tar.gz","signature":"c2ln"}}})";
    const struct {
        const char* name;
        unsigned byte_every_ms;
        std::chrono::seconds deadline;
        std::expected<std::string, std::string> answer;
    } cases[] = {
        {"in time", 20, std::chrono::seconds(30),
         R"({"current":"1.0.5","available":{"version":"1.0.6","notes":null,"date":null},"auto":false})"},
        {"too slow", 1000, std::chrono::seconds(2), std::unexpected(std::string(kTooSlowText))},
    };
    for (const auto& c : cases) {
        TestServer server;
        Route dripped{200, manifest};
        dripped.byte_every_ms = c.byte_every_ms;
        server.route("/latest.json", dripped);
        Options options;
        options.current = "1.0.5";
        options.endpoints = {server.url("/latest.json")};
        options.manifest_limits.deadline = c.deadline;
        Pending pending;
        CheckFlight flight;
        const auto alone_start = Clock::now();
        EXPECT_EQ(flight.join().answer([&] { return check(pending, options); }), c.answer) << c.name;
        const double alone = std::chrono::duration<double>(Clock::now() - alone_start).count();
        constexpr int kChecks = 8;
        std::latch asked(kChecks);
        std::vector<std::expected<std::string, std::string>> answers(kChecks);
        std::vector<double> seconds(kChecks);
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int k = 0; k < kChecks; ++k)
            threads.emplace_back([&, k] {
                auto ticket = flight.join();
                asked.arrive_and_wait();
                answers[k] = ticket.answer([&] { return check(pending, options); });
                seconds[k] = std::chrono::duration<double>(Clock::now() - start).count();
            });
        for (auto& t : threads) t.join();
        for (int k = 0; k < kChecks; ++k) {
            EXPECT_EQ(answers[k], c.answer) << c.name << " check " << k;
            EXPECT_LT(seconds[k], 1.5 * alone) << c.name << " check " << k << ", one alone took " << alone << " s";
        }
        // the lone check before, and one for the eight
        EXPECT_EQ(server.requests().size(), 2u) << c.name;
    }
}

}  // namespace
}  // namespace updater
