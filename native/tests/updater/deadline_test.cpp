// The whole-transfer deadline of the update check and download: how long a body may take from its
// announced length, and a server sending a byte a second cut off with the message at the deadline
// though it never stalls long enough for the stall timeout.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "test_server.h"
#include "updater/http.h"

namespace updater {
namespace {

using namespace std::chrono_literals;
using updater_test::Route;
using updater_test::TestServer;

TEST(TransferDeadline, GrowsWithTheAnnouncedLengthAtTheFloorRateUpToTheCeiling) {
    HttpLimits paced;
    paced.deadline = 60s;
    paced.floor_rate = 64 * 1024;
    paced.ceiling = 7200s;
    HttpLimits fixed;
    fixed.deadline = 60s;
    const struct {
        const HttpLimits& limits;
        std::optional<std::uint64_t> length;
        std::chrono::seconds expected;
    } cases[] = {
        {fixed, std::nullopt, 60s},
        {fixed, std::uint64_t(1) << 30, 60s},
        {paced, 1000, 60s},                      // a small package still gets the least
        {paced, 64 * 1024 * 600, 601s},          // 600 s at the floor rate
        {paced, std::uint64_t(1) << 30, 7200s},  // 1 GiB would take 4.6 h: the ceiling
        {paced, std::nullopt, 7200s},            // no length announced: the ceiling
    };
    for (const auto& c : cases)
        EXPECT_EQ(transfer_deadline(c.limits, c.length), c.expected) << (c.length ? *c.length : 0);
}

TEST(TransferDeadline, ASlowServerIsTooSlowForTheManifestAndTheDownload) {
    TestServer server;
    Route slow{200, std::string(100, 'x')};
    slow.byte_every_ms = 1000;
    server.route("/slow", slow);
    Route unannounced = slow;
    unannounced.send_length = false;
    server.route("/unannounced", unannounced);

    HttpLimits limits;
    limits.stall_seconds = 30;
    limits.most_bytes = 1 << 20;
    limits.deadline = 2s;
    const auto text = fetch_text(server.url("/slow"), limits);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error(), kTooSlowText);

    const std::string file = (std::filesystem::temp_directory_path() / "plovex-slow-download").string();
    limits.floor_rate = 64 * 1024;
    limits.deadline = 1s;
    limits.ceiling = 3s;
    for (const char* path : {"/slow", "/unannounced"}) {
        const auto got = download(server.url(path), file, limits, {});
        ASSERT_FALSE(got) << path;
        EXPECT_EQ(got.error(), kTooSlowText) << path;
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace updater
