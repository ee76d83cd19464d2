/*
 * read_dialog_request turns a dialog's JSON options into a request for its kind, or into an error
 * text that starts "invalid options for the <kind> dialog:". path_with_extension gives a typed
 * save name the chosen filter's extension. The answer_ functions write the dialog's result back as
 * JSON text.
 */
#include <gtest/gtest.h>

#include "platform/dialog_request.h"

using platform::DialogKind;
using platform::FileFilter;
using platform::path_with_extension;
using platform::read_dialog_request;

TEST(DialogRequest, ReadsTheOptionsOfEachKind) {
    auto open = read_dialog_request(
        DialogKind::Open,
        R"({"title":"Open","filters":[{"name":"Plovex Part","extensions":["plovex",".PLOVEX"]}],"multiple":true})");
    ASSERT_TRUE(open) << open.error();
    EXPECT_EQ(open->title, "Open");
    ASSERT_EQ(open->filters.size(), 1u);
    EXPECT_EQ(open->filters[0].name, "Plovex Part");
    // Extensions lose a leading dot but keep their case, so ".PLOVEX" becomes "PLOVEX".
    EXPECT_EQ(open->filters[0].extensions, (std::vector<std::string>{"plovex", "PLOVEX"}));
    EXPECT_TRUE(open->multiple);

    // Null filters read as no filters, and the unknown key "extra" is accepted rather than
    // refused.
    auto save = read_dialog_request(DialogKind::Save, R"({"defaultPath":"Part1.step","filters":null,"extra":[1,{}]})");
    ASSERT_TRUE(save) << save.error();
    EXPECT_EQ(save->default_path, "Part1.step");
    EXPECT_TRUE(save->filters.empty());

    auto ask = read_dialog_request(
        DialogKind::Ask, R"({"message":"Close \"A\"?\nNow","title":"Plovex","kind":"warning","okLabel":"Close"})");
    ASSERT_TRUE(ask) << ask.error();
    EXPECT_EQ(ask->message, "Close \"A\"?\nNow");
    EXPECT_EQ(ask->ask_kind, "warning");
    EXPECT_EQ(ask->ok_label, "Close");
    // No cancelLabel was given, so it comes out as "No".
    EXPECT_EQ(ask->cancel_label, "No");
}

TEST(DialogRequest, RefusesBadOptionsWithAReason) {
    struct Case {
        DialogKind kind;
        const char* body;
        const char* error;
    } cases[] = {
        {DialogKind::Ask, "{}", "invalid options for the ask dialog: missing field `message`"},
        {DialogKind::Ask, R"({"message":"x","kind":"fatal"})",
         "invalid options for the ask dialog: unknown kind `fatal`"},
        {DialogKind::Open, R"({"filters":"all"})", "invalid options for the open dialog: invalid type"},
        {DialogKind::Save, R"({"defaultPath":3})", "invalid options for the save dialog: invalid type"},
        {DialogKind::Open, "[", "invalid options for the open dialog:"},
        {DialogKind::Open, R"({} x)", "invalid options for the open dialog: trailing characters"},
    };
    for (const Case& c : cases) {
        auto r = read_dialog_request(c.kind, c.body);
        ASSERT_FALSE(r) << c.body;
        // Only the start of the error is checked, so the parser's wording after the prefix may
        // vary; the "[" case fixes nothing beyond the prefix.
        EXPECT_EQ(r.error().rfind(c.error, 0), 0u) << r.error();
    }
}

TEST(DialogRequest, AnEmptyBodyMeansNoOptions) {
    auto r = read_dialog_request(DialogKind::Open, "");
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->multiple);
}

// The name keeps any extension of the filter, in any case; otherwise the filter's first extension
// is added. A dot in a directory name, a version number such as "v1.2", or an unlisted ".txt" does
// not count as an extension, and neither does a name that is only ".step". A filter without
// extensions, or none at all, leaves the name as typed.
TEST(SavePath, AddsTheChosenFiltersExtensionWhenTheNameLacksOne) {
    const FileFilter step{"STEP", {"step", "stp"}};
    const FileFilter none{"All", {}};
    struct Case {
        const char* typed;
        const FileFilter* filter;
        const char* path;
    } cases[] = {
        {"/home/u/bracket", &step, "/home/u/bracket.step"},
        {"/home/u/bracket.stp", &step, "/home/u/bracket.stp"},
        {"/home/u/bracket.STEP", &step, "/home/u/bracket.STEP"},
        {"/home/u/bracket v1.2", &step, "/home/u/bracket v1.2.step"},
        {"/home/u/bracket.txt", &step, "/home/u/bracket.txt.step"},
        {"/home/u.d/bracket", &step, "/home/u.d/bracket.step"},
        {"/home/u/.step", &step, "/home/u/.step.step"},
        {"/home/u/bracket", &none, "/home/u/bracket"},
        {"/home/u/bracket", nullptr, "/home/u/bracket"},
    };
    for (const Case& c : cases) EXPECT_EQ(path_with_extension(c.typed, c.filter), c.path) << c.typed;
}

TEST(DialogAnswers, AreJson) {
    EXPECT_EQ(platform::answer_path(std::nullopt), "null");
    // Quotes inside the path are escaped within the JSON string.
    EXPECT_EQ(platform::answer_path(std::string("/a \"b\"")), R"("/a \"b\"")");
    EXPECT_EQ(platform::answer_paths({"/a", "/b"}), R"(["/a","/b"])");
    EXPECT_EQ(platform::answer_paths({}), "[]");
    EXPECT_EQ(platform::answer_bool(true), "true");
}

// A page that sends megabytes gets a dialog of a readable size: the message is cut at a character
// boundary, never inside one, and ends in an ellipsis.
TEST(DialogRequest, CapsItsTexts) {
    // 2 << 20 is 2,097,152 characters, far past every cap.
    const std::string huge(2 << 20, 'm');
    auto ask = read_dialog_request(
        DialogKind::Ask, "{\"message\":\"" + huge + "\",\"title\":\"" + huge + "\",\"okLabel\":\"" + huge + "\"}");
    ASSERT_TRUE(ask) << ask.error();
    // The message is cut to 4096 bytes and the title and OK label to 256, each followed by "…".
    EXPECT_EQ(ask->message, std::string(4096, 'm') + "\u2026");
    EXPECT_EQ(ask->title, std::string(256, 'm') + "\u2026");
    EXPECT_EQ(ask->ok_label, std::string(256, 'm') + "\u2026");

    // "é" is two bytes: the cut falls before the one it would split
    std::string accents;
    while (accents.size() < 5000) accents += "\u00e9";
    auto split = read_dialog_request(DialogKind::Ask, "{\"message\":\"a" + accents + "\"}");
    ASSERT_TRUE(split) << split.error();
    // "a" then 2500 two-byte "é" is 5001 bytes. Bytes 4095 and 4096 are one "é", so the cut backs
    // off to 4095 bytes: "a" and 2047 accents.
    EXPECT_EQ(split->message, "a" + accents.substr(0, 4094) + "\u2026");

    auto short_one = read_dialog_request(DialogKind::Ask, R"({"message":"Save changes?"})");
    ASSERT_TRUE(short_one);
    EXPECT_EQ(short_one->message, "Save changes?");
}
