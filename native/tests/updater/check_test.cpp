// update_check against the loopback server: the answer, the log line, the pending update and the
// environment's say over address, key and `auto`.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fixtures.h"
#include "test_server.h"
#include "updater/updater.h"

namespace updater {
namespace {

using updater_test::Route;
using updater_test::TestServer;

// extra is spliced straight after the version string, so it must begin with a comma, as in
// AnswersNotesAndTheDateText.
std::string manifest(const std::string& version, const std::string& extra = "") {
    return R"({"version":")" + version + R"(")" + extra +
           R"(,"platforms":{"linux-x86_64":{"url":"http://127.0.0.1:1/p.tar.gz","signature":"c2ln"}}})";
}

// Every check in these tests runs as version 1.0.5 against the one endpoint on the loopback
// server.
Options options_for(const TestServer& server, const std::string& path) {
    Options o;
    o.current = "1.0.5";
    o.endpoints = {server.url(path)};
    o.folder = "/nonexistent";
    return o;
}

using updater_test::Env;

TEST(Check, NoContentIsUpToDate) {
    TestServer server;
    server.route("/latest.json", Route{204, ""});
    Env env;
    // With PLOVEX_UPDATE_URL unset, the answer's "auto" must be false; see
    // AutoNeedsTheUrlAndExactlyOne.
    env.set("PLOVEX_UPDATE_URL", nullptr);
    Pending pending;
    // stderr is captured because check writes its one-line log there. Tests that don't compare the
    // log still capture it to keep it out of the output.
    testing::internal::CaptureStderr();
    const auto result = check(pending, options_for(server, "/latest.json"));
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(*result, R"({"current":"1.0.5","available":null,"auto":false})");
    EXPECT_EQ(log, "[update] current 1.0.5 - up to date\n");
    // A 204 leaves nothing to install, so take() finds no pending update.
    EXPECT_FALSE(pending.take());
}

TEST(Check, OnlyANewerVersionIsAnUpdate) {
    struct Case {
        const char* version;
        bool update;
    } cases[] = {{"1.0.5", false}, {"1.0.4", false}, {"1.0.10", true}, {"1.1.0", true}};
    for (const auto& c : cases) {
        TestServer server;
        server.route("/m", Route{200, manifest(c.version)});
        Pending pending;
        testing::internal::CaptureStderr();
        const auto result = check(pending, options_for(server, "/m"));
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(result) << result.error();
        const std::string status = c.update ? std::string(c.version) + " available" : "up to date";
        EXPECT_EQ(log, "[update] current 1.0.5 - " + status + "\n") << c.version;
        // Only a newer version is left pending; an equal or older one leaves nothing.
        EXPECT_EQ(pending.take().has_value(), c.update) << c.version;
        if (c.update) {
            EXPECT_EQ(*result, std::string(R"({"current":"1.0.5","available":{"version":")") + c.version +
                                   R"(","notes":null,"date":null},"auto":false})");
        }
    }
}

// The notes come back with their line break, and pub_date is answered in the checker's own format,
// not as the manifest sent it.
TEST(Check, AnswersNotesAndTheDateText) {
    TestServer server;
    server.route("/m",
                 Route{200, manifest("1.0.6", R"(,"notes":"Line one\nLine two","pub_date":"2026-12-20T09:05:07Z")")});
    Pending pending;
    testing::internal::CaptureStderr();
    const auto result = check(pending, options_for(server, "/m"));
    // The log is discarded here; only the answer is compared.
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(*result, R"({"current":"1.0.5","available":{"version":"1.0.6","notes":"Line one\nLine two",)"
                       R"("date":"2026-12-20 9:05:07.0 +00:00:00"},"auto":false})");
}

// The route matches only if all four placeholders are replaced in both their plain {{name}} form
// and their percent-encoded form.
TEST(Check, ReplacesPlaceholdersPlainAndEncoded) {
    TestServer server;
    server.route("/u/linux/x86_64/1.0.5/tar.gz/linux/x86_64/1.0.5/tar.gz", Route{204, ""});
    Pending pending;
    testing::internal::CaptureStderr();
    const auto result = check(pending, options_for(server,
                                                   "/u/{{target}}/{{arch}}/{{current_version}}/{{bundle_type}}/"
                                                   "%7B%7Btarget%7D%7D/%7B%7Barch%7D%7D/"
                                                   "%7B%7Bcurrent_version%7D%7D/%7B%7Bbundle_type%7D%7D"));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(result) << result.error();
    // Exactly one request, with every placeholder replaced, reached the server.
    EXPECT_EQ(server.requests(), std::vector<std::string>{"/u/linux/x86_64/1.0.5/tar.gz/linux/x86_64/1.0.5/tar.gz"});
}

