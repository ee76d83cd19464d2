// Replaying a test's kernel document, and the documents that more than one rebuild suite builds.
#include "test_docs.h"

#include <gtest/gtest.h>

#include "lib/parse.h"
#include "model/json_reader.h"

namespace rt {

// A parse failure is recorded as a failed expectation that prints the error and the whole
// document.
rebuild::Model replay(const std::string& document) {
    auto parsed = lib::parse(document);
    EXPECT_TRUE(parsed.has_value()) << (parsed ? "" : parsed.error()) << "\n" << document;
    // An empty Model is returned on failure, so the caller gets a Model either way and its own
    // checks report what is missing.
    if (!parsed) return {};
    return rebuild::rebuild_depth(*parsed, 0);
}

const std::string& long_pattern_doc() {
    // The static local is built on the first call only and returned by reference. Every suite that
    // uses it shares one text, and the long document is not rebuilt for each test.
    static const std::string text = doc({
        rect_sketch("s1", 0, 0, 210, 260),
        extrude("plate", "s1", 2),
        circle_sketch("s2", {5, 5}, 2, {{0, 0, 2}, {1, 0, 0}, {0, 0, 1}}),
        extrude("boss", "s2", 3, R"("operation":"join")"),
        feature("grid", "patternRect",
                R"("body":0,"features":["boss"],"dir1":[1,0,0],"count1":20,"spacing1":10,"dir2":[0,1,0],)"
                R"("count2":25,"spacing2":10)"),
        rect_sketch("s3", 300, 0, 310, 10),
        extrude("last", "s3", 5),
    });
    return text;
}

std::string shelled_ring_doc(double wall) {
    const std::vector<P2> corners = {{1, 0}, {11, 0}, {11, -12}, {9, -12}, {9, -2}, {1, -2}};
    std::vector<std::string> geom = {line("ax", {0, 0}, {0, -10}, true)};
    std::vector<std::string> loop;
    // The index (k + 1) % size wraps the last corner back to the first, so the six lines close the
    // loop with (1,-2) to (1,0).
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const P2& a = corners[k];
        const P2& b = corners[(k + 1) % corners.size()];
        geom.push_back(line("l" + std::to_string(k + 1), a, b));
        loop.push_back(seg_line(a, b));
    }
    // The shell's face is picked by the point (10,0,12), which lies midway across the 9–11 end of
    // the upright leg at z = 12. That is the end left open.
    return doc({sketch("s1", kXZ, geom, {region({loop})}),
                feature("rv", "revolve", R"("sketch":"s1","regions":[],"axis":"ax","angle":360)"),
                feature("sh", "shell", R"("faces":[{"body":0,"p":[10,0,12]}],"thickness":)" + num(wall))});
}

// Only the top-level "features" key is read element by element; every other key is skipped whole.
std::vector<std::pair<std::size_t, std::size_t>> feature_spans(const std::string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    model::json::Reader r(text);
    r.begin_object();
    std::string_view key;
    while (r.next_key(key)) {
        if (key != "features") {
            r.skip_value();
            continue;
        }
        r.begin_array();
        while (r.next_element()) {
            const std::string_view v = r.capture_value();
            // The offset is the distance from the start of text to the start of the captured view,
            // and the length is the view's size.
            spans.emplace_back(static_cast<std::size_t>(v.data() - text.data()), v.size());
        }
    }
    return spans;
}

}  // namespace rt
