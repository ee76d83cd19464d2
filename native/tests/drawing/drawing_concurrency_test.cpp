// Projections and rebuilds running at once on documents whose body comes from the same cached STEP
// import, so that the jobs share its faces: the rebuilds mesh (copies of) them while the
// projections take boxes of them and remove hidden lines. Every job must answer as it would alone.
// Run under ThreadSanitizer by scripts/tsan-drawing.
#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "../exchange/exchange_files.h"
#include "../exchange/step_files.h"
#include "../lib/test_shell.h"
#include "kernel_docs.h"
#include "model/json_writer.h"

namespace {

using DrawingConcurrency = xfiles::TempFolder;
using lib::Answer;

std::string import_doc(const std::string& file) {
    using namespace kdoc;
    return doc({rect_sketch("s", 100, 0, 110, 10), extrude("e", "s", 10),
                feature("i", "import", "\"path\":" + model::json::write_string(file))});
}

}  // namespace

TEST_F(DrawingConcurrency, TwoProjectionsAndTwoRebuildsShareShapes) {
    const std::string file = path("shared.step");
    xfiles::write_cylinders(file, 2);
    const std::string doc = import_doc(file);
    const std::string views = R"([{"dir":[0,-1,0],"x":[1,0,0]},{"dir":[1,1,1],"x":[1,-1,0]},)"
                              R"({"dir":[1,0,0],"x":[0,1,0],"section":{"origin":[2,0,5]}}])";
    const std::string project_args = R"({"doc":)" + model::json::write_string(doc) + R"(,"views":)" + views + "}";
    const std::string rebuild_args = R"({"doc":)" + model::json::write_string(doc) + "}";

    test::TestShell shell(4);
    std::string alone;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::future<Answer>> answers;
        auto start = [&](const char* command, const std::string& args) {
            auto promise = std::make_shared<std::promise<Answer>>();
            answers.push_back(promise->get_future());
            ASSERT_TRUE(lib::dispatch(command, args, shell, [promise](Answer a) { promise->set_value(std::move(a)); }));
        };
        if (round == 0) {
            start("project_views", project_args);
            const Answer first = answers[0].get();
            ASSERT_TRUE(first.ok()) << first.body;
            alone = first.body;
            continue;
        }
        start("project_views", project_args);
        start("rebuild", rebuild_args);
        start("project_views", project_args);
        start("rebuild", rebuild_args);
        for (int k = 0; k < 4; ++k) {
            const Answer a = answers[k].get();
            ASSERT_TRUE(a.ok()) << k << ": " << a.body;
            if (k % 2 == 0) {
                EXPECT_EQ(a.body, alone) << "projection " << k;
            }
        }
    }
    EXPECT_NE(alone.find("[4,[["), std::string::npos) << "the section view has its cut outline";
    EXPECT_EQ(alone.find("\"error\":\""), std::string::npos) << alone.substr(0, 400);
}
