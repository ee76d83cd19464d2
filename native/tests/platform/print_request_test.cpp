/*
 * Checks read_print_request: a JSON object with numeric width and height in millimetres is read,
 * and unknown keys are ignored. A missing side, a side outside 10 to 5000, a quoted number, an
 * array or empty text is refused, with the error text checked for the first four cases.
 */
#include <gtest/gtest.h>

#include "platform/print_dialog.h"

using platform::read_print_request;

TEST(PrintRequest, ReadsThePaperSize) {
    auto a3 = read_print_request(R"({"width":420,"height":297.5,"extra":[1]})");
    ASSERT_TRUE(a3) << a3.error();
    EXPECT_EQ(a3->width, 420);
    // 297.5 shows that a fractional side is kept as it is, not rounded.
    EXPECT_EQ(a3->height, 297.5);
}

TEST(PrintRequest, RefusesWhatNoPaperIs) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"width":420})", "the paper size needs `width` and `height`"},
        {R"({"width":5001,"height":297})", "a paper side must lie between 10 and 5000 mm"},
        {R"({"width":420,"height":0})", "a paper side must lie between 10 and 5000 mm"},
        {R"({"width":-420,"height":297})", "a paper side must lie between 10 and 5000 mm"},
    };
    for (const auto& [body, text] : cases) {
        auto read = read_print_request(body);
        ASSERT_FALSE(read) << body;
        EXPECT_EQ(read.error(), text) << body;
    }
    // These three refusals are checked for failing only, not for their text.
    EXPECT_FALSE(read_print_request(R"({"width":"420","height":297})"));
    EXPECT_FALSE(read_print_request("[420, 297]"));
    EXPECT_FALSE(read_print_request(""));
}
