// The 40 feature kinds: one table row per kind with its tag, its required fields in declaration
// order, the values of a feature that sets every other field, and checks of what a minimal and a
// full feature read as. The tests loop over every row, so a kind cannot be left out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/document_reader.h"
#include "model/kind.h"

namespace model {
namespace {

// Wraps one feature object in a minimal document with a features array of one element, and returns
// that feature or the reader's error text unchanged.
std::expected<Feature, std::string> read_feature(const std::string& object) {
    auto doc = read_document("{\"features\":[" + object + "]}");
    if (!doc) return std::unexpected(doc.error());
    return std::move(doc->features.at(0));
}

// The message without its position.
std::string message_of(const std::expected<Feature, std::string>& f) {
    // A successful read yields "(read)", so comparing it with an expected error message fails and
    // shows that no error was raised.
    if (f) return "(read)";
    // rfind takes the last " at line " so only the trailing position is cut off. If the text has
    // none, the npos result makes substr return the whole message.
    const std::size_t at = f.error().rfind(" at line ");
    return f.error().substr(0, at);
}

// One row per kind. The rows must follow the kind index order, which
// TheKindTableHasFortyTagsInIndexOrder checks against kind_tags.
struct KindCase {
    std::string tag;
    // Compared with kind_field_count for this kind's index.
    std::size_t fields;                                     // how many fields the service reads
    // Each value is raw JSON text, pasted after its key as it stands. Their order is the order in
    // which a missing field must be reported.
    std::vector<std::pair<std::string, std::string>> need;  // required keys with values, in order
    // JSON members without surrounding braces or a leading comma. feature_text adds the comma. An
    // empty string means the kind has no optional fields.
    std::string more;                                       // every other field, not at its default
    // Receives the read kind. Each lambda views it with as<>, so a wrong alternative throws.
    std::function<void(const Kind&)> minimal;               // what the required fields alone read as
    std::function<void(const Kind&)> full;                  // what need + more read as
};

// Shared JSON fragments reused by several rows.
const std::string plane = R"({"origin":[0,0,0],"xDir":[1,0,0],"normal":[0,0,1]})";
// One edge or face reference with body, point and direction. It serves as the edges list of fillet
// and chamfer and as the faces list of shell, draft, thicken and deleteFace.
const std::string edge = R"([{"body":1,"p":[1,2,3],"d":[0,0,1]}])";
// A path with sketch p and geometry g1 and g2. The rib row checks that geom[1] is g2.
const std::string path = R"({"sketch":"p","geom":["g1","g2"]})";
// A full source reference. The workAxis row checks its body 0, and the workPlane row checks its
// point [1,2,3].
const std::string src = R"({"el":"face","body":0,"p":[1,2,3],"d":[0,1,0]})";
const Vec3 zero{0, 0, 0};

// Views a Kind as alternative K. It throws std::bad_variant_access on a mismatch, so a wrong kind
// fails loudly.
template <class K>
const K& as(const Kind& k) {
    return std::get<K>(k);
}

// Rows are listed in the same order as the kind variant, from sketch at index 0 to ucs at index
// 39.
std::vector<KindCase> kind_cases() {
    using K = Kind;
    return {
        {"sketch",
         5,
         {{"plane", plane}},
         R"("attach":{"point":[1,1,0],"normal":[0,0,1],"offset":2},"geom":[{"id":"g1","k":"point","a":[1,2]}],)"
         R"("regions":[{"loops":[]}],"sketch":{"entities":[{},{"srcM":{"el":"edge"}}]})",
         [](const Kind& k) {
             // With only a plane given, attach and sketch are absent, and geom and regions are
             // empty.
             auto& s = as<K::Sketch>(k);
             EXPECT_EQ(s.plane.normal, (Vec3{0, 0, 1}));
             EXPECT_FALSE(s.attach);
             EXPECT_TRUE(s.geom.empty() && s.regions.empty());
             EXPECT_FALSE(s.sketch);
         },
         [](const Kind& k) {
             auto& s = as<K::Sketch>(k);
             EXPECT_EQ(s.attach->offset, 2.0);
             EXPECT_EQ(*s.geom.at(0).a, (Vec2{1, 2}));
             EXPECT_EQ(s.regions.size(), 1u);
             EXPECT_EQ(s.sketch->entities.at(1).srcM->el, "edge");
         }},
        {"sketch3d",
         1,
         {{"points", "[[0,0,0],[1,2,3]]"}},
         "",
         [](const Kind& k) {
             EXPECT_EQ(as<K::Sketch3d>(k).points.at(1), (Vec3{1, 2, 3}));
         },
         [](const Kind&) {}},
        {"extrude",
         12,
         {{"sketch", "\"s\""}, {"distance", "10"}},
         R"("regions":[1,2],"distance2":5,"direction":"two","through":true,"reverse":true,"operation":"cut",)"
         R"("body":3,"taper":4.5,"surface":true,"curves":["c1"])",
         [](const Kind& k) {
             auto& e = as<K::Extrude>(k);
             EXPECT_EQ(e.sketch, "s");
             EXPECT_EQ(e.distance, 10.0);
             EXPECT_TRUE(e.regions.empty());
             // Distance2 and taper default to 0 and direction defaults to "one" when omitted. Only
             // sketch and distance are required.
             EXPECT_EQ(e.distance2, 0.0);
             EXPECT_EQ(e.direction, "one");
             EXPECT_FALSE(e.through || e.reverse || e.surface);
             EXPECT_EQ(e.operation, Op::New);
             EXPECT_FALSE(e.body);
             EXPECT_EQ(e.taper, 0.0);
             EXPECT_TRUE(e.curves.empty());
         },
         [](const Kind& k) {
             auto& e = as<K::Extrude>(k);
             EXPECT_EQ(e.regions, (std::vector<Index>{1, 2}));
             EXPECT_EQ(e.distance, 10.0);
             EXPECT_EQ(e.distance2, 5.0);
             EXPECT_EQ(e.direction, "two");
             EXPECT_TRUE(e.through && e.reverse && e.surface);
             EXPECT_EQ(e.operation, Op::Cut);
             EXPECT_EQ(*e.body, 3u);
             EXPECT_EQ(e.taper, 4.5);
             EXPECT_EQ(e.curves, (std::vector<std::string>{"c1"}));
         }},
        {"revolve",
         9,
         {{"sketch", "\"s\""}, {"axis", "\"g1\""}, {"angle", "360"}},
         R"("regions":[0],"reverse":true,"operation":"join","body":1,"surface":true,"curves":["c"])",
         [](const Kind& k) {
             auto& r = as<K::Revolve>(k);
             EXPECT_EQ(r.axis, "g1");
             EXPECT_EQ(r.angle, 360.0);
             EXPECT_TRUE(r.regions.empty() && r.curves.empty());
             // Body is an optional index. An absent one reads as empty, which makes it false here
             // alongside the two flags.
             EXPECT_FALSE(r.reverse || r.surface || r.body);
             EXPECT_EQ(r.operation, Op::New);
         },
         [](const Kind& k) {
             auto& r = as<K::Revolve>(k);
             EXPECT_EQ(r.regions.size(), 1u);
             EXPECT_TRUE(r.reverse && r.surface);
             EXPECT_EQ(r.operation, Op::Join);
             EXPECT_EQ(*r.body, 1u);
             EXPECT_EQ(r.curves.size(), 1u);
         }},
        {"loft",
         5,
         {{"sections", R"([{"sketch":"a"},{"sketch":"b","region":2,"curves":["c"]}])"}},
         R"("ruled":true,"operation":"intersect","body":0,"surface":true)",
         [](const Kind& k) {
             auto& l = as<K::Loft>(k);
             // A section without a region key reads region 0, while the second section keeps its
             // given 2.
             EXPECT_EQ(l.sections.at(0).region, 0u);
             EXPECT_EQ(l.sections.at(1).region, 2u);
             EXPECT_FALSE(l.ruled || l.surface || l.body);
             EXPECT_EQ(l.operation, Op::New);
         },
         [](const Kind& k) {
             auto& l = as<K::Loft>(k);
             EXPECT_TRUE(l.ruled && l.surface);
             EXPECT_EQ(l.operation, Op::Intersect);
             EXPECT_EQ(*l.body, 0u);
         }},
        {"sweep",
         7,
         {{"sketch", "\"s\""}, {"path", path}},
         R"("regions":[3],"operation":"cut","body":2,"surface":true,"curves":["x","y"])",
         [](const Kind& k) {
             auto& s = as<K::Sweep>(k);
             EXPECT_EQ(s.path.sketch, "p");
             EXPECT_EQ(s.path.geom.size(), 2u);
             EXPECT_TRUE(s.regions.empty() && s.curves.empty());
             EXPECT_FALSE(s.body || s.surface);
             EXPECT_EQ(s.operation, Op::New);
         },
         [](const Kind& k) {
             auto& s = as<K::Sweep>(k);
             EXPECT_EQ(s.regions, (std::vector<Index>{3}));
             EXPECT_EQ(s.operation, Op::Cut);
             EXPECT_EQ(*s.body, 2u);
             EXPECT_TRUE(s.surface);
             EXPECT_EQ(s.curves.size(), 2u);
         }},
        {"patch",
         2,
         {{"sketch", "\"s\""}},
         R"("regions":[0,1])",
         [](const Kind& k) { EXPECT_TRUE(as<K::Patch>(k).regions.empty()); },
         [](const Kind& k) { EXPECT_EQ(as<K::Patch>(k).regions.size(), 2u); }},
        {"stitch",
         2,
         {{"bodies", "[0,1]"}},
         R"("tolerance":0.5)",
         [](const Kind& k) {
             EXPECT_EQ(as<K::Stitch>(k).bodies, (std::vector<Index>{0, 1}));
             // An omitted tolerance defaults to 0.01, not to zero.
             EXPECT_EQ(as<K::Stitch>(k).tolerance, 0.01);
         },
         [](const Kind& k) { EXPECT_EQ(as<K::Stitch>(k).tolerance, 0.5); }},
        {"pipe",
         5,
         {{"path", path}, {"diameter", "20"}},
         R"("thickness":2,"operation":"join","body":4)",
         [](const Kind& k) {
             auto& p = as<K::Pipe>(k);
             EXPECT_EQ(p.diameter, 20.0);
             // Thickness defaults to 0 when the pipe gives only path and diameter.
             EXPECT_EQ(p.thickness, 0.0);
             EXPECT_EQ(p.operation, Op::New);
             EXPECT_FALSE(p.body);
         },
         [](const Kind& k) {
             auto& p = as<K::Pipe>(k);
             EXPECT_EQ(p.thickness, 2.0);
             EXPECT_EQ(p.operation, Op::Join);
             EXPECT_EQ(*p.body, 4u);
         }},
        {"coil",
         9,
         {{"sketch", "\"s\""}, {"axis", "\"g\""}, {"pitch", "10"}, {"turns", "5"}},
         R"("regions":[0],"clockwise":true,"reverse":true,"operation":"cut","body":1)",
         [](const Kind& k) {
             auto& c = as<K::Coil>(k);
             EXPECT_EQ(c.pitch, 10.0);
             EXPECT_EQ(c.turns, 5.0);
             EXPECT_TRUE(c.regions.empty());
             EXPECT_FALSE(c.clockwise || c.reverse || c.body);
             EXPECT_EQ(c.operation, Op::New);
         },
         [](const Kind& k) {
             auto& c = as<K::Coil>(k);
             EXPECT_EQ(c.regions.size(), 1u);
             EXPECT_TRUE(c.clockwise && c.reverse);
             EXPECT_EQ(c.operation, Op::Cut);
             EXPECT_EQ(*c.body, 1u);
         }},
        {"rib",
         3,
         {{"body", "2"}, {"path", path}, {"thickness", "3"}},
         "",
         [](const Kind& k) {
             auto& r = as<K::Rib>(k);
             // Rib's body is a required plain index, not an optional, so it is compared directly.
             EXPECT_EQ(r.body, 2u);
             EXPECT_EQ(r.path.geom.at(1), "g2");
             EXPECT_EQ(r.thickness, 3.0);
         },
         [](const Kind&) {}},
        {"emboss",
         6,
         {{"sketch", "\"s\""}, {"depth", "1"}},
         R"("regions":[0],"engrave":true,"reverse":true,"body":0)",
         [](const Kind& k) {
             auto& e = as<K::Emboss>(k);
             EXPECT_EQ(e.depth, 1.0);
             EXPECT_FALSE(e.engrave || e.reverse || e.body);
             EXPECT_TRUE(e.regions.empty());
         },
         [](const Kind& k) {
             auto& e = as<K::Emboss>(k);
             EXPECT_TRUE(e.engrave && e.reverse);
             EXPECT_EQ(*e.body, 0u);
             EXPECT_EQ(e.regions.size(), 1u);
         }},
        {"derive",
         1,
         {{"path", "\"/parts/a.plovex\""}},
         "",
         [](const Kind& k) { EXPECT_EQ(as<K::Derive>(k).path, "/parts/a.plovex"); },
         [](const Kind&) {}},
        {"fillet",
         2,
         {{"edges", edge}, {"radius", "2"}},
         "",
         [](const Kind& k) {
             EXPECT_EQ(as<K::Fillet>(k).edges.at(0).body, 1u);
             EXPECT_EQ(as<K::Fillet>(k).radius, 2.0);
         },
         [](const Kind&) {}},
        {"chamfer",
         2,
         {{"edges", edge}, {"distance", "1"}},
         "",
         [](const Kind& k) {
             EXPECT_EQ(*as<K::Chamfer>(k).edges.at(0).d, (Vec3{0, 0, 1}));
             EXPECT_EQ(as<K::Chamfer>(k).distance, 1.0);
         },
         [](const Kind&) {}},
        {"shell",
         2,
         {{"faces", edge}, {"thickness", "2"}},
         "",
         [](const Kind& k) {
             EXPECT_EQ(as<K::Shell>(k).faces.at(0).p, (Vec3{1, 2, 3}));
             EXPECT_EQ(as<K::Shell>(k).thickness, 2.0);
         },
         [](const Kind&) {}},
        {"draft",
         5,
         {{"faces", edge}, {"pull", "[0,1,0]"}, {"angle", "3"}, {"fixedOrigin", "[1,2,3]"}, {"fixedNormal", "[0,0,1]"}},
         "",
         [](const Kind& k) {
             auto& d = as<K::Draft>(k);
             EXPECT_EQ(d.pull, (Vec3{0, 1, 0}));
             EXPECT_EQ(d.angle, 3.0);
             EXPECT_EQ(d.fixedOrigin, (Vec3{1, 2, 3}));
             EXPECT_EQ(d.fixedNormal, (Vec3{0, 0, 1}));
         },
         [](const Kind&) {}},
        {"thread",
         8,
         {{"body", "1"},
          {"origin", "[0,0,5]"},
          {"axis", "[0,0,1]"},
          {"radius", "4"},
          {"pitch", "1.25"},
          {"length", "10"}},
         R"("external":false,"modeled":true,"designation":"M8x1.25-6g","standard":"iso")",
         [](const Kind& k) {
             auto& t = as<K::Thread>(k);
             EXPECT_EQ(t.body, 1u);
             EXPECT_EQ(t.origin, (Vec3{0, 0, 5}));
             EXPECT_EQ(t.axis, (Vec3{0, 0, 1}));
             EXPECT_EQ(t.radius, 4.0);
             EXPECT_EQ(t.pitch, 1.25);
             EXPECT_EQ(t.length, 10.0);
             // Thread defaults differ in sense: external is true when omitted, while modeled is
             // false.
             EXPECT_TRUE(t.external);
             EXPECT_FALSE(t.modeled);
         },
         [](const Kind& k) {
             EXPECT_FALSE(as<K::Thread>(k).external);
             EXPECT_TRUE(as<K::Thread>(k).modeled);
         }},
        {"split",
         4,
         {{"body", "0"}, {"origin", "[1,0,0]"}, {"normal", "[1,0,0]"}},
         R"("keep":"negative")",
         [](const Kind& k) {
             EXPECT_EQ(as<K::Split>(k).origin, (Vec3{1, 0, 0}));
             // An omitted keep reads as "both".
             EXPECT_EQ(as<K::Split>(k).keep, "both");
         },
         [](const Kind& k) { EXPECT_EQ(as<K::Split>(k).keep, "negative"); }},
        {"combine",
         4,
         {{"base", "0"}, {"tools", "[1,2]"}, {"operation", "\"cut\""}},
         R"("keepTools":true)",
         [](const Kind& k) {
             auto& c = as<K::Combine>(k);
             EXPECT_EQ(c.tools, (std::vector<Index>{1, 2}));
             EXPECT_EQ(c.operation, Op::Cut);
             // Operation is required for combine, unlike the other kinds, where it defaults to
             // Op::New.
             EXPECT_FALSE(c.keepTools);
         },
         [](const Kind& k) { EXPECT_TRUE(as<K::Combine>(k).keepTools); }},
        {"moveBody",
         6,
         {{"body", "1"}},
         R"("translate":[1,2,3],"rotateAxis":[0,0,1],"rotateOrigin":[4,5,6],"angle":90,"copy":true)",
         [](const Kind& k) {
             auto& m = as<K::MoveBody>(k);
             EXPECT_EQ(m.body, 1u);
             // All three vectors default to the zero vector and angle to 0, so a bare moveBody
             // leaves the body in place.
             EXPECT_EQ(m.translate, zero);
             EXPECT_EQ(m.rotateAxis, zero);
             EXPECT_EQ(m.rotateOrigin, zero);
             EXPECT_EQ(m.angle, 0.0);
             EXPECT_FALSE(m.copy);
         },
         [](const Kind& k) {
             auto& m = as<K::MoveBody>(k);
             EXPECT_EQ(m.translate, (Vec3{1, 2, 3}));
             EXPECT_EQ(m.rotateAxis, (Vec3{0, 0, 1}));
             EXPECT_EQ(m.rotateOrigin, (Vec3{4, 5, 6}));
             EXPECT_EQ(m.angle, 90.0);
             EXPECT_TRUE(m.copy);
         }},
        {"thicken",
         4,
         {{"distance", "2"}},
         R"("faces":)" + edge + R"(,"body":3,"mode":"body")",
         [](const Kind& k) {
             auto& t = as<K::Thicken>(k);
             EXPECT_TRUE(t.faces.empty());
             // Thicken's body is not optional. It defaults to index 0, and mode defaults to
             // "face".
             EXPECT_EQ(t.body, 0u);
             EXPECT_EQ(t.distance, 2.0);
             EXPECT_EQ(t.mode, "face");
         },
         [](const Kind& k) {
             auto& t = as<K::Thicken>(k);
             EXPECT_EQ(t.faces.size(), 1u);
             EXPECT_EQ(t.body, 3u);
             EXPECT_EQ(t.mode, "body");
         }},
        {"deleteFace",
         1,
         {{"faces", edge}},
         "",
         [](const Kind& k) { EXPECT_EQ(as<K::DeleteFace>(k).faces.size(), 1u); },
         [](const Kind&) {}},
        {"hole",
         14,
         {{"body", "0"}, {"normal", "[0,0,1]"}, {"diameter", "6.6"}, {"depth", "10"}},
         R"("sketch":"s","positions":[[1,2,3]],"through":true,"holeType":"countersink","cbDiameter":11,)"
         R"("cbDepth":6.4,"csDiameter":13,"csAngle":82,"drillPoint":true,)"
         R"("tap":{"pitch":1.25,"length":8,"modeled":true,"standard":"iso","size":"M8","major":8})",
         [](const Kind& k) {
             auto& h = as<K::Hole>(k);
             EXPECT_EQ(h.normal, (Vec3{0, 0, 1}));
             EXPECT_EQ(h.diameter, 6.6);
             EXPECT_EQ(h.depth, 10.0);
             EXPECT_FALSE(h.sketch);
             EXPECT_TRUE(h.positions.empty());
             EXPECT_FALSE(h.through || h.drillPoint);
             EXPECT_EQ(h.holeType, "simple");
             EXPECT_EQ(h.cbDiameter, 0.0);
             EXPECT_EQ(h.cbDepth, 0.0);
             EXPECT_EQ(h.csDiameter, 0.0);
             // Every hole-shape dimension defaults to 0 except csAngle, which defaults to 90.
             EXPECT_EQ(h.csAngle, 90.0);
             EXPECT_FALSE(h.tap);
         },
         [](const Kind& k) {
             auto& h = as<K::Hole>(k);
             EXPECT_EQ(*h.sketch, "s");
             EXPECT_EQ(h.positions.at(0), (Vec3{1, 2, 3}));
             EXPECT_TRUE(h.through && h.drillPoint);
             EXPECT_EQ(h.holeType, "countersink");
             EXPECT_EQ(h.cbDiameter, 11.0);
             EXPECT_EQ(h.cbDepth, 6.4);
             EXPECT_EQ(h.csDiameter, 13.0);
             EXPECT_EQ(h.csAngle, 82.0);
             EXPECT_EQ(h.tap->pitch, 1.25);
             EXPECT_EQ(h.tap->length, 8.0);
             EXPECT_TRUE(h.tap->modeled);
         }},
        {"mirror",
         5,
         {{"body", "0"}, {"origin", "[0,0,0]"}, {"normal", "[1,0,0]"}},
         R"("merge":false,"features":["e1"])",
         [](const Kind& k) {
             // Merge defaults to true, so the full row sets it false to prove the key is read.
             EXPECT_TRUE(as<K::Mirror>(k).merge);
             EXPECT_TRUE(as<K::Mirror>(k).features.empty());
         },
         [](const Kind& k) {
             EXPECT_FALSE(as<K::Mirror>(k).merge);
             EXPECT_EQ(as<K::Mirror>(k).features.at(0), "e1");
         }},
        {"patternRect",
         8,
         {{"body", "0"}, {"dir1", "[1,0,0]"}, {"count1", "3"}, {"spacing1", "20"}},
         R"("features":["e1"],"dir2":[0,0,-1],"count2":2,"spacing2":15)",
         [](const Kind& k) {
             auto& p = as<K::PatternRect>(k);
             EXPECT_EQ(p.dir1, (Vec3{1, 0, 0}));
             EXPECT_EQ(p.count1, 3u);
             EXPECT_EQ(p.spacing1, 20.0);
             EXPECT_TRUE(p.features.empty());
             // A missing dir2 is an empty optional, and count2 defaults to 1, so the second
             // direction adds no copies.
             EXPECT_FALSE(p.dir2);
             EXPECT_EQ(p.count2, 1u);
             EXPECT_EQ(p.spacing2, 0.0);
         },
         [](const Kind& k) {
             auto& p = as<K::PatternRect>(k);
             EXPECT_EQ(p.features.size(), 1u);
             EXPECT_EQ(*p.dir2, (Vec3{0, 0, -1}));
             EXPECT_EQ(p.count2, 2u);
             EXPECT_EQ(p.spacing2, 15.0);
         }},
        {"patternCirc",
         6,
         {{"body", "0"}, {"origin", "[0,0,0]"}, {"axis", "[0,0,1]"}, {"count", "6"}, {"angle", "360.0"}},
         R"("features":["e1","e2"])",
         [](const Kind& k) {
             auto& p = as<K::PatternCirc>(k);
             EXPECT_EQ(p.axis, (Vec3{0, 0, 1}));
             EXPECT_EQ(p.count, 6u);
             EXPECT_EQ(p.angle, 360.0);
             EXPECT_TRUE(p.features.empty());
         },
         [](const Kind& k) { EXPECT_EQ(as<K::PatternCirc>(k).features.size(), 2u); }},
        {"patternSketch",
         3,
         {{"body", "1"}, {"sketch", "\"s\""}},
         R"("features":["e1"])",
         [](const Kind& k) {
             EXPECT_EQ(as<K::PatternSketch>(k).sketch, "s");
             EXPECT_TRUE(as<K::PatternSketch>(k).features.empty());
         },
         [](const Kind& k) { EXPECT_EQ(as<K::PatternSketch>(k).features.size(), 1u); }},
        {"import",
         1,
         {{"path", "\"/a.step\""}},
         "",
         [](const Kind& k) { EXPECT_EQ(as<K::Import>(k).path, "/a.step"); },
         [](const Kind&) {}},
        {"meshSolid",
         1,
         {{"mesh", "\"m1\""}},
         "",
         [](const Kind& k) { EXPECT_EQ(as<K::MeshSolid>(k).mesh, "m1"); },
         [](const Kind&) {}},
        {"form",
         3,
         {{"verts", "[[0,0,0],[1,0,0],[1,1,0],[0,1,0]]"}, {"faces", "[[0,1,2,3]]"}},
         R"("creases":[[0,1],[2,3]])",
         [](const Kind& k) {
             EXPECT_EQ(as<K::Form>(k).verts.size(), 4u);
             EXPECT_EQ(as<K::Form>(k).faces.at(0), (std::vector<Index>{0, 1, 2, 3}));
             EXPECT_TRUE(as<K::Form>(k).creases.empty());
         },
         [](const Kind& k) {
             EXPECT_EQ(as<K::Form>(k).creases.at(1), (std::array<Index, 2>{2, 3}));
         }},
        {"smFace",
         6,
         {{"sketch", "\"s\""}, {"thickness", "2"}, {"bendRadius", "1.5"}, {"kFactor", "0.44"}},
         R"("regions":[0],"reverse":true)",
         [](const Kind& k) {
             auto& f = as<K::SmFace>(k);
             EXPECT_EQ(f.thickness, 2.0);
             EXPECT_EQ(f.bendRadius, 1.5);
             EXPECT_EQ(f.kFactor, 0.44);
             EXPECT_TRUE(f.regions.empty());
             EXPECT_FALSE(f.reverse);
         },
         [](const Kind& k) {
             EXPECT_EQ(as<K::SmFace>(k).regions.size(), 1u);
             EXPECT_TRUE(as<K::SmFace>(k).reverse);
         }},
        {"smFlange",
         4,
         {{"edge", R"({"body":0,"p":[1,2,3]})"}, {"angle", "90"}, {"length", "20"}},
         R"("bendRadius":0.5,"hem":true)",
         [](const Kind& k) {
             auto& f = as<K::SmFlange>(k);
             EXPECT_EQ(f.edge.p, (Vec3{1, 2, 3}));
             EXPECT_EQ(f.angle, 90.0);
             EXPECT_EQ(f.length, 20.0);
             // An omitted bendRadius stays empty rather than taking a number. The row's hem key is
             // not among the checked fields.
             EXPECT_FALSE(f.bendRadius);
         },
         [](const Kind& k) { EXPECT_EQ(*as<K::SmFlange>(k).bendRadius, 0.5); }},
        {"smContour",
         6,
         {{"path", path}, {"width", "50"}, {"thickness", "2"}, {"bendRadius", "1"}, {"kFactor", "0.4"}},
         R"("flip":true)",
         [](const Kind& k) {
             auto& c = as<K::SmContour>(k);
             EXPECT_EQ(c.width, 50.0);
             EXPECT_EQ(c.thickness, 2.0);
             EXPECT_EQ(c.bendRadius, 1.0);
             EXPECT_EQ(c.kFactor, 0.4);
             EXPECT_FALSE(c.flip);
         },
         [](const Kind& k) { EXPECT_TRUE(as<K::SmContour>(k).flip); }},
        {"smLoft",
         5,
         {{"path", path}, {"path2", R"({"sketch":"q"})"}, {"thickness", "2"}},
         R"("mids":[{"sketch":"m"}],"flip":true,"rail":2)",
         [](const Kind& k) {
             auto& l = as<K::SmLoft>(k);
             EXPECT_EQ(l.path2.sketch, "q");
             EXPECT_EQ(l.thickness, 2.0);
             EXPECT_TRUE(l.mids.empty());
             EXPECT_FALSE(l.flip);
         },
         [](const Kind& k) {
             EXPECT_EQ(as<K::SmLoft>(k).mids.at(0).sketch, "m");
             EXPECT_TRUE(as<K::SmLoft>(k).flip);
         }},
        {"smCut",
         2,
         {{"sketch", "\"s\""}},
         R"("regions":[1])",
         [](const Kind& k) { EXPECT_TRUE(as<K::SmCut>(k).regions.empty()); },
         [](const Kind& k) { EXPECT_EQ(as<K::SmCut>(k).regions.size(), 1u); }},
        {"workPlane",
         2,
         {},
         R"("baseSrc":)" + src + R"(,"axisSrc":{"el":"sketchLine","sketch":"s","geom":"g"})",
         [](const Kind& k) { EXPECT_FALSE(as<K::WorkPlane>(k).baseSrc || as<K::WorkPlane>(k).axisSrc); },
         [](const Kind& k) {
             EXPECT_EQ(*as<K::WorkPlane>(k).baseSrc->p, (Vec3{1, 2, 3}));
             EXPECT_EQ(as<K::WorkPlane>(k).axisSrc->el, "sketchLine");
         }},
        {"workAxis",
         1,
         {},
         R"("refs":[{"kind":"point","p":[0,0,0]},{"kind":"line","src":)" + src + "}]",
         [](const Kind& k) { EXPECT_TRUE(as<K::WorkAxis>(k).refs.empty()); },
         [](const Kind& k) {
             auto& refs = as<K::WorkAxis>(k).refs;
             ASSERT_EQ(refs.size(), 2u);
             // The point reference had no src key, so only the second reference carries one.
             EXPECT_FALSE(refs[0].src);
             EXPECT_EQ(*refs[1].src->body, 0u);
         }},
        {"workPoint", 0, {}, R"("point":[1,2,3],"hidden":true)", [](const Kind&) {}, [](const Kind&) {}},
        {"ucs", 0, {}, R"("origin":[0,0,0],"xDir":[1,0,0],"yDir":"anything")", [](const Kind&) {}, [](const Kind&) {}},
    };
}

// Builds one feature object with id f1, a name and the type tag first, then the given fields in
// order, then the optional text. For example, ("patch", {{"sketch","\"s\""}}) gives
// {"id":"f1","name":"Feature 1","type":"patch","sketch":"s"}.
std::string feature_text(const std::string& tag, const std::vector<std::pair<std::string, std::string>>& fields,
                         const std::string& more = "") {
    std::string out = "{\"id\":\"f1\",\"name\":\"Feature 1\",\"type\":\"" + tag + "\"";
    for (const auto& [key, value] : fields) out += ",\"" + key + "\":" + value;
    if (!more.empty()) out += "," + more;
    return out + "}";
}

TEST(model_kinds, TheKindTableHasFortyTagsInIndexOrder) {
    const std::vector<KindCase> cases = kind_cases();
    // A row count equal to kind_count, together with the per-index tag check, means no kind is
    // missing or out of order.
    ASSERT_EQ(cases.size(), kind_count);
    for (std::size_t i = 0; i < kind_count; ++i) {
        EXPECT_EQ(kind_tags[i], cases[i].tag) << i;
        // The row's declared count must equal what the service reads, so a field added to a kind
        // without a row update fails here.
        EXPECT_EQ(kind_field_count(i), cases[i].fields) << cases[i].tag;
    }
}

TEST(model_kinds, EveryKindReadsFromItsRequiredFieldsWithItsDefaults) {
    const std::vector<KindCase> cases = kind_cases();
    for (std::size_t i = 0; i < kind_count; ++i) {
        const KindCase& c = cases[i];
        SCOPED_TRACE(c.tag);
        // Only the required fields are given, so every other field must take its default.
        auto f = read_feature(feature_text(c.tag, c.need));
        ASSERT_TRUE(f) << f.error();
        EXPECT_EQ(f->id, "f1");
        EXPECT_FALSE(f->suppressed);
        // Asserted before the check lambda, whose std::get would otherwise throw on a wrong kind.
        ASSERT_EQ(f->kind.index(), i);
        // Runs the row's minimal lambda on the read kind.
        c.minimal(f->kind);
    }
}

TEST(model_kinds, EveryKindReadsEveryField) {
    const std::vector<KindCase> cases = kind_cases();
    for (std::size_t i = 0; i < kind_count; ++i) {
        const KindCase& c = cases[i];
        SCOPED_TRACE(c.tag);
        // Required fields come first and every optional one after, each set away from its default.
        auto f = read_feature(feature_text(c.tag, c.need, c.more));
        ASSERT_TRUE(f) << f.error();
        ASSERT_EQ(f->kind.index(), i);
        c.full(f->kind);
    }
}

// Dropping the required fields from the i-th on names the i-th: the first missing one in
// declaration order. Dropping it alone names it too.
TEST(model_kinds, AMissingRequiredFieldIsNamedInDeclarationOrder) {
    for (const KindCase& c : kind_cases()) {
        for (std::size_t i = 0; i < c.need.size(); ++i) {
            const std::string expected = "missing field `" + c.need[i].first + "`";
            // Keeps the first i required fields and adds the optional ones. For hole with i = 2,
            // body and normal are present and diameter and depth are missing, and the message must
            // name diameter, the first in declaration order.
            std::vector<std::pair<std::string, std::string>> head(c.need.begin(), c.need.begin() + i);
            EXPECT_EQ(message_of(read_feature(feature_text(c.tag, head, c.more))), expected) << c.tag;
            // The second form drops only field i, so the error cannot come from an earlier gap.
            std::vector<std::pair<std::string, std::string>> without = c.need;
            without.erase(without.begin() + i);
            // No optional text here, so only the required fields, minus field i, reach the reader.
            EXPECT_EQ(message_of(read_feature(feature_text(c.tag, without))), expected) << c.tag;
        }
    }
}

TEST(model_kinds, AFieldGivenTwiceIsADuplicate) {
    for (const KindCase& c : kind_cases()) {
        // Kinds without required fields (workPlane, workAxis, workPoint, ucs) have no key that
        // could be duplicated here.
        if (c.need.empty()) continue;
        auto twice = c.need;
        // Repeats the first required key at the end. The reader reports the repeat only once the
        // second copy is met, after every other required field has been seen.
        twice.push_back(c.need.front());
        EXPECT_EQ(message_of(read_feature(feature_text(c.tag, twice))),
                  "duplicate field `" + c.need.front().first + "`")
            << c.tag;
    }
}

TEST(model_kinds, TheTagIsFoundWhereverItStands) {
    // Type comes last, so the reader must keep the sketch and distance met before it and apply
    // them once the kind is known.
    auto last = read_feature(R"({"sketch":"s","distance":5,"id":"e","type":"extrude"})");
    ASSERT_TRUE(last) << last.error();
    EXPECT_EQ(std::get<Kind::Extrude>(last->kind).distance, 5.0);
    auto between = read_feature(R"({"sketch":"s","type":"extrude","id":"e","distance":5})");
    ASSERT_TRUE(between);
    // Index 2 is extrude, the third row of the table.
    EXPECT_EQ(between->kind.index(), 2u);
    // an escaped key is the same key
    auto escaped = read_feature(R"({"id":"e","typ\u0065":"ucs"})");
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->kind.index(), 39u);
}

TEST(model_kinds, TagMessages) {
    std::string all;
    // Builds the list of accepted tags in table order. After two rows it reads "one of `sketch`,
    // `sketch3d`", and it carries on in the same pattern through `ucs`.
    for (const KindCase& c : kind_cases()) all += (all.empty() ? "one of `" : ", `") + c.tag + "`";
    // Expected messages, each without its position. Tags are case-sensitive. An integer 0 to 39 is
    // an index, so 40 is an invalid value, while -1 and 2.0 are invalid types. A wrongly typed
    // value is reported even when required fields are missing.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"id":"e","type":"Extrude","sketch":"s","distance":1})", "unknown variant `Extrude`, expected " + all},
        {R"({"id":"e","type":""})", "unknown variant ``, expected " + all},
        // control characters are escaped so that the message stays on one line
        {R"({"id":"e","type":"a\nb\u0001"})", "unknown variant `a\\nb\\u{1}`, expected " + all},
        {R"({"id":"e","type":40})", "invalid value: integer `40`, expected variant index 0 <= i < 40"},
        {R"({"id":"e","type":null})", "invalid type: null, expected variant identifier"},
        {R"({"id":"e","type":true})", "invalid type: boolean `true`, expected variant identifier"},
        {R"({"id":"e","type":-1})", "invalid type: integer `-1`, expected variant identifier"},
        {R"({"id":"e","type":2.0})", "invalid type: floating point `2.0`, expected variant identifier"},
        {R"({"id":"e","type":["extrude"]})", "invalid type: sequence, expected variant identifier"},
        {R"({"id":"e","type":{"extrude":null}})", "invalid type: map, expected variant identifier"},
        {R"({"id":"e","sketch":"s"})", "missing field `type`"},
        {R"({"id":"e","type":"ucs","type":"ucs"})", "duplicate field `type`"},
        // the first tag is judged when it is met, before a second one is seen
        {R"({"id":"e","type":"bad","type":"ucs"})", "unknown variant `bad`, expected " + all},
        {R"({"id":"e","type":"extrude"})", "missing field `sketch`"},
        {R"({"id":"e","type":"extrude","sketch":"s","distance":null})", "invalid type: null, expected f64"},
        {R"({"id":"e","type":"extrude","sketch":"s","distance":"5"})", "invalid type: string \"5\", expected f64"},
        {R"({"id":"e","type":"extrude","sketch":"s","distance":5,"body":-1})",
         "invalid value: integer `-1`, expected usize"},
        {R"({"id":"e","type":"extrude","sketch":"s","distance":5,"regions":[0.5]})",
         "invalid type: floating point `0.5`, expected usize"},
        {R"({"id":"e","type":"extrude","sketch":"s","distance":5,"operation":"Join"})",
         "unknown variant `Join`, expected one of `new`, `join`, `cut`, `intersect`"},
        {R"({"id":"e","type":"extrude","sketch":"s","distance":5,"direction":null})",
         "invalid type: null, expected a string"},
        {R"({"id":"e","type":"combine","base":0,"tools":[1]})", "missing field `operation`"},
        {R"({"id":"e","type":"patternCirc","body":0,"origin":[0,0,0],"axis":[0,0,1],"count":3.0,"angle":360})",
         "invalid type: floating point `3.0`, expected usize"},
        {R"({"id":"e","type":"form","verts":[],"faces":[],"creases":[[0,1,2]]})",
         "invalid length 3, expected 2 elements in sequence"},
        {R"({"id":"e","type":"draft","faces":[],"pull":[0,1],"angle":3,"fixedOrigin":[0,0,0],"fixedNormal":[0,1,0]})",
         "invalid length 2, expected an array of length 3"},
        {R"({"id":"e","type":"sketch","plane":[[0,0,0],[1,0,0]]})",
         "invalid length 2, expected struct PlaneDef with 3 elements"},
        // a type error in entry order comes before a required field missing later
        {R"({"id":"e","type":"extrude","regions":{}})", "invalid type: map, expected a sequence"},
    };
    // message_of strips the position, so each case compares only the text of the message.
    for (const auto& [text, message] : cases) EXPECT_EQ(message_of(read_feature(text)), message) << text;
}

