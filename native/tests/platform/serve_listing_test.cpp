// The real browser front end (`plovex --serve`) serving the folder listing: refused without the
// run's token like every command, answered with it; and its answer to whether the page has to draw
// the dialogs itself (no display and no preset answers) or not (preset answers).
#include <gtest/gtest.h>

#include <string>

#include "serve_process.h"

namespace {

using serve_test::Reply;

// The program without a display; `presets` (when not empty) as the test dialog answers.
class Server : public serve_test::ServeProcess {
public:
    explicit Server(const std::string& presets) : ServeProcess({.presets = presets, .extra_env = {}, .user = 0}) {}
};

TEST(ServeListing, RefusesTheListingWithoutTheTokenAndAnswersWithIt) {
    Server server("");
    ASSERT_TRUE(server.up());
    const std::string body = "{\"path\":\"/\"}";
    for (const std::string& auth : {std::string(), std::string("Bearer wrong"), "Bearer " + server.token() + "x",
                                    server.token(), "Basic " + server.token()}) {
        Reply r = server.post("/ipc/list_folder", body, auth);
        EXPECT_EQ(r.status, 401) << auth;
        EXPECT_EQ(r.body, "missing or wrong token") << auth;
        EXPECT_EQ(r.body.find("\"entries\""), std::string::npos);
    }
    Reply ok = server.post("/ipc/list_folder", body, "Bearer " + server.token());
    EXPECT_EQ(ok.status, 200) << ok.body;
    EXPECT_TRUE(ok.body.starts_with("{\"path\":\"/\",\"parent\":null,")) << ok.body.substr(0, 200);
    Reply relative = server.post("/ipc/list_folder", "{\"path\":\"etc\"}", "Bearer " + server.token());
    EXPECT_EQ(relative.status, 422);
    EXPECT_EQ(relative.body, "etc: not an absolute path");
}

TEST(ServeListing, TellsThePageWhetherItDrawsTheDialogs) {
    struct Case {
        const char* presets;
        const char* answer;
    } cases[] = {
        {"", "false"},                                // no display, nothing preset: the page draws them
        {"{\"open\": [\"/tmp/a.plovex\"]}", "true"},  // a test script answers them
    };
    for (const Case& c : cases) {
        Server server(c.presets);
        ASSERT_TRUE(server.up());
        Reply r = server.post("/ipc/native_dialogs", "{}", "Bearer " + server.token());
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, c.answer) << c.presets;
        EXPECT_EQ(server.post("/ipc/native_dialogs", "{}", "").status, 401);
    }
}

}  // namespace
