// The file commands through the real dispatcher: what they write, read and answer, and that a
// failed write never destroys the file it was replacing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "lib/file_commands.h"
#include "lib/replace_file.h"
#include "model/json_writer.h"
#include "test_shell.h"

namespace {

using model::json::write_string;

// Each test gets a fresh folder, made by mkdtemp and removed in TearDown, so file names can repeat
// from one test to the next.
class FileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so the template has to be a writable array, not a
        // string literal.
        char tmpl[] = "/tmp/plovex-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    // The temporary ofstream is destroyed at the end of the statement, so the bytes are flushed
    // and the file is closed before the next line reads it.
    static void put(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    // A file that cannot be opened reads as the empty string, because no characters get extracted.
    static std::string get(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // stat follows symbolic links, so a link whose target is missing counts as not existing.
    static bool exists(const std::string& p) {
        struct stat st;
        return ::stat(p.c_str(), &st) == 0;
    }
    // Names in the folder, to see that no temporary file is left behind.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        // The opendir result is used without a check: the fixture's folder is expected to exist.
        DIR* d = ::opendir(dir.c_str());
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
        return names;
    }
    // Builds the command's JSON arguments with each value escaped; for example args("/t/a",
    // "text", "hi") gives {"path":"/t/a","text":"hi"}. With no key, only the path is included.
    std::string args(const std::string& p, const char* key = nullptr, const std::string& value = "") const {
        std::string a = "{\"path\":" + write_string(p);
        if (key) a += ",\"" + std::string(key) + "\":" + write_string(value);
        return a + "}";
    }

    std::string dir;
    test::TestShell shell;
};

using Form = lib::Answer::Form;

// The cases cover a new file, a long file replaced by shorter text (which must leave no tail of
// the old content), empty text, and multibyte UTF-8 that must be written byte for byte.
TEST_F(FileCommands, SaveTextWritesWholeFileAndAnswersNull) {
    struct Case {
        std::string before;  // empty: no file yet
        std::string text;
    } cases[] = {{"", "hello"},
                 {"old content that is longer", "new"},
                 {"something", ""},
                 {"", ""},
                 {"", "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x94\xA9"}};
    for (const Case& c : cases) {
        const std::string p = path("doc.plovex");
        ::unlink(p.c_str());
        if (!c.before.empty()) put(p, c.before);
        lib::Answer a = shell.call("save_text", args(p, "text", c.text));
        EXPECT_EQ(a.form, Form::Null) << a.body;
        EXPECT_TRUE(exists(p));
        EXPECT_EQ(get(p), c.text);
        // A listing that holds only the target shows that no temporary file was left behind.
        EXPECT_EQ(listing(), std::vector<std::string>{"doc.plovex"});
    }
}

TEST_F(FileCommands, LoadAnswersTextOrBytesOrTheFileError) {
    const std::string good = path("good.txt"), bad = path("latin1.txt"), missing = path("missing.txt");
    put(good, "line 1\n\"quoted\" \xC3\xA9");
    // The length argument keeps the NUL byte; without it the string would stop at the NUL and drop
    // the last two bytes.
    put(bad, std::string("caf\xE9\x00\xFF", 6));

    lib::Answer text = shell.call("load_text", args(good));
    ASSERT_EQ(text.form, Form::Json);
    EXPECT_EQ(text.body, write_string("line 1\n\"quoted\" \xC3\xA9"));

    // Bytes that are not valid UTF-8 make load_text fail, while load_bytes answers the same file
    // unchanged.
    lib::Answer not_utf8 = shell.call("load_text", args(bad));
    ASSERT_EQ(not_utf8.form, Form::Error);
    EXPECT_EQ(not_utf8.body, bad + ": stream did not contain valid UTF-8");

    lib::Answer bytes = shell.call("load_bytes", args(bad));
    ASSERT_EQ(bytes.form, Form::Bytes);
    EXPECT_EQ(bytes.body, std::string("caf\xE9\x00\xFF", 6));

    for (const char* command : {"load_text", "load_bytes"}) {
        lib::Answer a = shell.call(command, args(missing));
        ASSERT_EQ(a.form, Form::Error) << command;
        EXPECT_EQ(a.body, missing + ": No such file or directory (os error 2)") << command;
    }
}

TEST_F(FileCommands, SaveBase64DecodesStrictlyAndLeavesTargetOnFailure) {
    struct Case {
        const char* data;
        bool ok;
        std::string written;
    } cases[] = {
        {"aGk=", true, "hi"},  {"aGVsbG8=", true, "hello"}, {"AAEC/w==", true, std::string("\x00\x01\x02\xFF", 4)},
        {"", true, ""},        {"aGk", false, ""},  // padding removed
        {"aG k=", false, ""},                       // a blank inside
        {"aGk=\n", false, ""},                      // a line break
        {"aGl=", false, ""},                        // unused bits not zero
        {"aGk==", false, ""},                       // too much padding
        {"a=Gk", false, ""},                        // padding in the middle
        {"aGk_", false, ""},                        // not the standard alphabet
    };
    const std::string p = path("render.png");
    for (const Case& c : cases) {
        // The previous bytes are restored before each case, so a failed decode can be checked to
        // leave them untouched.
        put(p, "previous bytes");
        lib::Answer a = shell.call("save_base64", args(p, "data", c.data));
        if (c.ok) {
            EXPECT_EQ(a.form, Form::Null) << c.data << ": " << a.body;
            EXPECT_EQ(get(p), c.written) << c.data;
        } else {
            EXPECT_EQ(a.form, Form::Error) << c.data;
            EXPECT_TRUE(a.body.starts_with("invalid base64")) << a.body;
            EXPECT_EQ(get(p), "previous bytes") << c.data;
        }
    }
}

TEST_F(FileCommands, MissingFolderIsNotCreated) {
    const std::string folder = path("no-such-folder");
    const std::string p = folder + "/doc.plovex";
    lib::Answer a = shell.call("save_text", args(p, "text", "x"));
    ASSERT_EQ(a.form, Form::Error);
    // The parent folder is not created: the save fails with the system's error, and the folder
    // still does not exist afterwards.
    EXPECT_EQ(a.body, p + ": No such file or directory (os error 2)");
    EXPECT_FALSE(exists(folder));
    lib::Answer b = shell.call("save_base64", args(p, "data", "aGk="));
    EXPECT_EQ(b.body, p + ": No such file or directory (os error 2)");
    EXPECT_FALSE(exists(folder));
}

// A disk that fills up in the middle of a write: the size limit makes the write fail after a few
// bytes. The old file must come through whole and no temporary file may stay.
TEST_F(FileCommands, FailedWriteLeavesThePreviousFileWhole) {
    const std::string p = path("part.plovex");
    const std::string previous = "{\"format\":\"plovex\",\"version\":1}";
    put(p, previous);
    // Forking confines the file size limit to the child, so the test process itself can still
    // write.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // This is called before the limit is set, so that going over the limit shows up as an
        // error from the write instead of a signal that ends the child.
        lib::ignore_file_size_signal();
        // An 8-byte limit against 4096 bytes of text makes the write fail early, and the 31-byte
        // old file is larger than the limit as well.
        rlimit limit{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto r = lib::save_text(p, std::string(4096, 'x'));
        bool good_error = !r && r.error().starts_with(p + ": File too large (os error 27)");
        ::_exit(good_error ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "save_text did not report the failed write";
    EXPECT_EQ(get(p), previous);
    EXPECT_EQ(listing(), std::vector<std::string>{"part.plovex"});
}

TEST_F(FileCommands, ReadOnlyTargetsAreRefusedAndKept) {
    // The superuser ignores permission bits, so the refusals below would not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string p = path("locked.plovex");
    put(p, "keep me");
    ::chmod(p.c_str(), 0444);
    lib::Answer a = shell.call("save_text", args(p, "text", "new"));
    EXPECT_EQ(a.body, p + ": Permission denied (os error 13)");
    EXPECT_EQ(get(p), "keep me");

    const std::string sub = path("ro");
    ::mkdir(sub.c_str(), 0555);
    lib::Answer b = shell.call("save_text", args(sub + "/x.txt", "text", "new"));
    EXPECT_EQ(b.body, sub + "/x.txt: Permission denied (os error 13)");
}

TEST_F(FileCommands, ReplacingKeepsModeAndFollowsLinks) {
    const std::string real = path("real.plovex"), link = path("link.plovex");
    put(real, "old");
    ::chmod(real.c_str(), 0640);
    // The save goes to the link. lstat then confirms the link is still a link, and the target
    // receives the new text with its 0640 mode kept.
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    lib::Answer a = shell.call("save_text", args(link, "text", "new"));
    ASSERT_EQ(a.form, Form::Null) << a.body;
    struct stat st;
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(get(real), "new");
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
