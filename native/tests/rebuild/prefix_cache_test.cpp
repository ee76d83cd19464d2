// Replays that start from a checkpoint of an earlier replay: after every kind of edit (a value in
// the middle, a rename, two features swapped, a feature suppressed, an undo) the reply is the
// byte-for-byte reply of a replay from nothing, and the replay started at the first feature that
// changed; over the whole rebuild corpus with the last, a middle and the first feature changed;
// a derived file or a mesh that changed is read again; a replay cut short by its time limit keeps
// nothing of what it did not finish, and the limit still holds; the cache stays within its bounds.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "bridge/stop.h"
#include "lib/parse.h"
#include "lib/rebuild_reply.h"
#include "rebuild/prefix_cache.h"
#include "test_docs.h"

namespace {

using namespace rt;

struct Replayed {
    rebuild::Model model;
    std::string reply;
};

Replayed replay_with(const std::string& text, rebuild::PrefixCache* cache, const rebuild::Stop* stop = nullptr) {
    auto parsed = lib::parse(text);
    EXPECT_TRUE(parsed) << parsed.error();
    if (!parsed) return {};
    Replayed r;
    r.model = rebuild::rebuild_depth(*parsed, 0, stop, {}, cache);
    r.reply = lib::pack_reply(r.model);
    return r;
}

// The reply of a replay from nothing.
std::string full_reply(const std::string& text) { return replay_with(text, nullptr).reply; }

// The text with the feature at index i suppressed, or brought back when it was suppressed.
std::string toggled(const std::string& text, std::size_t i) {
    const auto [at, size] = feature_spans(text).at(i);
    std::string object = text.substr(at, size);
    if (auto p = object.find(R"("suppressed":false)"); p != std::string::npos)
        object.replace(p, 18, R"("suppressed":true)");
    else if (auto q = object.find(R"("suppressed":true)"); q != std::string::npos)
        object.replace(q, 17, R"("suppressed":false)");
    else object.insert(1, R"("suppressed":true,)");
    return text.substr(0, at) + object + text.substr(at + size);
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A plate and five bosses on it, each a sketch and an extrusion, boss k at index 2k + 1, and the
// first boss repeated along x: 13 features. Boss `tall` stands `height` high, the others 4.
std::vector<std::string> plate_with_bosses(int tall = 0, double height = 4, int copies = 2) {
    std::vector<std::string> f = {rect_sketch("s0", 0, 0, 100, 20), extrude("plate", "s0", 5)};
    for (int k = 1; k <= 5; ++k) {
        const std::string n = std::to_string(k);
        f.push_back(circle_sketch("s" + n, {k * 16.0, 10}, 4, {{0, 0, 5}, {1, 0, 0}, {0, 0, 1}}));
        f.push_back(extrude("boss" + n, "s" + n, k == tall ? height : 4, R"("operation":"join")"));
    }
    f.push_back(feature("grid", "patternRect",
                        R"("body":0,"features":["boss1"],"dir1":[0,1,0],"count1":)" + std::to_string(copies) +
                            R"(,"spacing1":3,"dir2":[1,0,0],"count2":1,"spacing2":1)"));
    return f;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto p = text.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) text.replace(p, from.size(), to);
    return text;
}

TEST(PrefixCache, EveryEditOfAPartAnswersAsAFullReplayFromTheFirstChangedFeature) {
    const std::vector<std::string> base = plate_with_bosses();
    const std::string original = doc(base);
    std::vector<std::string> swapped = base;  // bosses 2 and 3, each with its sketch, change places
    std::swap(swapped[4], swapped[6]);
    std::swap(swapped[5], swapped[7]);
    std::vector<std::string> longer = base;
    longer.push_back(rect_sketch("s9", 200, 0, 210, 10));
    longer.push_back(extrude("far", "s9", 3));
    const struct {
        const char* edit;
        std::string text;
        std::size_t resumed;  // the first feature replayed
    } cases[] = {
        {"a middle boss higher", doc(plate_with_bosses(3, 6)), 7},
        {"back to the original (undo)", original, 13},
        {"the plate renamed", replaced(original, R"("name":"extrude plate")", R"("name":"Base plate")"), 13},
        {"the rename undone", original, 13},
        {"two features added at the end", doc(longer), 13},
        {"undo of the addition", original, 13},
        {"the pattern's count changed", doc(plate_with_bosses(0, 4, 3)), 12},
        {"two bosses swapped", doc(swapped), 4},
        {"the last boss suppressed", toggled(original, 11), 11},
        {"the first sketch suppressed", toggled(original, 0), 0},
        {"the last boss taller", doc(plate_with_bosses(5, 9)), 11},
    };
    rebuild::PrefixCache cache(4, std::size_t(64) << 20);
    const Replayed first = replay_with(original, &cache);
    EXPECT_EQ(first.model.resumed, 0u);
    EXPECT_EQ(first.reply, full_reply(original));
    for (const auto& c : cases) {
        const Replayed got = replay_with(c.text, &cache);
        EXPECT_EQ(got.model.resumed, c.resumed) << c.edit;
        EXPECT_TRUE(got.reply == full_reply(c.text)) << c.edit << ": the reply differs from a full replay";
    }
}

TEST(PrefixCache, TheCorpusAnswersAsAFullReplayWithTheLastAMiddleAndTheFirstFeatureChanged) {
    const std::filesystem::path dir = std::filesystem::path(PLOVEX_TEST_DATA) / "rebuild" / "corpus";
    int documents = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string text = read_file(entry.path());
        const std::string name = entry.path().filename().string();
        const std::size_t n = feature_spans(text).size();
        if (n < 2) continue;
        ++documents;
        const std::string whole = full_reply(text);
        EXPECT_TRUE(full_reply(text) == whole) << name << ": two replays from nothing differ";
        rebuild::PrefixCache cache(4, std::size_t(64) << 20);
        EXPECT_TRUE(replay_with(text, &cache).reply == whole) << name;
        for (const std::size_t i : std::set<std::size_t>{n - 1, n / 2, 0}) {
            // The feature suppressed (or brought back), then the edit undone.
            const std::string edited = toggled(text, i);
            const Replayed got = replay_with(edited, &cache);
            // A checkpoint follows every feature of a part this short.
            EXPECT_EQ(got.model.resumed, i) << name << " feature " << i;
            EXPECT_TRUE(got.reply == full_reply(edited)) << name << " feature " << i << " changed";
            const Replayed undone = replay_with(text, &cache);
            EXPECT_EQ(undone.model.resumed, n) << name << " feature " << i;
            EXPECT_TRUE(undone.reply == whole) << name << " feature " << i << " undone";
        }
    }
    EXPECT_GE(documents, 30);
}

class PrefixCacheFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("plovex-prefix-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) const {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::trunc) << text;
        return path.string();
    }
    std::filesystem::path dir_;
};

TEST_F(PrefixCacheFiles, ADerivedFileThatChangedIsReplayedAgainFromItsDerive) {
    const std::string file = write("cube.plovex", doc({rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 10)}));
    const std::string text = doc({rect_sketch("a", 50, 0, 60, 10), extrude("own", "a", 5),
                                  feature("d", "derive", R"("path":)" + kdoc::quoted(file)),
                                  feature("w", "workPlane", R"("baseSrc":{"el":"face","body":1,"p":[5,5,10]})")});
    rebuild::PrefixCache cache(4, std::size_t(64) << 20);
    replay_with(text, &cache);
    EXPECT_EQ(replay_with(text, &cache).model.resumed, 4u) << "an unchanged file keeps every checkpoint";

    // A taller cube, and a file of another size, so that its stamp differs whatever the clock.
    write("cube.plovex", doc({rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 20)}));
    const Replayed got = replay_with(text, &cache);
    EXPECT_EQ(got.model.resumed, 2u);
    ASSERT_EQ(got.model.report.bodies.size(), 2u);
    EXPECT_NEAR(got.model.report.bodies[1].volume, 2000, 1e-6);
    EXPECT_TRUE(got.reply == full_reply(text));

    std::filesystem::remove(file);
    const Replayed gone = replay_with(text, &cache);
    EXPECT_EQ(gone.model.resumed, 2u);
    EXPECT_FALSE(gone.model.report.features[2].ok);
    EXPECT_TRUE(gone.reply == full_reply(text));
}

