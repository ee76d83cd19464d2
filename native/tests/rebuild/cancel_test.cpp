// Rebuilds that stop early: cancelled from another thread while the kernel works, over their
// wall-clock limit (the reply then holds the features done so far), and replaced by a newer
// rebuild on the same lane through the real dispatcher. The document is a plate with a boss
// patterned 20 x 25 times, which takes minutes to build in full.
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "blob_reader.h"
#include "bridge/stop.h"
#include "commands/commands.h"
#include "lib/jobs.h"
#include "lib/parse.h"
#include "lib/rebuild_lanes.h"
#include "lib/rebuild_reply.h"
#include "model/json_writer.h"
#include "rebuild/stop.h"
#include "test_docs.h"

namespace {

using namespace rt;

const std::string& kLongPattern = long_pattern_doc();

// Runs every job on a thread of its own, as the service's pool would with room for all.
class ThreadShell : public lib::Shell {
public:
    ~ThreadShell() override {
        for (auto& t : threads_) t.join();
    }
    void run_job(lib::JobKind, std::string, std::function<lib::Answer()> job, lib::Reply reply) override {
        threads_.emplace_back([job = std::move(job), reply = std::move(reply)] { reply(job()); });
    }
    bool show_window(std::string_view, bool) override { return false; }
    bool close_window(std::string_view) override { return false; }
    bool eval_in_window(std::string_view, const std::string&) override { return false; }
    std::optional<std::string> cache_dir() override { return std::nullopt; }
    void restart() override {}

private:
    std::vector<std::thread> threads_;
};

const std::string kSmall = doc({rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 10)});

// The replay stopped early: the features done first, then every other one failed, the first of
// those with `reason` (or already "not rebuilt"), the rest as not rebuilt. Answers how many are done.
std::size_t expect_stopped(const model::RebuildReport& report, const std::string& reason) {
    std::size_t done = 0;
    while (done < report.features.size() && report.features[done].ok) ++done;
    EXPECT_LT(done, report.features.size()) << "the replay ran to its end";
    for (std::size_t i = done; i < report.features.size(); ++i) {
        const auto& f = report.features[i];
        EXPECT_FALSE(f.ok) << f.id;
        const std::string error = f.error.value_or("");
        if (i == done) EXPECT_TRUE(error == reason || error == "not rebuilt: " + reason) << f.id << ": " << error;
        else EXPECT_EQ(error, "not rebuilt: " + reason) << f.id;
    }
    return done;
}

TEST(CancelledRebuild, StopsInsideTheKernelWhenCancelledFromAnotherThread) {
    auto parsed = lib::parse(kLongPattern);
    ASSERT_TRUE(parsed);
    rebuild::Cancel cancel;
    const rebuild::Stop stop(&cancel);
    std::promise<void> kernel_asked;
    std::atomic<bool> told{false};
    // The kernel asks while it works: the first question means a long operation is running.
    const std::function<bool()> test = [&] {
        if (!told.exchange(true)) kernel_asked.set_value();
        return stop.requested();
    };
    std::thread canceller([&] {
        // generous: only a hang of the replay itself would wait this long
        if (kernel_asked.get_future().wait_for(std::chrono::minutes(5)) == std::future_status::ready)
            cancel.cancel("cancelled by the test");
    });
    rebuild::Model model;
    {
        const occt::StopScope scope(test);
        model = rebuild::rebuild_depth(*parsed, 0, &stop);
    }
    canceller.join();
    ASSERT_TRUE(told.load()) << "the kernel never asked whether to stop";
    const std::size_t done = expect_stopped(model.report, "cancelled by the test");
    // The plate was built; the pattern (and the body after it) were not.
    EXPECT_GE(done, 2u);
    EXPECT_LE(done, 4u);
    EXPECT_EQ(model.shapes.size(), 1u);
    EXPECT_EQ(model.report.bodies.size(), 1u);
}

TEST(CancelledRebuild, AJobCancelledBeforeItRunsAnswersTheReasonAtOnce) {
    rebuild::Cancel cancel;
    cancel.cancel("gone");
    cancel.cancel("a later reason does not replace the first");
    const lib::Answer answer = lib::rebuild_job(kLongPattern, &cancel);
    ASSERT_EQ(answer.form, lib::Answer::Form::Error);
    EXPECT_EQ(answer.body, "gone");
}

