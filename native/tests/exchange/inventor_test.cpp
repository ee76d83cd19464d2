// The Inventor hand-off: cache names, the lookup's refusals and its time rule, and the
// convert_inventor command through the real dispatcher.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "../lib/test_shell.h"
#include "exchange_files.h"
#include "lib/inventor.h"

namespace {

using InventorTest = xfiles::TempFolder;

// Sets both times to the given seconds and nanoseconds, so the time comparison can be tested to
// the nanosecond.
void set_mtime(const std::string& path, time_t seconds, long nanoseconds = 0) {
    const struct timespec t[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), t, 0), 0);
}

TEST(InventorNames, TheHashIsSipHashOfThePathText) {
    // Pins the hash of this exact path text. The cache name is the stem, '-', 16 hex digits and
    // ".stp".
    EXPECT_EQ(inventor::path_hash("/tmp/bracket.ipt"), 0x333e5ba6785d719cULL);
    EXPECT_EQ(inventor::cache_name("/tmp/bracket.ipt"), "bracket-333e5ba6785d719c.stp");
    // Letter case and spelling change the name: both the stem and the hash.
    const std::string upper = inventor::cache_name("/tmp/Bracket.IPT");
    // rfind(prefix, 0) == 0 tests for a prefix.
    EXPECT_EQ(upper.rfind("Bracket-", 0), 0u);
    // Both names begin with 8 characters ("Bracket-" or "bracket-"), so substr(8) compares the
    // hash and extension alone.
    EXPECT_NE(upper.substr(8), inventor::cache_name("/tmp/bracket.ipt").substr(8));
    // The path text is hashed as given, without being made canonical, so a different spelling of
    // the same file gives a different name.
    EXPECT_NE(inventor::cache_name("tmp/../tmp/bracket.ipt"), inventor::cache_name("/tmp/bracket.ipt"));
    // A stem that is not UTF-8 is written as "inventor".
    EXPECT_EQ(inventor::cache_name("/tmp/\xff\xfe.ipt").rfind("inventor-", 0), 0u);
    // 2 for "x-", 16 hex digits and 4 for ".stp": 22 characters.
    EXPECT_EQ(inventor::cache_name("/tmp/x.iam").size(), std::string("x-").size() + 16 + 4);
}

TEST_F(InventorTest, OnlyIptAndIamAreTakenAndTheSourceMustExist) {
    const std::string cache = path("cache/inventor");
    // Only a .ipt or .iam extension on a non-empty stem is taken: ".ipt" alone, "a.ipt.bak" and
    // "ipt" are refused with kNotInventor.
    for (const std::string name : {"model.step", "ipt", "a.ipt.bak", ".ipt", "noext"}) {
        const std::string source = path(name);
        xfiles::write(source, "x");
        auto r = inventor::to_step(source, cache);
        ASSERT_FALSE(r) << name;
        EXPECT_EQ(r.error(), inventor::kNotInventor) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(cache));  // refused before anything is looked at
    const std::string missing = path("gone.ipt");
    // A name that passes the extension test is then looked up on disk, and a missing file gives
    // the system's text with its path.
    auto r = inventor::to_step(missing, cache);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), missing + ": No such file or directory (os error 2)");
}

// A conversion as new as the source is taken; one second older is not; none at all is not.
TEST_F(InventorTest, TheCachedConversionMustNotBeOlderThanTheSource) {
    const std::string cache = path("deep/cache/inventor");
    for (const std::string name : {"Bracket.IPT", "bracket.ipt", "Frame.iam"}) {
        SCOPED_TRACE(name);
        const std::string source = path(name);
        xfiles::write(source, "inventor bytes");
        set_mtime(source, 1700000000, 500);

        auto none = inventor::to_step(source, cache);
        ASSERT_FALSE(none);
        EXPECT_EQ(none.error(), inventor::kNeedsInventor);
        EXPECT_TRUE(std::filesystem::is_directory(cache));  // made on the way, parents included

        const std::string converted = cache + "/" + inventor::cache_name(source);
        xfiles::write(converted, "ISO-10303-21;");
        // Same seconds and nanoseconds as the source: "not older" includes equal.
        set_mtime(converted, 1700000000, 500);
        auto same = inventor::to_step(source, cache);
        ASSERT_TRUE(same) << same.error();
        EXPECT_EQ(*same, converted);

        // One second older than the source counts as stale, so the answer goes back to
        // kNeedsInventor.
        set_mtime(converted, 1699999999, 500);
        auto older = inventor::to_step(source, cache);
        ASSERT_FALSE(older);
        EXPECT_EQ(older.error(), inventor::kNeedsInventor);
    }
    // Letter case changes both the stem and the hash, so the three sources leave three files.
    EXPECT_EQ(xfiles::listing(cache).size(), 3u);  // Bracket.IPT and bracket.ipt differ
}

TEST_F(InventorTest, AFolderThatCannotBeMadeAnswersTheSystemsText) {
    const std::string source = path("a.ipt");
    xfiles::write(source, "x");
    const std::string blocker = path("file");
    xfiles::write(blocker, "x");
    // The parent of the folder is a regular file, so creating the folder fails and the error is
    // the system's text alone, without a path.
    auto r = inventor::to_step(source, blocker + "/inventor");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Not a directory (os error 20)");
}

// The command looks under shell.cache + "/inventor/". A conversion one second newer than the
// source is found and comes back as a JSON string.
TEST_F(InventorTest, TheCommandLooksInTheApplicationCacheFolder) {
    test::TestShell shell;
    shell.cache = path("app-cache");
    const std::string source = path("part.ipt");
    xfiles::write(source, "x");
    set_mtime(source, 1700000000);
    const std::string args = "{\"path\":\"" + source + "\"}";
    lib::Answer none = shell.call("convert_inventor", args);
    ASSERT_EQ(none.form, lib::Answer::Form::Error);
    EXPECT_EQ(none.body, inventor::kNeedsInventor);

    const std::string converted = path("app-cache/inventor/") + inventor::cache_name(source);
    xfiles::write(converted, "ISO-10303-21;");
    set_mtime(converted, 1700000001);
    lib::Answer found = shell.call("convert_inventor", args);
    ASSERT_EQ(found.form, lib::Answer::Form::Json) << found.body;
    EXPECT_EQ(found.body, "\"" + converted + "\"");
}

}  // namespace
