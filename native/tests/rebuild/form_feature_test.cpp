// The form feature in the replay: a cage becomes a body, a failing form fails alone in the middle
// of a good list, and a mirror of the form feature repeats its body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_docs.h"

namespace {

using namespace rt;

std::vector<std::string> statuses(const rebuild::Model& m) {
    std::vector<std::string> out;
    for (const auto& s : m.report.features) out.push_back(s.id + ":" + (s.ok ? "ok" : s.error.value_or("?")));
    return out;
}

// An all-creased cube of 10 mm from (0, 0, 0): its body is exactly the cube.
std::string creased_cube(const std::string& id, double x0) {
    std::vector<std::string> verts;
    for (int i = 0; i < 8; ++i)
        verts.push_back(p3({x0 + 10.0 * (i & 1), 10.0 * ((i >> 1) & 1), 10.0 * ((i >> 2) & 1)}));
    const std::string faces = "[[0,2,3,1],[4,5,7,6],[0,1,5,4],[2,6,7,3],[0,4,6,2],[1,3,7,5]]";
    const std::string creases = "[[0,1],[2,3],[4,5],[6,7],[0,2],[1,3],[4,6],[5,7],[0,4],[1,5],[2,6],[3,7]]";
    return feature(id, "form", R"("verts":)" + list(verts) + R"(,"faces":)" + faces + R"(,"creases":)" + creases);
}

TEST(FormFeature, CagesBecomeBodiesAndAFailingFormFailsAlone) {
    const auto m = replay(doc({
        creased_cube("f1", 0),
        feature("bad", "form", R"("verts":[[0,0,0],[1,0,0],[0,1,0]],"faces":[[0,1,5]])"),
        feature("none", "form", R"("verts":[[0,0,0]],"faces":[[0,0,0]])"),
        rect_sketch("s", 100, 0, 110, 10),
        extrude("e", "s", 1),
        creased_cube("f2", 50),
    }));
    EXPECT_EQ(statuses(m), (std::vector<std::string>{"f1:ok", "bad:form face uses a missing vertex",
                                                     "none:form has no faces", "s:ok", "e:ok", "f2:ok"}));
    ASSERT_EQ(m.report.bodies.size(), 3u);
    EXPECT_NEAR(m.report.bodies[0].volume, 1000, 1e-6);
    EXPECT_NEAR(m.report.bodies[1].volume, 100, 1e-6);
    EXPECT_NEAR(m.report.bodies[2].volume, 1000, 1e-6);
}

TEST(FormFeature, AMirrorOfTheFormRepeatsItsBody) {
    const auto m = replay(doc({
        creased_cube("f1", 5),
        feature("m", "mirror", R"("body":0,"origin":[0,0,0],"normal":[1,0,0],"merge":false,"features":["f1"])"),
    }));
    EXPECT_EQ(statuses(m), (std::vector<std::string>{"f1:ok", "m:ok"}));
    double total = 0;
    for (const auto& b : m.report.bodies) total += b.volume;
    EXPECT_NEAR(total, 2000, 1e-6);
}

}  // namespace
