/*
 * DialogPresets takes a JSON text that maps each dialog kind to a list of answers, and next(kind)
 * hands out that kind's list in order, whatever other kinds are asked in between. Each element
 * comes back as a Json answer holding its own JSON text. An exhausted or absent list, or a text
 * that does not parse, gives an Error answer instead.
 */
#include <gtest/gtest.h>

#include "platform/dialog_presets.h"

using platform::DialogKind;
using platform::DialogPresets;

TEST(DialogPresets, AnswersEachKindFromItsOwnListInOrder) {
    DialogPresets presets(R"({"save":["/tmp/a.plovex",null],"ask":[true,false],"open":[["/x","/y"]],"other":[1]})");
    auto a = presets.next(DialogKind::Save);
    EXPECT_EQ(a.form, lib::Answer::Form::Json);
    EXPECT_EQ(a.body, R"("/tmp/a.plovex")");
    EXPECT_EQ(presets.next(DialogKind::Ask).body, "true");
    EXPECT_EQ(presets.next(DialogKind::Save).body, "null");
    EXPECT_EQ(presets.next(DialogKind::Open).body, R"(["/x","/y"])");
    EXPECT_EQ(presets.next(DialogKind::Ask).body, "false");
}

TEST(DialogPresets, AnExhaustedListOrABadTextIsAnError) {
    DialogPresets presets(R"({"ask":[true]})");
    presets.next(DialogKind::Ask);
    auto empty = presets.next(DialogKind::Ask);
    EXPECT_EQ(empty.form, lib::Answer::Form::Error);
    EXPECT_EQ(empty.body, "no preset answer left for the ask dialog");
    // A kind with no list at all gets the same message as a list that has run out.
    EXPECT_EQ(presets.next(DialogKind::Open).body, "no preset answer left for the open dialog");

    // The unreadable text is not refused when the object is made. Its error shows up on the first
    // next() call.
    DialogPresets bad(R"({"ask":[true)");
    auto e = bad.next(DialogKind::Ask);
    EXPECT_EQ(e.form, lib::Answer::Form::Error);
    EXPECT_EQ(e.body.rfind("PLOVEX_TEST_DIALOGS: ", 0), 0u) << e.body;
}
