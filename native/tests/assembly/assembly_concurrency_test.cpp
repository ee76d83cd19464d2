// Assembly requests and rebuilds running at once through the service's job pool. The parts are a
// cube and a document whose bodies come from one cached STEP import, so every job shares that
// import's shapes: interference checks and projections place them, a STEP export writes them, and
// rebuilds of the import document mesh them; beside them one request is cancelled as it starts
// and an update check asks a server on 127.0.0.1. Every job must answer as it would alone. Run
// under ThreadSanitizer by scripts/tsan-assembly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>

#include "../exchange/exchange_files.h"
#include "../exchange/step_files.h"
#include "../lib/test_shell.h"
#include "../updater/test_server.h"
#include "kernel_docs.h"
#include "model/json_writer.h"

namespace {

using AssemblyConcurrency = xfiles::TempFolder;
using lib::Answer;
using model::json::write_string;

std::string import_doc(const std::string& file) {
    using namespace kdoc;
    return doc({rect_sketch("s", 100, 0, 110, 10), extrude("e", "s", 10),
                feature("i", "import", "\"path\":" + write_string(file))});
}

std::string cube_doc() { return kdoc::doc({kdoc::rect_sketch("s", 0, 0, 10, 10), kdoc::extrude("e", "s", 10)}); }

// Two instances of the import document overlapping by half, and a cube inside the first one's
// extruded block: three pairs that overlap.
std::string request_body(const std::string& imported, const std::string& extra) {
    return R"({"parts":[{"doc":)" + write_string(imported) + R"(,"name":"Imported"},{"doc":)" +
           write_string(cube_doc()) + R"(,"name":"Cube"}],"insts":[)" +
           R"({"part":0,"name":"Imported:1","m":[1,0,0,0,0,1,0,0,0,0,1,0]},)" +
           R"({"part":0,"name":"Imported:2","m":[1,0,0,5,0,1,0,0,0,0,1,0]},)" +
           R"({"part":1,"name":"Cube:1","m":[1,0,0,102,0,1,0,0,0,0,1,0]}])" + extra + "}";
}

std::string args(const std::string& kind, const std::string& body) {
    return R"({"kind":)" + write_string(kind) + R"(,"body":)" + write_string(body) + "}";
}

}  // namespace

TEST_F(AssemblyConcurrency, RequestsAndRebuildsShareShapesAndAnswerAsAlone) {
    const std::string file = path("shared.step");
    xfiles::write_cylinders(file, 2);
    const std::string imported = import_doc(file);
    const std::string interference = args("interference", request_body(imported, ""));
    const std::string project = args(
        "project", request_body(imported, R"(,"views":[{"dir":[0,-1,0],"x":[1,0,0]},{"dir":[1,1,1],"x":[1,-1,0]}])"));
    const std::string rebuild = R"({"doc":)" + write_string(imported) + "}";
    auto export_args = [&](int n) {
        const std::string out = path("kit" + std::to_string(n) + ".step");
        return args("export", request_body(imported, R"(,"name":"Kit","path":)" + write_string(out)));
    };

    updater_test::TestServer server;
    server.route("/latest.json", updater_test::Route{204, ""});
    ::setenv("PLOVEX_UPDATE_URL", server.url("/latest.json").c_str(), 1);
    test::TestShell shell(4);
    const Answer hits_alone = shell.call("assembly_request", interference);
    ASSERT_TRUE(hits_alone.ok()) << hits_alone.body;
    ASSERT_EQ(hits_alone.body.rfind(R"([{"a":0,"b":1,"volume":)", 0), 0u) << hits_alone.body;
    const Answer views_alone = shell.call("assembly_request", project);
    ASSERT_TRUE(views_alone.ok()) << views_alone.body;
    EXPECT_EQ(views_alone.body.find("\"error\":\""), std::string::npos) << views_alone.body.substr(0, 400);

    for (int round = 0; round < 2; ++round) {
        std::vector<std::future<Answer>> answers;
        auto start = [&](const char* command, const std::string& a) {
            auto promise = std::make_shared<std::promise<Answer>>();
            answers.push_back(promise->get_future());
            auto cancel = std::make_shared<rebuild::Cancel>();
            EXPECT_TRUE(lib::dispatch(
                command, a, shell, [promise](Answer r) { promise->set_value(std::move(r)); }, cancel));
            return cancel;
        };
        start("assembly_request", interference);
        start("assembly_request", project);
        start("rebuild", rebuild);
        start("assembly_request", export_args(round));
        start("assembly_request", interference);
        start("rebuild", rebuild);
        start("assembly_request", interference)->cancel(lib::kClientGoneText);
        start("update_check", "{}");
        for (std::size_t k = 0; k < answers.size(); ++k) {
            const Answer a = answers[k].get();
            if (k == 6) {
                EXPECT_EQ(a.body, lib::kClientGoneText) << "the cancelled request";
                continue;
            }
            ASSERT_TRUE(a.ok()) << k << ": " << a.body;
            if (k == 0 || k == 4) {
                EXPECT_EQ(a.body, hits_alone.body) << "interference " << k;
            } else if (k == 1) {
                EXPECT_EQ(a.body, views_alone.body) << "projection";
            } else if (k == 3) {
                EXPECT_EQ(a.body, "{}");
            } else if (k == 7) {
                EXPECT_NE(a.body.find(R"("available":null)"), std::string::npos) << a.body;
            }
        }
        EXPECT_GT(std::filesystem::file_size(path("kit" + std::to_string(round) + ".step")), 0u);
    }
    ::unsetenv("PLOVEX_UPDATE_URL");
}
