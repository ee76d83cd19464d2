// update_install as the front ends call it: a client that goes away while the package drips in
// stops the install at once, and nothing of it is left beside the install folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "../lib/test_shell.h"
#include "commands/commands.h"
#include "fixtures.h"
#include "rebuild/stop.h"
#include "test_server.h"
#include "updater/install.h"
#include "updater/updater.h"

namespace {

using namespace updater_test;
using Clock = std::chrono::steady_clock;

constexpr auto kOuterWait = std::chrono::minutes(3);  // only a hang waits this long

// The work folders of installs beside the install folder.
std::vector<std::string> work_folders() {
    const std::string& folder = updater::install_folder();
    const std::string parent = folder.substr(0, folder.rfind('/'));
    const std::string prefix = "." + folder.substr(folder.rfind('/') + 1) + ".update-";
    std::vector<std::string> found;
    for (const auto& name : listing(parent))
        if (name.starts_with(prefix)) found.push_back(name);
    return found;
}

TEST(InstallJob, StopsWhenItsClientGoesAndLeavesNothingBeside) {
    const std::string work = temp_folder();
    write_file(work + "/p.tar.gz", std::string(4000, 'p'));
    TestServer server;
    Route dripped{200, read_file(work + "/p.tar.gz"), false};
    dripped.byte_every_ms = 100;
    server.route("/p.tar.gz", dripped);
    server.route("/latest.json",
                 Route{200, R"({"version":"99.0.0","platforms":{"linux-x86_64":{"url":")" + server.url("/p.tar.gz") +
                                R"(","signature":")" + sign(work + "/p.tar.gz", key(0), "plovex 99.0.0 linux-x86_64") +
                                R"("}}})"});
    Env env;
    env.set("PLOVEX_UPDATE_URL", server.url("/latest.json").c_str());
    env.set("PLOVEX_UPDATE_PUBKEY", key(0).public_key.c_str());
    env.set(updater::kUpdateSecondsVariable, nullptr);  // the download's own minute and more
    test::TestShell shell(1);
    testing::internal::CaptureStderr();
    const lib::Answer checked = shell.call("update_check", "{}");
    ASSERT_EQ(checked.form, lib::Answer::Form::Json) << checked.body;

    auto cancel = std::make_shared<rebuild::Cancel>();
    auto promise = std::make_shared<std::promise<lib::Answer>>();
    auto answer = promise->get_future();
    ASSERT_TRUE(lib::dispatch(
        "update_install", "{}", shell, [promise](lib::Answer a) { promise->set_value(std::move(a)); }, cancel));
    // Under way: the work folder holds the part downloaded so far.
    for (int k = 0; k < 100 && work_folders().empty(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(work_folders().size(), 1u);
    const auto gone = Clock::now();
    cancel->cancel(lib::kClientGoneText);
    ASSERT_EQ(answer.wait_for(kOuterWait), std::future_status::ready);
    const double took = std::chrono::duration<double>(Clock::now() - gone).count();
    testing::internal::GetCapturedStderr();
    std::printf("[ timing   ] the install ended %.2f s after its client went\n", took);
    const lib::Answer installed = answer.get();
    EXPECT_EQ(installed.form, lib::Answer::Form::Error);
    EXPECT_EQ(installed.body, updater::kStoppedText);
    EXPECT_LT(took, 1.5);
    EXPECT_TRUE(work_folders().empty());
    EXPECT_FALSE(updater::update_installed());
    updater::remove_tree(work);
}

}  // namespace
