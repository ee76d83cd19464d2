// Assembly requests and the update check as bounded jobs, through the real dispatcher and the
// program's worker pools on the real kernel: a request whose client goes, one over the wall-clock
// limit (also while it rebuilds a part that takes minutes) and one replaced on its lane all answer
// their reason, and meanwhile a box rebuild is answered; requests plainly beyond reach are refused
// up front; ten thousand placements of one part are projected; an update server sending a byte
// every second is cut off at the check's deadline while a rebuild is answered.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../lib/test_shell.h"
#include "../updater/test_server.h"
#include "assembly/job.h"
#include "assembly/limits.h"
#include "commands/commands.h"
#include "kernel_docs.h"
#include "lib/rebuild_reply.h"
#include "model/json_writer.h"
#include "rebuild/stop.h"
#include "updater/http.h"
#include "updater/updater.h"

namespace {

using lib::Answer;
using model::json::write_string;

// Generous: only a hang waits this long; nothing here is timed.
constexpr auto kOuterWait = std::chrono::minutes(3);

std::string box_doc(double size) {
    return kdoc::doc({kdoc::rect_sketch("s", 0, 0, size, size), kdoc::extrude("e", "s", size)});
}

// A plate with a boss patterned 20 x 25 times: minutes to rebuild in full.
std::string long_part_doc() {
    using namespace kdoc;
    return doc({
        rect_sketch("s1", 0, 0, 210, 260),
        extrude("plate", "s1", 2),
        circle_sketch("s2", {5, 5}, 2, {{0, 0, 2}, {1, 0, 0}, {0, 0, 1}}),
        extrude("boss", "s2", 3, R"("operation":"join")"),
        feature("grid", "patternRect",
                R"("body":0,"features":["boss"],"dir1":[1,0,0],"count1":20,"spacing1":10,"dir2":[0,1,0],)"
                R"("count2":25,"spacing2":10)"),
    });
}

// A cylinder of many faces' worth of Booleans: a disc sketch extruded.
std::string cylinder_doc() { return kdoc::doc({kdoc::circle_sketch("s", {0, 0}, 5), kdoc::extrude("e", "s", 10)}); }

struct Placement {
    std::size_t part;
    double x, y, z;
};

std::string request_body(const std::vector<std::string>& docs, const std::vector<Placement>& insts,
                         const std::string& extra = "") {
    std::string out = R"({"parts":[)";
    for (std::size_t k = 0; k < docs.size(); ++k)
        out += (k ? "," : "") + std::string(R"({"doc":)") + write_string(docs[k]) + "}";
    out += R"(],"insts":[)";
    for (std::size_t i = 0; i < insts.size(); ++i) {
        const Placement& p = insts[i];
        out += (i ? "," : "") + std::string(R"({"part":)") + std::to_string(p.part) + R"(,"m":[1,0,0,)" +
               kdoc::num(p.x) + ",0,1,0," + kdoc::num(p.y) + ",0,0,1," + kdoc::num(p.z) + "]}";
    }
    return out + "]" + extra + "}";
}

// `count` instances of part 0 on top of one another, each shifted a little: every pair overlaps.
std::vector<Placement> stacked(std::size_t count) {
    std::vector<Placement> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back({0, 0.001 * double(i), 0, 0});
    return out;
}

// `count` instances of part 0 in rows of 100, 3 mm apart.
std::vector<Placement> grid(int count) {
    std::vector<Placement> out;
    for (int i = 0; i < count; ++i) out.push_back({0, 3.0 * (i % 100), 3.0 * (i / 100), 0});
    return out;
}

const std::string kViews = R"(,"views":[{"dir":[0,-1,0],"x":[1,0,0]},{"dir":[1,1,1],"x":[1,-1,0]}])";

std::string args(const std::string& kind, const std::string& body, const std::string& lane = "") {
    return R"({"kind":)" + write_string(kind) + R"(,"body":)" + write_string(body) +
           (lane.empty() ? "" : R"(,"lane":)" + write_string(lane)) + "}";
}

// A call in flight: its cancel (the front end's word that the client went) and its answer.
struct Call {
    std::shared_ptr<rebuild::Cancel> cancel = std::make_shared<rebuild::Cancel>();
    std::future<Answer> answer;
};

Call start(lib::Shell& shell, std::string_view command, const std::string& a) {
    Call call;
    auto promise = std::make_shared<std::promise<Answer>>();
    call.answer = promise->get_future();
    EXPECT_TRUE(lib::dispatch(
        command, a, shell, [promise](Answer r) { promise->set_value(std::move(r)); }, call.cancel));
    return call;
}

Answer wait(Call& call, const char* what) {
    if (call.answer.wait_for(kOuterWait) != std::future_status::ready) {
        ADD_FAILURE() << what << " got no answer";
        std::abort();  // the workers still hold it: nothing sound is left to test
    }
    return call.answer.get();
}

// A box rebuild is answered with its body while the others run.
void expect_rebuild_answered(lib::Shell& shell) {
    Call box = start(shell, "rebuild", R"({"doc":)" + write_string(box_doc(10)) + "}");
    const Answer a = wait(box, "the box rebuild");
    EXPECT_EQ(a.form, Answer::Form::Bytes) << a.body;
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The resident memory of this process now and at its peak, in MB, from /proc/self/status.
std::pair<double, double> resident_mb() {
    std::ifstream status("/proc/self/status");
    double now = 0, peak = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) now = std::stod(line.substr(6)) / 1024;
        if (line.rfind("VmHWM:", 0) == 0) peak = std::stod(line.substr(6)) / 1024;
    }
    return {now, peak};
}

