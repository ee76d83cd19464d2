// Rebuild jobs running at once, as the part rebuild, its base rebuild and assembly components do:
// two rebuilds of documents side by side, and replies packed at the same time from bodies that
// share their topology (copies of one replayed model, the way an imported body is handed to
// several rebuilds), eight rebuilds deriving one design file and patterning holes at once, eight
// rebuilds of which four are cancelled while the kernel works, edits rebuilt at once from the
// checkpoints of one cache, and eight form rebuilds sharing the form surface registry. Under
// ThreadSanitizer this shows that tessellation never writes into a face another job meshes, that
// the replay shares nothing else (the checkpoints' shapes included), and that stopping a job is
// safe from any thread.
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/stop.h"
#include "lib/parse.h"
#include "lib/rebuild_reply.h"
#include "rebuild/stop.h"
#include "test_docs.h"

namespace {

using namespace rt;

const std::string kPlate = doc({
    sketch("s1", kXY, {circle("h", {10, 5}, 3)}, {region({rect_loop(0, 0, 20, 10), {seg_circle({10, 5}, 3)}})}),
    extrude("e1", "s1", 4),
    circle_sketch("s2", {40, 0}, 5),
    extrude("e2", "s2", 8),
    rect_sketch("s3", 35, -1, 45, 1),
    extrude("c1", "s3", 20, R"("operation":"cut","direction":"symmetric")"),
});

const std::string kRing = doc({
    sketch("s", kXZ, {line("ax", {0, 0}, {0, -10}, true)}, {region({rect_loop(2, -10, 4, 0)})}),
    feature("r", "revolve", R"("sketch":"s","axis":"ax","angle":270)"),
});

std::string blob(const std::string& d) {
    auto r = lib::rebuild_blob(d);
    return r ? *r : "error: " + r.error();
}

TEST(RebuildConcurrency, TwoRebuildsAtOnceAnswerAsAlone) {
    const std::string plate = blob(kPlate), ring = blob(kRing);
    ASSERT_EQ(plate.rfind("error", 0), std::string::npos) << plate;
    std::atomic<int> differ{0};
    std::vector<std::thread> jobs;
    for (int t = 0; t < 4; ++t) {
        jobs.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                const bool first = (t + round) % 2 == 0;
                if (blob(first ? kPlate : kRing).size() != (first ? plate : ring).size()) ++differ;
            }
        });
    }
    for (auto& j : jobs) j.join();
    EXPECT_EQ(differ.load(), 0);
}

std::string two_cubes_mesh() {
    MeshArrays m = cube_mesh({0, 0, 0}, 10);
    const MeshArrays far = cube_mesh({30, 0, 0}, 5);
    for (float v : far.positions) m.positions.push_back(v);
    for (std::uint32_t i : far.indices) m.indices.push_back(i + 8);
    return mesh("m1", m.positions, m.indices);
}

// Mesh solids sewn by several rebuilds at once, beside a failing one: each answers as alone.
TEST(RebuildConcurrency, MeshSolidRebuildsAtOnceAnswerAsAlone) {
    const std::string d = doc(
        {feature("ms", "meshSolid", R"("mesh":"m1")"), feature("bad", "meshSolid", R"("mesh":"m2")")},
        {two_cubes_mesh(), R"({"id":"m2","positions":[0,0,0,1,0,0,0,1,0],"indices":[0,1,2]})"});
    const std::string alone = blob(d);
    ASSERT_EQ(alone.rfind("error", 0), std::string::npos) << alone;
    std::atomic<int> differ{0};
    std::vector<std::thread> jobs;
    for (int t = 0; t < 6; ++t) {
        jobs.emplace_back([&] {
            for (int round = 0; round < 3; ++round)
                if (blob(d) != alone) ++differ;
        });
    }
    for (auto& j : jobs) j.join();
    EXPECT_EQ(differ.load(), 0);
}