TEST(TimeLimitedRebuild, ReadsItsLimitFromTheEnvironment) {
    using namespace std::chrono;
    const struct {
        const char* value;
        steady_clock::duration limit;
    } cases[] = {
        {nullptr, seconds(120)}, {"", seconds(120)},      {"0.25", milliseconds(250)}, {"30", seconds(30)},
        {"0", seconds(120)},     {"-5", seconds(120)},    {"ten", seconds(120)},       {"5s", seconds(120)},
        {"nan", seconds(120)},   {"1e300", seconds(120)},
    };
    for (const auto& c : cases) {
        if (c.value) ::setenv(lib::kRebuildSecondsVariable, c.value, 1);
        else ::unsetenv(lib::kRebuildSecondsVariable);
        EXPECT_EQ(duration_cast<milliseconds>(lib::rebuild_limit()), duration_cast<milliseconds>(c.limit))
            << (c.value ? c.value : "unset");
    }
    ::unsetenv(lib::kRebuildSecondsVariable);
    EXPECT_EQ(rebuild::over_time_text(std::chrono::seconds(120)), "the rebuild took longer than 120 s");
    EXPECT_EQ(rebuild::over_time_text(std::chrono::milliseconds(500)), "the rebuild took longer than 0.5 s");
}

TEST(TimeLimitedRebuild, AnswersTheFeaturesDoneSoFarWithTheMessage) {
    ::setenv(lib::kRebuildSecondsVariable, "0.5", 1);
    const lib::Answer answer = lib::rebuild_job(kLongPattern);
    ::unsetenv(lib::kRebuildSecondsVariable);
    ASSERT_EQ(answer.form, lib::Answer::Form::Bytes) << answer.body;
    const ReplyRec reply = read_reply(answer.body);
    const std::string text = "the rebuild took longer than 0.5 s";
    EXPECT_NE(reply.json.find("\"error\":" + model::json::write_string("not rebuilt: " + text)), std::string::npos)
        << reply.json;
    // The body after the pattern is not in the reply; the plate is, unless the limit came first.
    EXPECT_LE(reply.lengths.size(), 1u);

    // The same replay, read as a report: the done features first, then the message.
    auto parsed = lib::parse(kLongPattern);
    ASSERT_TRUE(parsed);
    const rebuild::Stop stop(nullptr, std::chrono::milliseconds(500));
    const std::function<bool()> test = [&] { return stop.requested(); };
    const occt::StopScope scope(test);
    const rebuild::Model model = rebuild::rebuild_depth(*parsed, 0, &stop);
    const std::size_t done = expect_stopped(model.report, text);
    EXPECT_LE(done, 4u);
    EXPECT_EQ(model.shapes.size(), done >= 2 ? 1u : 0u);
}

TEST(SupersededRebuild, ANewerRebuildOnTheLaneCancelsTheOlder) {
    ThreadShell shell;
    const auto call = [&](const std::string& d, const char* lane) {
        std::string args = R"({"doc":)" + model::json::write_string(d);
        if (lane) args += std::string(R"(,"lane":")") + lane + "\"";
        args += "}";
        auto answer = std::make_shared<std::promise<lib::Answer>>();
        EXPECT_TRUE(
            lib::dispatch("rebuild", args, shell, [answer](lib::Answer a) { answer->set_value(std::move(a)); }));
        return answer->get_future();
    };
    auto older = call(kLongPattern, "part:a");
    auto other_lane = call(kSmall, "base:a");
    auto newer = call(kSmall, "part:a");
    const lib::Answer replaced = older.get();
    ASSERT_EQ(replaced.form, lib::Answer::Form::Error);
    EXPECT_EQ(replaced.body, lib::kReplacedText);
    EXPECT_EQ(newer.get().form, lib::Answer::Form::Bytes);
    EXPECT_EQ(other_lane.get().form, lib::Answer::Form::Bytes);
    EXPECT_EQ(lib::rebuild_lanes().size(), 0u);  // every lane left once its job ended
}

TEST(SupersededRebuild, AClientThatLeavesCancelsItsRebuild) {
    ThreadShell shell;
    auto cancel = std::make_shared<rebuild::Cancel>();
    auto answer = std::make_shared<std::promise<lib::Answer>>();
    ASSERT_TRUE(lib::dispatch(
        "rebuild", R"({"doc":)" + model::json::write_string(kLongPattern) + "}", shell,
        [answer](lib::Answer a) { answer->set_value(std::move(a)); }, cancel));
    cancel->cancel(lib::kClientGoneText);
    const lib::Answer gone = answer->get_future().get();
    ASSERT_EQ(gone.form, lib::Answer::Form::Error);
    EXPECT_EQ(gone.body, lib::kClientGoneText);
}

}  // namespace