// The first check leaves 1.0.6 pending. Malformed JSON, a 500 and an unrouted path must each fail
// without clearing it.
TEST(Check, FailuresLeaveThePendingUpdate) {
    TestServer server;
    server.route("/good", Route{200, manifest("1.0.6")});
    server.route("/broken", Route{200, "{not json"});
    server.route("/error", Route{500, "boom"});
    Pending pending;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(check(pending, options_for(server, "/good")));
    for (const char* path : {"/broken", "/error", "/missing"}) {
        const auto result = check(pending, options_for(server, path));
        EXPECT_FALSE(result) << path;
    }
    testing::internal::GetCapturedStderr();
    const auto kept = pending.take();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->version, "1.0.6");
}

// No server is involved: plain HTTP to a host other than loopback is refused with an error naming
// "HTTPS only".
TEST(Check, RefusesPlainHttpBeyondLoopback) {
    Options o;
    o.current = "1.0.5";
    o.endpoints = {"http://example.invalid/latest.json"};
    Pending pending;
    const auto result = check(pending, o);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("HTTPS only"), std::string::npos) << result.error();
}

// A URL that doesn't parse makes program_options fail, with an error that begins with the
// variable's name.
TEST(Check, ABadUrlNamesTheVariable) {
    Env env;
    env.set("PLOVEX_UPDATE_URL", "http://[::1");
    const auto options = program_options({"1.0.5", "Plovex/1.0.5"});
    ASSERT_FALSE(options);
    EXPECT_TRUE(options.error().starts_with("PLOVEX_UPDATE_URL: ")) << options.error();
}

// Without PLOVEX_UPDATE_URL, the built-in configuration keeps its own key and ignores
// PLOVEX_UPDATE_PUBKEY. Once the URL is set, both the endpoint and the key come from the
// environment.
TEST(Check, TheKeyVariableCountsOnlyWithTheUrl) {
    Env env;
    env.set("PLOVEX_UPDATE_PUBKEY", "other-key");
    env.set("PLOVEX_UPDATE_URL", nullptr);
    auto configured = program_options({"1.0.5", "Plovex/1.0.5"});
    ASSERT_TRUE(configured);
    EXPECT_NE(configured->public_key, "other-key");
    env.set("PLOVEX_UPDATE_URL", "http://127.0.0.1:9/latest.json");
    auto replaced = program_options({"1.0.5", "Plovex/1.0.5"});
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->public_key, "other-key");
    EXPECT_EQ(replaced->endpoints, std::vector<std::string>{"http://127.0.0.1:9/latest.json"});
}

// "auto" is true only when the URL variable is set and non-empty and PLOVEX_UPDATE_AUTO is exactly
// "1". "true" and "11" count as false.
TEST(Check, AutoNeedsTheUrlAndExactlyOne) {
    struct Case {
        const char* url;  // nullptr: unset
        const char* value;
        bool expected;
    } cases[] = {
        {nullptr, "1", false}, {nullptr, "true", false}, {nullptr, "11", false},
        {"", "1", false},      {"", "true", false},      {"", "11", false},
        {"x", "1", true},      {"x", "true", false},     {"x", "11", false},
    };
    TestServer server;
    server.route("/m", Route{204, ""});
    for (const auto& c : cases) {
        Env env;
        // A non-empty URL is swapped for the test server's own, so the check can reach it. nullptr
        // leaves the variable unset, and "" sets it empty.
        env.set("PLOVEX_UPDATE_URL", c.url && *c.url ? server.url("/m").c_str() : c.url);
        env.set("PLOVEX_UPDATE_AUTO", c.value);
        Pending pending;
        testing::internal::CaptureStderr();
        const auto result = check(pending, options_for(server, "/m"));
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(result->ends_with(c.expected ? "\"auto\":true}" : "\"auto\":false}"), true)
            << (c.url ? c.url : "(unset)") << " " << c.value << ": " << *result;
    }
}

// A later 204 check clears the update the first check left, so install finds none waiting.
TEST(Check, AnEmptyCheckLeavesNothingToInstall) {
    TestServer server;
    server.route("/good", Route{200, manifest("1.0.6")});
    server.route("/none", Route{204, ""});
    Pending pending;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(check(pending, options_for(server, "/good")));
    ASSERT_TRUE(check(pending, options_for(server, "/none")));
    testing::internal::GetCapturedStderr();
    const auto installed = install(pending, options_for(server, "/none"), {});
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error(), "No update waiting - check for updates again");
}

}  // namespace
}  // namespace updater
