// The command dispatcher: lookup, argument reading, main-thread commands and jobs.
#include <gtest/gtest.h>

#include <Standard_DomainError.hxx>

#include <cstdlib>
#include <future>
#include <stdexcept>

#include "lib/args.h"
#include "lib/jobs.h"
#include "model/json_writer.h"
#include "test_shell.h"

namespace {

using Form = lib::Answer::Form;

// The dispatcher's name table must match this list in content and in order, since the two vectors
// are compared element by element. Lookup is exact: each probe below differs from "rebuild" or
// "save_text" by case, a trailing blank, a missing or extra letter or a dash, or is empty, and
// none of them may match.
TEST(Dispatcher, KnowsExactlyItsSixteenCommands) {
    const std::vector<std::string_view> expected = {
        "rebuild",        "project_views",  "export_model", "convert_inventor", "assembly_request", "update_check",
        "update_install", "update_restart", "save_text",    "load_text",        "load_bytes",       "list_folder",
        "native_dialogs", "save_base64",    "app_ready",    "splash_status"};
    EXPECT_EQ(lib::command_names(), expected);
    test::TestShell shell;
    for (const char* name : {"Rebuild", "REBUILD", "rebuild ", "", "rebuil", "rebuilds", "save-text"}) {
        bool replied = false;
        // An unknown name makes dispatch return false without ever calling the reply callback, so
        // the caller can tell that no answer will come.
        EXPECT_FALSE(lib::dispatch(name, "{}", shell, [&](lib::Answer) { replied = true; })) << name;
        EXPECT_FALSE(replied) << name;
    }
}

// Each case breaks one argument: the key is missing, null, of the wrong JSON type, or a list whose
// items have the wrong shape (a two-part color, a number among names). The error must quote both
// the key and the command in backticks.
TEST(Dispatcher, ArgumentErrorsNameTheKeyAndTheCommand) {
    struct Case {
        const char* command;
        const char* args;
        const char* key;
    } cases[] = {
        {"load_text", "{}", "path"},
        {"load_text", "{\"path\":null}", "path"},
        {"load_text", "{\"path\":42}", "path"},
        {"save_text", "{\"path\":\"/tmp/x\"}", "text"},
        {"save_text", "{\"path\":\"/tmp/x\",\"text\":[\"a\"]}", "text"},
        {"splash_status", "{\"text\":\"a\",\"pct\":\"50\"}", "pct"},
        {"rebuild", "{\"doc\":{\"features\":[]}}", "doc"},
        {"project_views", "{\"doc\":\"{}\",\"views\":{}}", "views"},
        {"export_model", "{\"doc\":\"{}\",\"path\":\"/tmp/x\",\"format\":\"step\",\"colors\":[[1,0]]}", "colors"},
        {"export_model", "{\"doc\":\"{}\",\"path\":\"/tmp/x\",\"format\":\"step\",\"names\":[1]}", "names"},
    };
    test::TestShell shell;
    for (const Case& c : cases) {
        lib::Answer a = shell.call(c.command, c.args);
        ASSERT_EQ(a.form, Form::Error) << c.command << " " << c.args;
        EXPECT_NE(a.body.find("`" + std::string(c.key) + "`"), std::string::npos) << a.body;
        EXPECT_NE(a.body.find("`" + std::string(c.command) + "`"), std::string::npos) << a.body;
    }
    // Arguments that are a JSON array instead of an object still give an error, and that error
    // names the command.
    lib::Answer not_object = shell.call("load_text", "[\"/tmp/x\"]");
    EXPECT_EQ(not_object.form, Form::Error);
    EXPECT_NE(not_object.body.find("load_text"), std::string::npos);
}

TEST(Dispatcher, OptionalArgumentsAbsentOrNullReadTheSame) {
    // The third field set to true marks an argument as optional; "doc" has no third field and must
    // be present.
    const lib::ArgSpec specs[] = {{"doc", lib::ArgType::Text},
                                  {"names", lib::ArgType::TextList, true},
                                  {"colors", lib::ArgType::ColorList, true},
                                  {"name", lib::ArgType::Text, true}};
    // An optional key that is left out and one that is given as null must read the same: has() is
    // false for both.
    auto absent = lib::read_args("export_model", specs, R"({"doc":"d"})");
    auto nulls = lib::read_args("export_model", specs, R"({"doc":"d","names":null,"colors":null,"name":null})");
    ASSERT_TRUE(absent && nulls);
    for (const char* key : {"names", "colors", "name"}) {
        EXPECT_FALSE(absent->has(key)) << key;
        EXPECT_FALSE(nulls->has(key)) << key;
    }
    // A key the table does not list is ignored, even when its value is nested. A null inside the
    // color list becomes an empty entry rather than an error.
    auto given = lib::read_args(
        "export_model", specs,
        R"({"unknown":{"x":[1]},"doc":"d","names":["a","b"],"colors":[[1,0.5,0],null],"name":"P"})");
    ASSERT_TRUE(given) << given.error();
    EXPECT_EQ(given->texts("names"), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(given->colors("colors").size(), 2u);
    // Each color entry is an optional array of three doubles, so [1,0.5,0] reads as {1, 0.5, 0}.
    EXPECT_EQ(given->colors("colors")[0], (std::array<double, 3>{1, 0.5, 0}));
    EXPECT_FALSE(given->colors("colors")[1].has_value());
    EXPECT_EQ(given->text("name"), "P");
    // a key the command's table does not name is the table's fault, never another argument
    EXPECT_THROW(given->text("nmae"), std::logic_error);
}

// The three document commands read the same "doc" argument and must answer the same reader error.
// Positions are 1-based: in `{"features": []} x` the stray x is character 18, and in `{}` the
// missing field is reported at the closing brace, column 2.
TEST(Dispatcher, DocumentJobsAnswerTheReadersError) {
    struct Case {
        const char* doc;
        const char* error;
    } cases[] = {
        {"<part/>", "document error: expected value at line 1 column 1"},
        {"{\"features\": []} x", "document error: trailing characters at line 1 column 18"},
        {"{}", "document error: missing field `features` at line 1 column 2"},
    };
    test::TestShell shell;
    for (const Case& c : cases) {
        for (const char* command : {"rebuild", "project_views", "export_model"}) {
            // The document goes in as a JSON string, so write_string escapes it. The views, path
            // and format keys satisfy the other arguments of all three commands, so only the
            // document can fail.
            std::string args = "{\"doc\":" + model::json::write_string(c.doc) +
                               ",\"views\":[],\"path\":\"/tmp/x.step\",\"format\":\"step\"}";
            lib::Answer a = shell.call(command, args);
            ASSERT_EQ(a.form, Form::Error) << command;
            EXPECT_EQ(a.body, c.error) << command;
        }
    }
}

TEST(Dispatcher, AssemblyRequestsAnswerTheReadersMessageForABrokenBody) {
    test::TestShell shell;
    lib::Answer a = shell.call("assembly_request", R"({"kind":"project","body":"{}"})");
    EXPECT_EQ(a.form, Form::Error);
    // rfind with start 0 returns 0 only when the body begins with the prefix, which makes it a
    // starts-with test.
    EXPECT_EQ(a.body.rfind("bad assembly request: ", 0), 0u) << a.body;
}

TEST(Dispatcher, UpdateCommandsAnswerTheUpdatersErrors) {
    test::TestShell shell;
    ::setenv("PLOVEX_UPDATE_URL", "http://[::1", 1);
    lib::Answer check = shell.call("update_check", "{}");
    ::unsetenv("PLOVEX_UPDATE_URL");
    ASSERT_EQ(check.form, Form::Error);
    EXPECT_TRUE(check.body.starts_with("PLOVEX_UPDATE_URL: ")) << check.body;
    // With no successful check before it, an install has nothing waiting and answers a fixed
    // message.
    lib::Answer install = shell.call("update_install", "{}");
    ASSERT_EQ(install.form, Form::Error);
    EXPECT_EQ(install.body, "No update waiting - check for updates again");
}

TEST(Dispatcher, ConvertInventorNeedsTheCacheFolderBeforeAnyJob) {
    test::TestShell shell;
    // The cache folder is cleared first, so the error must come from the check that runs before
    // any job starts.
    shell.cache.reset();
    lib::Answer a = shell.call("convert_inventor", R"({"path":"/tmp/a.ipt"})");
    ASSERT_EQ(a.form, Form::Error);
    EXPECT_NE(a.body.find("cache"), std::string::npos) << a.body;
}

TEST(Dispatcher, SeveralJobsRunAtOnceAndAllAnswer) {
    test::TestShell shell(4);
    std::vector<std::future<lib::Answer>> answers;
    for (int k = 0; k < 8; ++k) {
        // The promise lives in a shared_ptr because the callback holds a copy of it and may run on
        // a worker after this loop iteration has ended.
        auto promise = std::make_shared<std::promise<lib::Answer>>();
        answers.push_back(promise->get_future());
        // Odd k sends an empty part and even k a feature with no id. In `{"features":[{}]}` the
        // `{}` closes at column 15, which is where the missing `id` is reported.
        std::string doc = k % 2 ? "{\"features\":[]}" : "{\"features\":[{}]}";
        ASSERT_TRUE(lib::dispatch("rebuild", "{\"doc\":" + model::json::write_string(doc) + "}", shell,
                                  [promise](lib::Answer a) { promise->set_value(std::move(a)); }));
    }
    for (int k = 0; k < 8; ++k) {
        // get() waits for that particular job, so it does not matter in which order the jobs
        // finish.
        lib::Answer a = answers[k].get();
        // An empty part answers the binary rebuild reply; a feature without id the document error.
        EXPECT_EQ(a.form, k % 2 ? Form::Bytes : Form::Error);
        if (k % 2 == 0) {
            EXPECT_EQ(a.body, "document error: missing field `id` at line 1 column 15");
        }
    }
}

TEST(Dispatcher, WindowCommandsReachTheShell) {
    test::TestShell shell;
    // The status text holds a quote and a newline, which must come out escaped inside the script's
    // string literal. A pct of 35.0 is written as 35.
    lib::Answer s = shell.call("splash_status", R"({"text":"Say \"hi\"\nnow","pct":35.0})");
    EXPECT_EQ(s.form, Form::Null);
    lib::Answer r = shell.call("app_ready", "{}");
    EXPECT_EQ(r.form, Form::Null);
    // The shell records its requests in order: the splash status script, then showing and focusing
    // the main window, then closing the splash.
    const std::vector<std::string> expected = {
        "eval splash window.setStatus && window.setStatus(\"Say \\\"hi\\\"\\nnow\", 35)", "show main focus",
        "close splash"};
    EXPECT_EQ(shell.requests, expected);
    shell.call("update_restart", "{}");
    EXPECT_EQ(shell.restarts, 1);
}

// run_guarded turns anything thrown into an error answer that names the job. A
// Standard_DomainError is reported with its type name before its message, a std exception by its
// what() text, and a thrown non-exception value such as 42 as "unknown exception". A job that
// returns normally passes its answer through.
TEST(Dispatcher, AnythingAJobThrowsBecomesItsErrorText) {
    struct Case {
        std::function<lib::Answer()> job;
        std::string error;
    } cases[] = {
        {[]() -> lib::Answer { throw Standard_DomainError("bad radius"); },
         "job `rebuild` broke down: Standard_DomainError: bad radius"},
        {[]() -> lib::Answer { throw std::runtime_error("out of luck"); }, "job `rebuild` broke down: out of luck"},
        {[]() -> lib::Answer { throw 42; }, "job `rebuild` broke down: unknown exception"},
        {[]() { return lib::Answer::json("[1]"); }, ""},
    };
    for (const Case& c : cases) {
        lib::Answer a = lib::run_guarded("rebuild", c.job);
        // An empty expected error marks the case that must succeed.
        if (c.error.empty()) {
            EXPECT_EQ(a.form, Form::Json);
        } else {
            EXPECT_EQ(a.form, Form::Error);
            EXPECT_EQ(a.body, c.error);
        }
    }
}

}  // namespace