TEST(PrefixCache, AMeshSolidIsReplayedAgainWhenItsMeshChanged) {
    const auto with_cube = [](double size) {
        const MeshArrays m = cube_mesh({0, 0, 0}, size);
        return doc(
            {rect_sketch("s", 50, 0, 60, 10), extrude("e", "s", 5), feature("m", "meshSolid", R"("mesh":"cube")"),
             rect_sketch("t", 80, 0, 90, 10), extrude("f", "t", 5)},
            {mesh("cube", m.positions, m.indices)});
    };
    rebuild::PrefixCache cache(4, std::size_t(64) << 20);
    replay_with(with_cube(10), &cache);
    EXPECT_EQ(replay_with(with_cube(10), &cache).model.resumed, 5u);
    const Replayed got = replay_with(with_cube(12), &cache);
    EXPECT_EQ(got.model.resumed, 2u);
    ASSERT_EQ(got.model.report.bodies.size(), 3u);
    EXPECT_NEAR(got.model.report.bodies[1].volume, 1728, 1e-6);
    EXPECT_TRUE(got.reply == full_reply(with_cube(12)));
}

// Replays the long pattern with a wall-clock limit, as the rebuild job does.
rebuild::Model limited(const std::string& text, rebuild::PrefixCache& cache, std::chrono::milliseconds limit) {
    auto parsed = lib::parse(text);
    EXPECT_TRUE(parsed);
    const rebuild::Stop stop(nullptr, limit);
    const std::function<bool()> test = [&] { return stop.requested(); };
    const occt::StopScope scope(test);
    return rebuild::rebuild_depth(*parsed, 0, &stop, {}, &cache);
}

TEST(PrefixCache, AReplayPastItsLimitKeepsOnlyWhatFinishedAndTheLimitStillHolds) {
    const std::string& text = long_pattern_doc();  // s1, plate, s2, boss, grid (minutes), s3, last
    rebuild::PrefixCache cache(4, std::size_t(64) << 20);
    const std::string reason = "the rebuild took longer than 1.5 s";
    for (int round = 0; round < 2; ++round) {
        const rebuild::Model m = limited(text, cache, std::chrono::milliseconds(1500));
        EXPECT_LE(m.resumed, 4u) << "a checkpoint after the feature that was cut short";
        ASSERT_EQ(m.report.features.size(), 7u);
        EXPECT_FALSE(m.report.features[4].ok);
        EXPECT_EQ(m.report.features[6].error.value_or(""), "not rebuilt: " + reason) << "round " << round;
    }
    // What finished before the limit is good for the part without the pattern.
    const std::string without = toggled(text, 4);
    const Replayed got = replay_with(without, &cache);
    EXPECT_EQ(got.model.resumed, 4u);
    EXPECT_TRUE(got.reply == full_reply(without));
}

TEST(PrefixCache, RemembersABoundedNumberOfReplaysAndCheckpoints) {
    rebuild::PrefixCache cache(4, std::size_t(64) << 20);
    for (int k = 0; k < 7; ++k) {
        std::vector<std::string> f = {rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 10)};
        for (int j = 0; j < 40; ++j) f.push_back(rect_sketch("w" + std::to_string(j), 0, 0, 5, 5 + j));
        f.push_back(rect_sketch("t", 20, 0, 30, 10));
        f.push_back(extrude("last", "t", 1 + k));
        replay_with(doc(f), &cache);
    }
    EXPECT_EQ(cache.runs(), 4u);
    // The last eight of each and sixteen spread over the part; the four share all but their last.
    EXPECT_GE(cache.checkpoints(), 16u);
    EXPECT_LE(cache.checkpoints(), 25u + 3u);

    rebuild::PrefixCache tiny(4, 16);  // fewer bytes of text than one document holds
    replay_with(doc(plate_with_bosses()), &tiny);
    EXPECT_EQ(tiny.runs(), 0u);
    EXPECT_EQ(tiny.checkpoints(), 0u);
}

}  // namespace
