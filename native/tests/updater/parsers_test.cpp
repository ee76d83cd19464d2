// Versions, release dates, manifests and the member rules, each as a table of cases.
#include <gtest/gtest.h>

#include "updater/manifest.h"
#include "updater/members.h"
#include "updater/minisign.h"
#include "updater/pub_date.h"
#include "updater/version.h"

namespace updater {
namespace {

// Each case says whether is_newer should rank candidate above current. The cases expect each part
// compared as a number (1.0.10 over 1.0.9), a release above its own pre-release, numeric
// pre-release parts compared as numbers (beta.10 over beta.9) and build metadata ignored. A
// two-part, leading-zero or non-version candidate is never counted newer.
TEST(Version, ComparesPartsAsNumbers) {
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    } cases[] = {
        {"1.0.10", "1.0.9", true},
        {"1.0.5", "1.0.5", false},
        {"1.0.4", "1.0.5", false},
        {"2.0.0", "1.9.99", true},
        {"1.0.6-beta.1", "1.0.5", true},
        {"1.0.5", "1.0.5-beta.2", true},
        {"1.0.5-beta.10", "1.0.5-beta.9", true},
        {"1.0.5+build.7", "1.0.5", false},
        {"banana", "1.0.5", false},
        {"1.0", "1.0.0", false},
        {"01.0.6", "1.0.5", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_newer(c.candidate, c.current), c.newer) << c.candidate << " vs " << c.current;
}

// The expected text shows the hour without a leading zero, a fraction trimmed of trailing zeros
// but kept to at least one digit, and an offset written with seconds. These inputs yield no date:
// 29 February of a non-leap year, a bare date, hour 25, no zone and trailing text.
TEST(PubDate, WritesTheDateText) {
    struct Case {
        const char* in;
        const char* out;  // nullptr: not a date
    } cases[] = {
        {"2026-12-20T09:05:07Z", "2026-12-20 9:05:07.0 +00:00:00"},
        {"2026-01-02T23:59:59.120Z", "2026-01-02 23:59:59.12 +00:00:00"},
        {"2026-01-02T00:00:00+05:30", "2026-01-02 0:00:00.0 +05:30:00"},
        {"2026-01-02T10:00:00-08:00", "2026-01-02 10:00:00.0 -08:00:00"},
        {"2024-02-29T10:00:00Z", "2024-02-29 10:00:00.0 +00:00:00"},
        {"2026-02-29T10:00:00Z", nullptr},
        {"2026-12-20", nullptr},
        {"2026-12-20T25:00:00Z", nullptr},
        {"2026-12-20T09:05:07", nullptr},
        {"2026-12-20T09:05:07Zjunk", nullptr},
    };
    for (const auto& c : cases) {
        const auto text = date_text(c.in);
        // value_or turns a missing result into a readable mismatch instead of dereferencing an
        // empty optional.
        if (c.out) EXPECT_EQ(text.value_or("(none)"), c.out) << c.in;
        else EXPECT_FALSE(text) << c.in;
    }
}

// Of the two platform entries, the expectations show linux-x86_64 being read. The leading "v" is
// dropped from the version, the unknown "extra" field is tolerated, and a null pub_date gives no
// date.
TEST(Manifest, ReadsThisPlatformsEntry) {
    const auto release = parse_manifest(R"({"version":"v1.0.6","notes":"Faster.\nSafer.","pub_date":null,
        "platforms":{"darwin-aarch64":{"url":"x","signature":"y"},
                     "linux-x86_64":{"url":"https://h/p.tar.gz","signature":"c2ln","extra":1}}})");
    // ASSERT ends the test here and prints the error, so the dereferences below never reach a
    // failed result.
    ASSERT_TRUE(release) << release.error();
    EXPECT_EQ(release->version, "1.0.6");
    EXPECT_EQ(release->notes.value_or(""), "Faster.\nSafer.");
    EXPECT_FALSE(release->date);
    EXPECT_EQ(release->url, "https://h/p.tar.gz");
    EXPECT_EQ(release->signature, "c2ln");
}

// Each manifest must be refused: no linux-x86_64 entry, an entry without a signature, no version,
// a version that is no version, a pub_date that is no date, trailing text, a top-level array and
// empty input.
TEST(Manifest, RefusesWhatItCannotUse) {
    const char* cases[] = {
        R"({"version":"1.0.6","platforms":{"darwin-aarch64":{"url":"x","signature":"y"}}})",
        R"({"version":"1.0.6","platforms":{"linux-x86_64":{"url":"x"}}})",
        R"({"platforms":{"linux-x86_64":{"url":"x","signature":"y"}}})",
        R"({"version":"soon","platforms":{"linux-x86_64":{"url":"x","signature":"y"}}})",
        R"({"version":"1.0.6","pub_date":"yesterday","platforms":{"linux-x86_64":{"url":"x","signature":"y"}}})",
        R"({"version":"1.0.6","platforms":{"linux-x86_64":{"url":"x","signature":"y"}}} trailing)",
        R"([1,2])",
        "",
    };
    for (const char* c : cases) EXPECT_FALSE(parse_manifest(c)) << c;
}

// Only refusals are checked here: keys that are not base64 or not a full key, and signatures made
// of a comment line alone or of nothing.
TEST(Minisign, RefusesMalformedKeysAndSignatures) {
    EXPECT_FALSE(parse_public_key("not base64!"));
    EXPECT_FALSE(parse_public_key("dW50cnVzdGVkIGNvbW1lbnQ6IHgK"));  // one line only
    EXPECT_FALSE(parse_signature("untrusted comment: x\n"));
    EXPECT_FALSE(parse_signature(""));
}

// Symlink targets are taken from the link's own folder: "../plovex" from lib stays inside, while
// "../x" from the top does not. Hardlink targets are taken from the top and must not name a link.
TEST(Members, AdmitsOnlyWhatStaysInside) {
    using K = MemberKind;
    struct Case {
        K kind;
        const char* path;
        const char* link;
        bool admitted;
    } cases[] = {
        {K::Folder, "./", "", true},
        {K::File, "./plovex", "", true},
        {K::Folder, "lib/", "", true},
        {K::File, "lib/a.so", "", true},
        {K::Symlink, "lib/cur", "a.so", true},
        {K::Symlink, "lib/up", "../plovex", true},
        {K::Hardlink, "lib/b.so", "lib/a.so", true},
        {K::File, "/etc/passwd", "", false},
        {K::File, "../evil", "", false},
        {K::File, "lib/../../evil", "", false},
        {K::File, "lib/cur/x", "", false},  // through a link
        {K::Symlink, "out", "../x", false},
        {K::Symlink, "lib/out", "../../x", false},
        {K::Symlink, "abs", "/etc", false},
        {K::Symlink, "mid", "lib/../../x", false},
        {K::Symlink, "lib", "elsewhere", false},  // over a folder
        {K::Hardlink, "h", "/etc/passwd", false},
        {K::Hardlink, "h2", "../x", false},
        {K::Hardlink, "h3", "lib/cur", false},  // to a link
        {K::Other, "fifo", "", false},
    };
    // One check serves every case in turn, so a case can depend on what earlier cases admitted:
    // lib/cur/x is refused only because lib/cur was admitted as a link before it.
    MemberCheck check({});
    for (const auto& c : cases) {
        // Size 0 keeps the byte cap out of these cases.
        Member m{c.path, c.kind, c.link, 0};
        EXPECT_EQ(check.admit(m).has_value(), c.admitted) << c.path << " -> " << c.link;
    }
}

// The third member exceeds most_members 2. In the second check, 600 fits, but 600 + 401 = 1001
// exceeds most_bytes 1000.
TEST(Members, CapsCountAndSize) {
    MemberCheck count({.most_members = 2, .most_bytes = 1000});
    EXPECT_TRUE(count.admit({"a", MemberKind::File, "", 10}));
    EXPECT_TRUE(count.admit({"b", MemberKind::File, "", 10}));
    EXPECT_FALSE(count.admit({"c", MemberKind::File, "", 10}));
    MemberCheck size({.most_members = 10, .most_bytes = 1000});
    EXPECT_TRUE(size.admit({"a", MemberKind::File, "", 600}));
    EXPECT_FALSE(size.admit({"b", MemberKind::File, "", 401}));
}

}  // namespace
}  // namespace updater
