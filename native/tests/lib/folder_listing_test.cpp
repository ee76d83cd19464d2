// The folder listing of the page's own file dialogs through the real dispatcher: names and kinds
// only, what is left out, the paths it refuses, the home folder as the start, and a large folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "model/json_reader.h"
#include "model/json_writer.h"
#include "test_shell.h"

namespace {

using Form = lib::Answer::Form;

// One listed name as read back from the answer. Fields the answer leaves out keep their zero
// defaults. `modified` is a count of milliseconds, as the check against `st_mtim.tv_sec` shows.
struct Entry {
    std::string kind;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
};

// `parent` stays empty when the answer gives null, which happens for the root. Entries are keyed
// by name, so they come back sorted by name.
struct Listing {
    std::string path;
    std::optional<std::string> parent;
    std::string home;
    std::map<std::string, Entry> entries;
};

// Reads the answer strictly: any key or value of another form fails the test.
Listing read_listing(const std::string& json) {
    using model::json::Reader;
    using model::json::ValueKind;
    Listing out;
    Reader r(json);
    r.begin_object();
    std::string key;
    while (r.next_key(key)) {
        if (key == "path") out.path = r.read_string();
        else if (key == "home") out.home = r.read_string();
        else if (key == "parent") {
            // `peek` tells a JSON null apart from a string, so that the root's missing parent
            // becomes an empty optional rather than a failed string read.
            if (r.peek() == ValueKind::Null) r.read_null();
            else out.parent = r.read_string();
        } else if (key == "entries") {
            r.begin_array();
            while (r.next_element()) {
                std::string name;
                Entry e;
                r.begin_object();
                std::string field;
                while (r.next_key(field)) {
                    if (field == "name") name = r.read_string();
                    else if (field == "kind") e.kind = r.read_string();
                    else if (field == "size") e.size = r.read_number().u;
                    else if (field == "modified") e.modified = static_cast<std::int64_t>(r.read_number().u);
                    else ADD_FAILURE() << "unexpected field " << field;
                }
                // The map would silently overwrite a name listed twice, so a duplicate is caught
                // before the insert.
                EXPECT_FALSE(out.entries.contains(name)) << name;
                out.entries[name] = e;
            }
        } else {
            ADD_FAILURE() << "unexpected key " << key;
            // Skipping the unexpected value leaves the reader at the next key, so parsing goes on
            // and `expect_end` still checks the rest.
            r.skip_value();
        }
    }
    // Any text after the closing brace fails here.
    r.expect_end();
    return out;
}

class FolderListing : public ::testing::Test {
protected:
    void SetUp() override {
        // `mkdtemp` writes over the XXXXXX in place, so the template must be a writable array.
        // Each test gets a fresh folder directly under /tmp, which is why listings of it report
        // "/tmp" as the parent.
        char tmpl[] = "/tmp/plovex-listing-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    // The path is in single quotes for the shell; it holds only the template's characters.
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    static void put(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    lib::Answer list(const std::string& p) {
        // The path goes through `write_string`, not string pasting, so the request stays one JSON
        // string whatever bytes the case holds.
        return shell.call("list_folder", "{\"path\":" + model::json::write_string(p) + "}");
    }

    std::string dir;
    test::TestShell shell;
};

TEST_F(FolderListing, ListsFoldersAndFilesByNameKindAndSizeOnly) {
    const std::string contents = "{\"secret\":\"contents stay home\"}";
    put(path("plate.plovex"), contents);
    put(path(".hidden"), "x");
    ASSERT_EQ(::mkdir(path("parts").c_str(), 0755), 0);
    put(path("parts/inner.step"), "inner");
    ASSERT_EQ(::symlink("plate.plovex", path("link-to-file").c_str()), 0);
    ASSERT_EQ(::symlink("parts", path("link-to-folder").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", path("broken-link").c_str()), 0);
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    // A lone 0xff byte is not valid UTF-8.
    put(path("bad-\xff-name"), "x");

    lib::Answer a = list(dir);
    ASSERT_EQ(a.form, Form::Json) << a.body;
    // These checks search the raw body, so neither the file's bytes nor the name inside "parts"
    // may appear anywhere in the answer.
    EXPECT_EQ(a.body.find("secret"), std::string::npos) << "no contents";
    EXPECT_EQ(a.body.find("inner"), std::string::npos) << "no deeper level";
    Listing l = read_listing(a.body);
    EXPECT_EQ(l.path, dir);
    EXPECT_EQ(l.parent, "/tmp");
    std::map<std::string, std::string> kinds;
    for (const auto& [name, e] : l.entries) kinds[name] = e.kind;
    // the pipe, the broken link and the name that is not UTF-8 are left out
    const std::map<std::string, std::string> expected = {{".hidden", "file"},
                                                         {"link-to-file", "file"},
                                                         {"link-to-folder", "folder"},
                                                         {"parts", "folder"},
                                                         {"plate.plovex", "file"}};
    EXPECT_EQ(kinds, expected);
    // The size is the byte count written: the contents string is 31 bytes. A folder reports 0.
    EXPECT_EQ(l.entries["plate.plovex"].size, contents.size());
    EXPECT_EQ(l.entries["parts"].size, 0u);
    struct stat st;
    ASSERT_EQ(::stat(path("plate.plovex").c_str(), &st), 0);
    // Integer division drops the milliseconds, so 1700000000123 ms compares as 1700000000 s.
    EXPECT_EQ(l.entries["plate.plovex"].modified / 1000, st.st_mtim.tv_sec);
}

TEST_F(FolderListing, RefusesPathsThatNameNoFolder) {
    put(path("a.plovex"), "x");
    struct Case {
        std::string path;
        std::string error_after_path;
    } cases[] = {
        {"", ": not an absolute path"},
        {"tmp", ": not an absolute path"},
        {"./x", ": not an absolute path"},
        {"~/x", ": not an absolute path"},
        {std::string("/tmp\0/x", 7), ": not an absolute path"},
        {path("missing"), ": No such file or directory (os error 2)"},
        {path("missing/deeper"), ": No such file or directory (os error 2)"},
        {path("a.plovex"), ": not a folder"},
    };
    // Each error is the asked path exactly as sent, followed by the reason. For "missing/deeper"
    // the whole asked path is named, not just its first missing part. The NUL case is built with
    // an explicit length of 7 so that the byte survives in the string.
    for (const Case& c : cases) {
        lib::Answer a = list(c.path);
        ASSERT_EQ(a.form, Form::Error) << c.path;
        EXPECT_EQ(a.body, c.path + c.error_after_path);
    }
    // A number where a string belongs is refused, with a message that names the key in backticks.
    lib::Answer wrong_type = shell.call("list_folder", "{\"path\":7}");
    EXPECT_EQ(wrong_type.form, Form::Error);
    EXPECT_NE(wrong_type.body.find("`path`"), std::string::npos) << wrong_type.body;
}

// Repeated slashes, "." and ".." are resolved and any trailing slash is dropped. The root has no
// parent, and ".." above /tmp lands on it.
TEST_F(FolderListing, AnswersInNormalFormWithTheParentToWalkUp) {
    ASSERT_EQ(::mkdir(path("sub").c_str(), 0755), 0);
    struct Case {
        std::string asked;
        std::string path;
        std::optional<std::string> parent;
    } cases[] = {
        {dir + "/sub/", dir + "/sub", dir}, {dir + "//sub/../sub/.", dir + "/sub", dir},
        {dir + "/sub/..", dir, "/tmp"},     {"/", "/", std::nullopt},
        {"/tmp/..", "/", std::nullopt},
    };
    for (const Case& c : cases) {
        lib::Answer a = list(c.asked);
        ASSERT_EQ(a.form, Form::Json) << c.asked << ": " << a.body;
        Listing l = read_listing(a.body);
        EXPECT_EQ(l.path, c.path) << c.asked;
        EXPECT_EQ(l.parent, c.parent) << c.asked;
    }
}

TEST_F(FolderListing, StartsInTheHomeFolderWithoutAPath) {
    ASSERT_EQ(::mkdir(path("home").c_str(), 0755), 0);
    put(path("home/notes.txt"), "x");
    const char* before = std::getenv("HOME");
    const std::string saved = before ? before : "";
    ::setenv("HOME", (path("home") + "/").c_str(), 1);
    lib::Answer a = shell.call("list_folder", "{}");
    lib::Answer other = list(dir);
    // HOME is restored before any ASSERT can leave the test early, so a failure cannot leak the
    // changed HOME into later tests.
    if (before) ::setenv("HOME", saved.c_str(), 1);
    else ::unsetenv("HOME");

    ASSERT_EQ(a.form, Form::Json) << a.body;
    Listing l = read_listing(a.body);
    EXPECT_EQ(l.path, path("home"));
    EXPECT_EQ(l.home, path("home"));
    EXPECT_TRUE(l.entries.contains("notes.txt"));
    // every listing names the home folder, so the page can go there from anywhere
    ASSERT_EQ(other.form, Form::Json) << other.body;
    EXPECT_EQ(read_listing(other.body).home, path("home"));
}

TEST_F(FolderListing, ListsEveryOneOfTenThousandFiles) {
    for (int k = 0; k < 10000; ++k) put(path("part-" + std::to_string(k) + ".plovex"), "");
    lib::Answer a = list(dir);
    // Only the first 200 characters are printed, because a failing answer for this folder would be
    // very long.
    ASSERT_EQ(a.form, Form::Json) << a.body.substr(0, 200);
    Listing l = read_listing(a.body);
    // Since the reader flags duplicates, a count of exactly 10000 means no file was dropped.
    ASSERT_EQ(l.entries.size(), 10000u);
    // `begin()` is the name that sorts first, "part-0.plovex".
    EXPECT_EQ(l.entries.begin()->second.kind, "file");
    EXPECT_TRUE(l.entries.contains("part-9999.plovex"));
}

}  // namespace
