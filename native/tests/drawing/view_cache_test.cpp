// The reuse of projected views: a drawing asked for again with an unchanged part is answered from
// the view cache without projecting, a changed part or a new view projects only what is new, the
// cache's bounds hold, and views projected on several threads answer what one thread answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/shape.h"
#include "kernel_docs.h"
#include "lib/project_views.h"
#include "lib/view_cache.h"

namespace {

const std::string kFront = R"({"dir":[0,-1,0],"x":[1,0,0]})";
const std::string kSide = R"({"dir":[1,0,0],"x":[0,1,0]})";
const std::string kIso = R"({"dir":[1,1,1],"x":[1,-1,0]})";
const std::string kCut = R"({"dir":[0,-1,0],"x":[1,0,0],"section":{"origin":[0,0,5]}})";

// A cylinder and a box side by side: curved and straight lines, and a body partly behind another.
std::string part_doc(double box_height) {
    using namespace kdoc;
    return doc({circle_sketch("c", {0, 0}, 5), extrude("e", "c", 20), rect_sketch("s", 8, -4, 18, 4),
                extrude("f", "s", box_height)});
}

std::string projected(const std::string& doc, const std::string& views) {
    auto out = lib::project_views_sync(doc, views);
    EXPECT_TRUE(out.has_value()) << out.error();
    return out ? lib::write_views(*out) : std::string();
}

}  // namespace

TEST(drawingViewCache, UnchangedPartIsAnsweredWithoutProjecting) {
    lib::view_cache().clear();
    const std::string views = "[" + kFront + "," + kIso + "," + kCut + "]";
    const std::uint64_t before = lib::view_projections();
    const std::string first = projected(part_doc(10), views);
    EXPECT_EQ(lib::view_projections() - before, 3u);

    const std::uint64_t hits = lib::view_cache().hits();
    EXPECT_EQ(projected(part_doc(10), views), first);
    EXPECT_EQ(lib::view_projections() - before, 3u) << "an unchanged part was projected again";
    EXPECT_EQ(lib::view_cache().hits() - hits, 3u);
}

TEST(drawingViewCache, OnlyWhatChangedIsProjected) {
    lib::view_cache().clear();
    const std::string two = "[" + kFront + "," + kIso + "]";
    const std::string first = projected(part_doc(10), two);

    // A new view beside the known ones: only it is projected, and the known ones answer as before.
    std::uint64_t before = lib::view_projections();
    const std::string three = projected(part_doc(10), "[" + kFront + "," + kIso + "," + kSide + "]");
    EXPECT_EQ(lib::view_projections() - before, 1u);
    EXPECT_EQ(three.substr(0, first.size() - 1), first.substr(0, first.size() - 1));

    // A box one unit taller is other geometry: every view is projected again and differs.
    before = lib::view_projections();
    const std::string taller = projected(part_doc(11), two);
    EXPECT_EQ(lib::view_projections() - before, 2u);
    EXPECT_NE(taller, first);
}

TEST(drawingViewCache, BoundsKeepTheMostRecentViews) {
    lib::ViewCache cache(2, 1000);
    lib::ViewOut view;
    view.lines.push_back({0, {{0, 0}, {1, 1}}});
    auto key = [](double x) {
        lib::ViewKey k;
        k.geometry = {1, 2};
        k.view.dir = {0, 0, 1};
        k.view.x = {x, 0, 0};
        k.deflection = 0.01;
        return k;
    };
    cache.store(key(1), view);
    cache.store(key(2), view);
    ASSERT_TRUE(cache.find(key(1)));  // 1 is now the most recent
    cache.store(key(3), view);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_TRUE(cache.find(key(1)));
    EXPECT_FALSE(cache.find(key(2)));
    EXPECT_TRUE(cache.find(key(3)));

    // A section at the same direction is another view; so is another deflection.
    lib::ViewKey cut = key(1);
    cut.view.section = lib::SectionReq{{0, 0, 0}};
    EXPECT_FALSE(cache.find(cut));
    lib::ViewKey finer = key(1);
    finer.deflection = 0.005;
    EXPECT_FALSE(cache.find(finer));

    // A view larger than the point budget is not kept.
    lib::ViewCache small(8, 1);
    small.store(key(1), view);
    EXPECT_EQ(small.size(), 0u);
}

TEST(drawingViewCache, ThreadsAnswerWhatOneThreadAnswers) {
    auto cylinder = occt::cylinder({0, 0, 0}, {0, 0, 1}, 5, 20);
    auto cone = occt::cone({12, 0, 0}, {0, 1, 1}, 4, 1, 10);
    ASSERT_TRUE(cylinder && cone);
    const std::vector<occt::Shape> bodies{*cylinder, *cone};
    auto whole = occt::compound(bodies);
    ASSERT_TRUE(whole) << whole.error();
    auto views = lib::read_views("[" + kFront + "," + kSide + "," + kIso + "," + kCut + "," + kFront + "]");
    ASSERT_TRUE(views) << views.error();
    const std::string serial = lib::write_views(lib::project_shape(*whole, *views, 0.01, 1));
    for (unsigned workers : {2u, 5u, 8u})
        EXPECT_EQ(lib::write_views(lib::project_shape(*whole, *views, 0.01, workers)), serial) << workers << " workers";
}