TEST(model_kinds, KeysOfOtherKindsAndOfTheWorkbenchAreIgnored) {
    // Workbench keys (name, hidden, onPlane, constraints) and keys of other kinds (taper,
    // direction) are skipped even with values of the wrong type. The empty axis string is accepted
    // as given.
    auto r = read_feature(
        R"({"id":"r","type":"revolve","name":"Revolution1","hidden":true,"onPlane":"wp1","constraints":[{"kind":"fix"}],)"
        R"("taper":"not a number","sketch":"s","axis":"","angle":90,"direction":5})");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(std::get<Kind::Revolve>(r->kind).axis, "");
    // Direction is a free string that is stored as given, and a null body reads as an absent
    // optional.
    auto e = read_feature(
        R"({"id":"e","type":"extrude","sketch":"s","distance":5,"direction":"sideways","body":null})");
    ASSERT_TRUE(e);
    EXPECT_EQ(std::get<Kind::Extrude>(e->kind).direction, "sideways");
    EXPECT_FALSE(std::get<Kind::Extrude>(e->kind).body);
    // A null sketch on a hole reads the same as an omitted one.
    auto h = read_feature(R"({"id":"h","type":"hole","body":0,"sketch":null,"normal":[0,0,1],"diameter":5,"depth":3})");
    ASSERT_TRUE(h);
    EXPECT_FALSE(std::get<Kind::Hole>(h->kind).sketch);
}

TEST(model_kinds, AnIntegerTagIsTheKindIndex) {
    const std::vector<KindCase> cases = kind_cases();
    for (std::size_t i = 0; i < kind_count; ++i) {
        const KindCase& c = cases[i];
        std::string text = feature_text(c.tag, c.need);
        const std::string tag = "\"type\":\"" + c.tag + "\"";
        // Swaps the quoted tag for its index. For the extrude row, i = 2 turns "type":"extrude"
        // into "type":2.
        text.replace(text.find(tag), tag.size(), "\"type\":" + std::to_string(i));
        auto f = read_feature(text);
        ASSERT_TRUE(f) << f.error();
        EXPECT_EQ(f->kind.index(), i);
    }
}

}  // namespace
}  // namespace model