// Edits of one part rebuilt at once through one checkpoint cache: the rebuilds resume from
// checkpoints that others left, share the shapes those hold, and leave their own while others
// read; each answers as a replay from nothing.
TEST(RebuildConcurrency, EditsRebuiltAtOnceFromSharedCheckpointsAnswerAsAlone) {
    std::vector<std::string> versions, alone;
    for (int v = 0; v < 4; ++v) {
        versions.push_back(doc({
            sketch("s1", kXY, {circle("h", {10, 5}, 3)}, {region({rect_loop(0, 0, 20, 10), {seg_circle({10, 5}, 3)}})}),
            extrude("e1", "s1", 4),
            circle_sketch("s2", {40, 0}, 5),
            extrude("e2", "s2", v == 3 ? 12 : 8),
            rect_sketch("s3", 35, -1, 45, 1),
            extrude("c1", "s3", 20 + v, R"("operation":"cut","direction":"symmetric")"),
        }));
        auto r = lib::rebuild_blob(versions.back(), nullptr, std::nullopt, {}, nullptr);
        ASSERT_TRUE(r) << r.error();
        alone.push_back(*r);
    }
    rebuild::PrefixCache cache(4, std::size_t(1) << 20);
    std::atomic<int> differ{0};
    std::vector<std::thread> jobs;
    for (int t = 0; t < 8; ++t) {
        jobs.emplace_back([&, t] {
            for (int round = 0; round < 4; ++round) {
                const std::size_t v = static_cast<std::size_t>(t + round) % versions.size();
                auto r = lib::rebuild_blob(versions[v], nullptr, std::nullopt, {}, &cache);
                if (!r || *r != alone[v]) ++differ;
            }
        });
    }
    for (auto& j : jobs) j.join();
    EXPECT_EQ(differ.load(), 0);
    EXPECT_EQ(cache.runs(), 4u);
}

TEST(RebuildConcurrency, RepliesOfBodiesSharingTopologyPackAtOnce) {
    auto parsed = lib::parse(kPlate);
    ASSERT_TRUE(parsed);
    rebuild::Model original = rebuild::rebuild_depth(*parsed, 0);
    ASSERT_EQ(original.shapes.size(), 2u);
    const std::string alone = lib::pack_reply(original);

    // Each job holds its own ids for the same shapes (px_copy shares their faces and edges).
    std::vector<rebuild::Model> copies(4);
    for (auto& c : copies) {
        c.report = original.report;
        c.shapes = original.shapes;
    }
    std::atomic<int> differ{0};
    std::vector<std::thread> jobs;
    for (auto& c : copies) {
        jobs.emplace_back([&] {
            for (int round = 0; round < 3; ++round)
                if (lib::pack_reply(c) != alone) ++differ;
        });
    }
    for (auto& j : jobs) j.join();
    EXPECT_EQ(differ.load(), 0);
}

TEST(RebuildConcurrency, EightRebuildsDeriveOneFileAndPatternHolesAtOnce) {
    const auto file = std::filesystem::temp_directory_path() / ("plovex-derived-" + std::to_string(::getpid()));
    std::ofstream(file) << kPlate;
    const std::string part = doc({
        feature("d", "derive", R"("path":)" + kdoc::quoted(file.string())),
        feature("h", "hole",
                R"("body":0,"positions":[[3,3,4]],"normal":[0,0,1],"diameter":1.5,"through":true,)"
                R"("depth":0,"holeType":"counterbore","cbDiameter":2.5,"cbDepth":1)"),
        feature("p", "patternRect",
                R"("body":0,"features":["h"],"dir1":[1,0,0],"count1":3,"spacing1":6,"dir2":[0,1,0],"count2":2,)"
                R"("spacing2":4)"),
    });
    for (const auto& status : replay(part).report.features) EXPECT_TRUE(status.ok) << status.id;
    const std::string alone = blob(part);
    ASSERT_EQ(alone.rfind("error", 0), std::string::npos) << alone;
    std::atomic<int> differ{0};
    std::vector<std::thread> jobs;
    for (int t = 0; t < 8; ++t) {
        jobs.emplace_back([&] {
            for (int round = 0; round < 2; ++round)
                if (blob(part) != alone) ++differ;
        });
    }
    for (auto& j : jobs) j.join();
    std::filesystem::remove(file);
    EXPECT_EQ(differ.load(), 0);
}

