// Checks racing installs over the one pending update, as the dispatcher may run them on its
// workers: every check answers the same, every install either installs the release a check left
// or says that none is waiting, and the install folder ends as the complete new tree with nothing
// beside it. Run under ThreadSanitizer by scripts/tsan-updater.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "test_server.h"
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

}  // namespace
}  // namespace updater