struct HeavyCase {
    const char* name;
    std::string kind;
    std::string body;
    std::string over_time;  // the answer under a limit of 2 s
};

std::vector<HeavyCase> heavy_cases() {
    return {
        // sixty stacked cylinders: 1,770 Booleans
        {"interference", "interference", request_body({cylinder_doc()}, stacked(60)),
         "the interference check took longer than 2 s"},
        // a part that takes minutes to rebuild, placed twice
        {"projection of a slow part", "project",
         request_body({long_part_doc()}, {{0, 0, 0, 0}, {0, 300, 0, 0}}, kViews),
         "the projection of the assembly took longer than 2 s"},
        // ten thousand boxes seen in two views: the hidden lines take longer than the rebuild
        {"projection of 10,000 boxes", "project", request_body({box_doc(1)}, grid(10'000), kViews),
         "the projection of the assembly took longer than 2 s"},
    };
}

TEST(AssemblyJobs, AClientThatGoesCancelsItsRequestsWhileRebuildsAreAnswered) {
    test::TestShell shell(2);
    for (const HeavyCase& c : heavy_cases()) {
        SCOPED_TRACE(c.name);
        // more requests than the assembly workers: none of them holds the rebuild's workers
        std::vector<Call> calls;
        for (int k = 0; k < 3; ++k) calls.push_back(start(shell, "assembly_request", args(c.kind, c.body)));
        expect_rebuild_answered(shell);
        for (Call& call : calls) call.cancel->cancel(lib::kClientGoneText);
        for (Call& call : calls) {
            const Answer a = wait(call, c.name);
            EXPECT_EQ(a.form, Answer::Form::Error);
            EXPECT_EQ(a.body, lib::kClientGoneText);
        }
    }
}

TEST(AssemblyJobs, ARequestOverTheLimitAnswersTheLimitWhileRebuildsAreAnswered) {
    const ScopedEnv limit(lib::kRebuildSecondsVariable, "2");
    test::TestShell shell(2);
    for (const HeavyCase& c : heavy_cases()) {
        SCOPED_TRACE(c.name);
        Call call = start(shell, "assembly_request", args(c.kind, c.body));
        expect_rebuild_answered(shell);
        const Answer a = wait(call, c.name);
        EXPECT_EQ(a.form, Answer::Form::Error);
        EXPECT_EQ(a.body, c.over_time);
    }
}

TEST(AssemblyJobs, ANewerRequestOnTheLaneReplacesTheOlder) {
    test::TestShell shell(2);
    const std::string body = request_body({cylinder_doc()}, stacked(60));
    Call older = start(shell, "assembly_request", args("interference", body, "asm:client"));
    Call newer = start(shell, "assembly_request", args("interference", body, "asm:client"));
    // another lane is left alone
    Call other = start(shell, "assembly_request", args("interference", request_body({box_doc(10)}, stacked(2)), "x"));
    const Answer replaced = wait(older, "the older request");
    EXPECT_EQ(replaced.body, assembly::kReplacedText);
    newer.cancel->cancel(lib::kClientGoneText);
    EXPECT_EQ(wait(newer, "the newer request").body, lib::kClientGoneText);
    const Answer kept = wait(other, "the request on another lane");
    ASSERT_TRUE(kept.ok()) << kept.body;
    EXPECT_EQ(kept.body.rfind(R"([{"a":0,"b":1,"volume":)", 0), 0u) << kept.body;
    EXPECT_EQ(assembly::lanes().size(), 0u);
}

TEST(AssemblyJobs, WorkPlainlyBeyondReachIsRefusedUpFrontNamingTheLimit) {
    test::TestShell shell(2);
    const std::string box = box_doc(1);
    const struct {
        const char* name;
        std::string kind;
        std::string body;
        std::string refusal;
    } cases[] = {
        {"200 stacked boxes", "interference", request_body({box}, stacked(200)),
         "the interference check would test 19,900 pairs of overlapping bodies, more than the 5,000 one check may "
         "test"},
        {"40,000 boxes", "project", request_body({box}, grid(40'000), kViews),
         "the projection would project 240,000 faces, more than the 200,000 one projection may project"},
    };
    for (const auto& c : cases) {
        Call call = start(shell, "assembly_request", args(c.kind, c.body));
        const Answer a = wait(call, c.name);
        EXPECT_EQ(a.form, Answer::Form::Error) << c.name;
        EXPECT_EQ(a.body, c.refusal) << c.name;
    }
}

TEST(AssemblyJobs, TenThousandPlacementsOfOnePartAreProjected) {
    // The service's 120 s stop is not what this shows: under the sanitizers on a busy machine the
    // projection can take longer than that.
    const ScopedEnv limit(lib::kRebuildSecondsVariable, "1200");
    test::TestShell shell(2);
    const std::string top = R"(,"views":[{"dir":[0,0,1],"x":[1,0,0]}])";
    // Seen from above no box hides another: the lines are those of one box, ten thousand times.
    Call one = start(shell, "assembly_request", args("project", request_body({box_doc(1)}, {{0, 0, 0, 0}}, top)));
    const Answer alone = wait(one, "the projection of one box");
    ASSERT_TRUE(alone.ok()) << alone.body;
    const std::string body = request_body({box_doc(1)}, grid(10'000), top);
    const auto [before, peak_before] = resident_mb();
    Call call = start(shell, "assembly_request", args("project", body));
    const Answer a = wait(call, "the projection of 10,000 boxes");
    const auto [after, peak] = resident_mb();
    ASSERT_TRUE(a.ok()) << a.body.substr(0, 400);
    EXPECT_EQ(a.body.find(R"("error":")"), std::string::npos) << a.body.substr(0, 400);
    const auto lines = [](const std::string& views) {
        std::size_t n = 0;
        for (auto at = views.find("[0,["); at != std::string::npos; at = views.find("[0,[", at + 1)) ++n;
        return n;
    };
    EXPECT_GT(lines(alone.body), 0u);
    EXPECT_EQ(lines(a.body), 10'000 * lines(alone.body));
    std::printf(
        "[ memory   ] 10,000 placed boxes: resident %.0f MB before, %.0f MB after, peak %.0f MB (%.0f before)\n",
        before, after, peak, peak_before);
}

TEST(UpdateJobs, ASlowUpdateServerIsCutOffAtTheDeadlineWhileRebuildsAreAnswered) {
    updater_test::TestServer server;
    updater_test::Route slow{200, std::string(200, ' ')};
    slow.byte_every_ms = 1000;
    server.route("/latest.json", slow);
    const ScopedEnv url("PLOVEX_UPDATE_URL", server.url("/latest.json").c_str());
    const ScopedEnv seconds(updater::kUpdateSecondsVariable, "3");
    test::TestShell shell(2);
    // more checks than the network threads: they wait for those, never for the modelling workers
    std::vector<Call> checks;
    for (int k = 0; k < 3; ++k) checks.push_back(start(shell, "update_check", "{}"));
    expect_rebuild_answered(shell);
    for (Call& check : checks) {
        const Answer a = wait(check, "the update check");
        EXPECT_EQ(a.form, Answer::Form::Error);
        EXPECT_EQ(a.body, updater::kTooSlowText);
    }
}

// Eight checks asked at once against a server that drips its manifest are one check: the server is
// asked once, and every check has its answer at the one deadline, though the network threads are
// fewer than the checks.
TEST(UpdateJobs, ChecksAskedAtOnceShareOneAnswerWithinOneDeadline) {
    using Clock = std::chrono::steady_clock;
    updater_test::TestServer server;
    updater_test::Route slow{200, std::string(200, ' ')};
    slow.byte_every_ms = 1000;
    server.route("/latest.json", slow);
    const ScopedEnv url("PLOVEX_UPDATE_URL", server.url("/latest.json").c_str());
    const ScopedEnv seconds(updater::kUpdateSecondsVariable, "2");
    test::TestShell shell(2);
    const auto asked = Clock::now();
    std::vector<Call> checks;
    for (int k = 0; k < 8; ++k) checks.push_back(start(shell, "update_check", "{}"));
    std::vector<double> seconds_taken;
    for (Call& check : checks) {
        const Answer a = wait(check, "the update check");
        seconds_taken.push_back(std::chrono::duration<double>(Clock::now() - asked).count());
        EXPECT_EQ(a.form, Answer::Form::Error);
        EXPECT_EQ(a.body, updater::kTooSlowText);
    }
    std::string times;
    for (double t : seconds_taken) times += std::to_string(t).substr(0, 4) + " s ";
    std::printf("[ timing   ] eight checks against a dripping server, deadline 2 s: answered at %s\n", times.c_str());
    // one deadline and the time to hand the answers back, never a second deadline
    EXPECT_LT(seconds_taken.back(), 3.9) << times;
    EXPECT_EQ(server.requests().size(), 1u);
    // answered: the next check asks the server again
    const Answer again = wait(checks.emplace_back(start(shell, "update_check", "{}")), "the next check");
    EXPECT_EQ(again.body, updater::kTooSlowText);
    EXPECT_EQ(server.requests().size(), 2u);
}

}  // namespace