// Eight rebuilds at once, four of them cancelled from other threads while the kernel works on them
// (inside the pattern's Boolean, whose own worker threads ask the stop test too): the cancelled
// ones stop with the reason, the others answer as alone.
TEST(RebuildConcurrency, EightRebuildsAtOnceSomeCancelled) {
    const std::string alone = blob(kPlate);
    ASSERT_EQ(alone.rfind("error", 0), std::string::npos) << alone;
    auto parsed = lib::parse(long_pattern_doc());
    ASSERT_TRUE(parsed);
    std::atomic<int> differ{0}, unstopped{0};
    std::vector<std::thread> jobs;
    for (int t = 0; t < 4; ++t) {
        jobs.emplace_back([&] {
            for (int round = 0; round < 2; ++round)
                if (blob(kPlate) != alone) ++differ;
        });
        jobs.emplace_back([&] {
            rebuild::Cancel cancel;
            const rebuild::Stop stop(&cancel);
            std::promise<void> asked;
            std::atomic<bool> told{false};
            const std::function<bool()> test = [&] {
                if (!told.exchange(true)) asked.set_value();
                return stop.requested();
            };
            std::thread canceller([&] {
                if (asked.get_future().wait_for(std::chrono::minutes(5)) == std::future_status::ready)
                    cancel.cancel("cancelled");
            });
            rebuild::Model model;
            {
                const occt::StopScope scope(test);
                model = rebuild::rebuild_depth(*parsed, 0, &stop);
            }
            canceller.join();
            if (model.report.features.back().error != "not rebuilt: cancelled") ++unstopped;
        });
    }
    for (auto& j : jobs) j.join();
    EXPECT_EQ(differ.load(), 0);
    EXPECT_EQ(unstopped.load(), 0);
}

// Sheet-metal parts (flanges, a hem, a cut and a lofted flange) rebuilt with their flat patterns (a
// hidden-line projection each) eight at once: each answers as alone.
TEST(RebuildConcurrency, EightSheetRebuildsWithFlatPatternsAtOnce) {
    const std::string d = doc({
        rect_sketch("s1", 0, 0, 100, 50),
        feature("f", "smFace", R"("sketch":"s1","thickness":2,"bendRadius":2,"kFactor":0.44)"),
        feature("fl", "smFlange", R"("edge":{"body":0,"p":[50,50,2]},"angle":90,"length":20)"),
        feature("hem", "smFlange", R"("edge":{"body":0,"p":[50,0,2]},"angle":180,"length":10,"bendRadius":0.5)"),
        circle_sketch("s2", {30, 25}, 5),
        feature("cut", "smCut", R"("sketch":"s2")"),
        sketch("r1", kXY, {line("g", {0, 200}, {100, 200})}, {}),
        sketch("r2", Plane{{0, 0, 30}, {1, 0, 0}, {0, 0, 1}}, {arc("g", {50, 250}, {100, 250}, {0, 250})}, {}),
        feature("lf", "smLoft",
                R"("path":{"sketch":"r1","geom":["g"]},"path2":{"sketch":"r2","geom":["g"]},"thickness":2)"),
    });
    const std::string alone = blob(d);
    ASSERT_EQ(alone.rfind("error", 0), std::string::npos) << alone;
    ASSERT_NE(alone.find("\"flat\""), std::string::npos);
    ASSERT_EQ(alone.find("\"ok\":false"), std::string::npos) << alone.substr(0, 2000);
    std::atomic<int> differ{0};
    std::vector<std::thread> jobs;
    for (int t = 0; t < 8; ++t) {
        jobs.emplace_back([&] {
            for (int round = 0; round < 2; ++round)
                if (blob(d) != alone) ++differ;
        });
    }
    for (auto& j : jobs) j.join();
    EXPECT_EQ(differ.load(), 0);
}

// Eight form rebuilds at once, half of them a torus and its mirrored copy, half creased cubes among
// failing forms: the form surface registry is written and read by all of them (each body's faces
// are registered, the seams and boxes look them up) and every rebuild answers as alone.
TEST(RebuildConcurrency, EightFormRebuildsAtOnce) {
    const auto read = [](const std::string& name) {
        std::ifstream in(std::string(PLOVEX_TEST_DATA) + "/rebuild/corpus/" + name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string docs[2] = {read("form_torus_and_mirror.json"), read("form_creased_cube_and_failures.json")};
    std::string alone[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_FALSE(docs[i].empty());
        alone[i] = blob(docs[i]);
        ASSERT_EQ(alone[i].rfind("error", 0), std::string::npos) << alone[i];
    }
    std::atomic<int> differ{0};
    std::vector<std::thread> jobs;
    for (int t = 0; t < 8; ++t) {
        jobs.emplace_back([&, t] {
            if (blob(docs[t % 2]) != alone[t % 2]) ++differ;
        });
    }
    for (auto& j : jobs) j.join();
    EXPECT_EQ(differ.load(), 0);
}

}  // namespace
