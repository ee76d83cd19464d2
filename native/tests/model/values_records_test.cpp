// The value types and the shared records: wrong types and ranges, object and array forms with their
// defaults and length messages, duplicates and missing fields at their positions, and every form of
// the Boolean operation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/op.h"
#include "model/records.h"
#include "reader_helpers.h"

namespace model {
namespace {

using testing::read_text;

// A read that succeeds becomes the text "(read)", so an expected message compared against it fails
// with a readable value instead of calling error() on a result that holds no error.
template <class T>
std::string error_of(std::string_view text) {
    auto v = read_text<T>(text);
    return v ? std::string("(read)") : v.error();
}

TEST(model_values, NumbersIndicesFlagsAndTexts) {
    EXPECT_EQ(*read_text<double>("-12.5e1"), -125.0);
    EXPECT_EQ(*read_text<double>("18446744073709551615"), 18446744073709551615.0);
    EXPECT_EQ(*read_text<double>("-9223372036854775808"), -9223372036854775808.0);
    EXPECT_EQ(*read_text<double>("1e-400"), 0.0);
    EXPECT_EQ(*read_text<float>("0.1"), 0.1f);
    EXPECT_EQ(*read_text<float>("3.40282356e38"), std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isinf(*read_text<float>("1e39")));
    EXPECT_TRUE(std::isinf(*read_text<float>("-1e300")) && *read_text<float>("-1e300") < 0);
    EXPECT_EQ(*read_text<std::size_t>("18446744073709551615"), 18446744073709551615u);
    EXPECT_EQ(*read_text<std::uint32_t>("4294967295"), 4294967295u);
    EXPECT_EQ(*read_text<std::string>("\"a\\u00e9\\ud83d\\ude00\""), "a\xc3\xa9\xf0\x9f\x98\x80");

    // The column is the last character of the token that was read: "-1" ends at column 2 and "1.5"
    // at column 3.
    EXPECT_EQ(error_of<std::size_t>("-1"), "invalid value: integer `-1`, expected usize at line 1 column 2");
    EXPECT_EQ(error_of<std::size_t>("1.5"), "invalid type: floating point `1.5`, expected usize at line 1 column 3");
    // A number written with a fraction is floating point even when it is whole, so 3.0 is refused
    // as a usize.
    EXPECT_EQ(error_of<std::size_t>("3.0"), "invalid type: floating point `3.0`, expected usize at line 1 column 3");
    // One past the largest u64 no longer reads as an integer, so it is reported as a float, shown
    // with its shortest digits.
    EXPECT_EQ(error_of<std::size_t>("18446744073709551616"),
              "invalid type: floating point `1.8446744073709552e19`, expected usize at line 1 column 20");
    // The value fits a u64 but not a u32, so the message calls it a bad value, not a bad type.
    EXPECT_EQ(error_of<std::uint32_t>("4294967296"),
              "invalid value: integer `4294967296`, expected u32 at line 1 column 10");
    // The column is the last letter read, so null ends at column 4 while the one-character 0 is at
    // column 1.
    EXPECT_EQ(error_of<bool>("null"), "invalid type: null, expected a boolean at line 1 column 4");
    EXPECT_EQ(error_of<bool>("0"), "invalid type: integer `0`, expected a boolean at line 1 column 1");
    EXPECT_EQ(error_of<double>("\"x\""), "invalid type: string \"x\", expected f64 at line 1 column 3");
    EXPECT_EQ(error_of<double>("null"), "invalid type: null, expected f64 at line 1 column 4");
    EXPECT_EQ(error_of<float>("true"), "invalid type: boolean `true`, expected f32 at line 1 column 4");
    EXPECT_EQ(error_of<std::string>("5"), "invalid type: integer `5`, expected a string at line 1 column 1");
    // Where a map stands in place of a sequence, the message gives column 0.
    EXPECT_EQ(error_of<std::vector<double>>("{}"), "invalid type: map, expected a sequence at line 1 column 0");
    // An optional passes a value that is present on to its inner type, so a string gets f64's
    // message; only null reads as empty.
    EXPECT_EQ(error_of<std::optional<double>>("\"1\""), "invalid type: string \"1\", expected f64 at line 1 column 3");
    EXPECT_FALSE(*read_text<std::optional<double>>("null"));
}

// Too few values report "an array of length N" at the closing bracket; too many report "N elements
// in sequence" after the surplus is read, nested ones included, so [1,2,3,4,[5]] counts 5 and ends
// at column 13.
TEST(model_values, PointsHaveExactlyTheirLength) {
    EXPECT_EQ(*read_text<Vec3>("[1,2.5,-3]"), (Vec3{1, 2.5, -3}));
    EXPECT_EQ(*read_text<Vec2>("[0,1]"), (Vec2{0, 1}));
    EXPECT_EQ(error_of<Vec3>("[1,2]"), "invalid length 2, expected an array of length 3 at line 1 column 5");
    EXPECT_EQ(error_of<Vec3>("[]"), "invalid length 0, expected an array of length 3 at line 1 column 2");
    EXPECT_EQ(error_of<Vec3>("[1,2,3,4,[5]]"), "invalid length 5, expected 3 elements in sequence at line 1 column 13");
    EXPECT_EQ(error_of<Vec2>("[1,2,3]"), "invalid length 3, expected 2 elements in sequence at line 1 column 7");
    EXPECT_EQ(error_of<Vec2>("[1]"), "invalid length 1, expected an array of length 2 at line 1 column 3");
    EXPECT_EQ(error_of<Vec3>("{\"x\":1}"), "invalid type: map, expected an array of length 3 at line 1 column 0");
    EXPECT_EQ(error_of<Vec3>("[1,\"2\",3]"), "invalid type: string \"2\", expected f64 at line 1 column 6");
}

// A missing field is reported at the closing brace, column 33 here, once the whole object has been
// read.
TEST(model_records, PlaneMessages) {
    EXPECT_EQ(error_of<PlaneDef>("{\"origin\":[0,0,0],\"xDir\":[1,0,0]}"),
              "missing field `normal` at line 1 column 33");
    // An error in a field's value is reported inside it, at the inner array's closing bracket,
    // column 15.
    EXPECT_EQ(error_of<PlaneDef>("{\"origin\":[0,0],\"xDir\":[1,0,0],\"normal\":[0,0,1]}"),
              "invalid length 2, expected an array of length 3 at line 1 column 15");
    EXPECT_EQ(error_of<PlaneDef>("\"XY\""), "invalid type: string \"XY\", expected struct PlaneDef at line 1 column 4");
    EXPECT_EQ(error_of<PlaneDef>("null"), "invalid type: null, expected struct PlaneDef at line 1 column 4");
    // a duplicate is refused at the key, before its colon is looked at
    EXPECT_EQ(error_of<PlaneDef>("{\"xDir\":[1,0,0],\"xDir\" :"), "duplicate field `xDir` at line 1 column 23");
    // The column is the last character consumed: the space after the key in the case above (23),
    // but the key's closing quote here (22), because the stray x is never read.
    EXPECT_EQ(error_of<PlaneDef>("{\"xDir\":[1,0,0],\"xDir\"x"), "duplicate field `xDir` at line 1 column 22");
    // keys are compared exactly
    EXPECT_EQ(error_of<PlaneDef>("{\"origin\":[0,0,0],\"xdir\":[1,0,0],\"normal\":[0,0,1]}"),
              "missing field `xDir` at line 1 column 50");

    // Keys may come in any order, and an unknown key is skipped whatever it holds, nested arrays
    // and nulls included.
    auto plane = read_text<PlaneDef>(
        "{\"normal\":[0,0,1],\"extra\":{\"a\":[null]},\"xDir\":[1,0,0],\"origin\":[1,2,3]}");
    ASSERT_TRUE(plane) << plane.error();
    EXPECT_EQ(plane->origin, (Vec3{1, 2, 3}));
    EXPECT_EQ(plane->xDir, (Vec3{1, 0, 0}));
    EXPECT_EQ(plane->normal, (Vec3{0, 0, 1}));
}

// Array forms: trailing fields with defaults may be left out; a required one left out names the
// record's field count; surplus values are refused too.
TEST(model_records, ArrayForms) {
    // Each case carries the error_of instantiation for its record, so one table covers records of
    // different types.
    struct Case {
        std::string text;
        std::string error;
        std::string (*error_of)(std::string_view);
    };
    // An array that is too short names the record's full field count ("struct PlaneDef with 3
    // elements"), while one too long names the count it stopped at; Region has one field, so its
    // messages use the singular.
    const Case refused[] = {
        {"[[0,0,0],[1,0,0]]", "invalid length 2, expected struct PlaneDef with 3 elements at line 1 column 17",
         &error_of<PlaneDef>},
        {"[[0,0,0],[1,0,0],[0,0,1],5]", "invalid length 4, expected 3 elements in sequence at line 1 column 27",
         &error_of<PlaneDef>},
        {"[[0,0,0]]", "invalid length 1, expected struct Attach with 3 elements at line 1 column 9", &error_of<Attach>},
        {"[]", "invalid length 0, expected struct Tap with 3 elements at line 1 column 2", &error_of<Tap>},
        {"[\"g1\"]", "invalid length 1, expected struct Geom with 12 elements at line 1 column 6", &error_of<Geom>},
        {"[]", "invalid length 0, expected struct SegDef with 10 elements at line 1 column 2", &error_of<SegDef>},
        {"[]", "invalid length 0, expected struct Region with 1 element at line 1 column 2", &error_of<Region>},
        {"[[],[]]", "invalid length 2, expected 1 element in sequence at line 1 column 7", &error_of<Region>},
        {"[]", "invalid length 0, expected struct Section with 3 elements at line 1 column 2", &error_of<Section>},
        {"[0]", "invalid length 1, expected struct SubRef with 3 elements at line 1 column 3", &error_of<SubRef>},
        {"[]", "invalid length 0, expected struct GeoSrc with 4 elements at line 1 column 2", &error_of<GeoSrc>},
        {"[]", "invalid length 0, expected struct PathRef with 2 elements at line 1 column 2", &error_of<PathRef>},
        {"[5]", "invalid type: integer `5`, expected a string at line 1 column 2", &error_of<PathRef>},
    };
    for (const Case& c : refused) EXPECT_EQ(c.error_of(c.text), c.error) << c.text;

    // Two of Attach's three fields are given; the third, offset, takes 0.
    auto attach = read_text<Attach>("[[1,2,3],[0,0,1]]");
    ASSERT_TRUE(attach);
    EXPECT_EQ(attach->normal, (Vec3{0, 0, 1}));
    EXPECT_EQ(attach->offset, 0.0);

    // Only the pitch is required; length and modeled keep their defaults when the array ends
    // early.
    auto tap = read_text<Tap>("[1.25]");
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->pitch, 1.25);
    EXPECT_EQ(tap->length, 0.0);
    EXPECT_FALSE(tap->modeled);

    // All twelve positions are filled, and a null at a position leaves that optional field empty,
    // as c is here.
    auto geom = read_text<Geom>("[\"g\",\"arc\",[1,0],[0,1],null,1,null,null,null,[[0,0],[1,1]],true,true]");
    ASSERT_TRUE(geom) << geom.error();
    EXPECT_EQ(geom->k, "arc");
    EXPECT_EQ(*geom->b, (Vec2{0, 1}));
    EXPECT_FALSE(geom->c);
    EXPECT_EQ(*geom->r, 1.0);
    EXPECT_EQ(geom->poles->size(), 2u);
    EXPECT_TRUE(geom->construction && geom->center);

    auto section = read_text<Section>("[\"s1\"]");
    ASSERT_TRUE(section);
    EXPECT_EQ(section->region, 0u);
    EXPECT_TRUE(section->curves.empty());

    auto src = read_text<GeoSrc>("[\"edge\"]");
    ASSERT_TRUE(src);
    EXPECT_FALSE(src->body || src->p || src->d);

    // These records read from an empty array, or one holding only null, with every field at its
    // default.
    auto link = read_text<EntityLink>("[]");
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->srcM);
    EXPECT_TRUE(read_text<SketchLinks>("[]")->entities.empty());
    EXPECT_FALSE(read_text<WorkRef>("[null]")->src);

    // A Region's one field is its loops; each loop is a list of segments in array form, and the
    // segment here stops after its radius, leaving the rest at their defaults.
    auto region = read_text<Region>("[[[[\"circle\",null,null,null,[0,0],5]]]]");
    ASSERT_TRUE(region) << region.error();
    ASSERT_EQ(region->loops.size(), 1u);
    EXPECT_EQ(*region->loops[0][0].r, 5.0);
    EXPECT_EQ(*region->loops[0][0].c, (Vec2{0, 0}));
}

TEST(model_records, ObjectFormsAndTheirDefaults) {
    auto sub = read_text<SubRef>("{\"body\":2,\"p\":[1,2,3]}");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->body, 2u);
    EXPECT_FALSE(sub->d);
    // Leaving d out and writing it as null both give an empty optional.
    EXPECT_FALSE(read_text<SubRef>("{\"body\":2,\"p\":[1,2,3],\"d\":null}")->d);
    EXPECT_EQ(*read_text<SubRef>("{\"body\":2,\"p\":[1,2,3],\"d\":[0,0,1]}")->d, (Vec3{0, 0, 1}));
    // The negative body is refused at the last character of -1, column 10.
    EXPECT_EQ(error_of<SubRef>("{\"body\":-1,\"p\":[1,2,3]}"),
              "invalid value: integer `-1`, expected usize at line 1 column 10");

    // an arc without its centre reads; `text` and `axis` are the workbench's and are skipped
    auto arc = read_text<Geom>(
        "{\"id\":\"a1\",\"k\":\"arc\",\"a\":[1,0],\"b\":[0,1],\"r\":1,\"axis\":true,\"text\":\"T\"}");
    ASSERT_TRUE(arc);
    EXPECT_FALSE(arc->c);
    EXPECT_FALSE(arc->construction);
    EXPECT_FALSE(arc->center);
    // The missing id is reported at the closing brace, after the k field was read.
    EXPECT_EQ(error_of<Geom>("{\"k\":\"line\"}"), "missing field `id` at line 1 column 12");

    auto seg = read_text<SegDef>("{\"k\":\"spline\",\"pts\":[[0,0],[1,1],[2,0]]}");
    ASSERT_TRUE(seg);
    EXPECT_EQ(seg->pts->size(), 3u);
    EXPECT_FALSE(seg->poles);
    EXPECT_FALSE(seg->rot);

    // The unknown keys area and island are skipped, and an empty loop is accepted.
    auto region = read_text<Region>(
        "{\"loops\":[[{\"k\":\"line\",\"a\":[0,0],\"b\":[1,0]}],[]],\"area\":3,\"island\":false}");
    ASSERT_TRUE(region);
    EXPECT_EQ(region->loops.size(), 2u);
    EXPECT_EQ(error_of<Region>("{\"area\":3}"), "missing field `loops` at line 1 column 10");

    // In object form a Section needs only its sketch; region and curves take their defaults.
    auto section = read_text<Section>("{\"sketch\":\"s\"}");
    ASSERT_TRUE(section);
    EXPECT_EQ(section->region, 0u);
    EXPECT_TRUE(section->curves.empty());

    auto path = read_text<PathRef>("{\"sketch\":\"s\",\"geom\":[]}");
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->geom.empty());

    // designation and major are skipped; length and modeled take their defaults as in the array
    // form.
    auto tap = read_text<Tap>("{\"pitch\":1.5,\"designation\":\"M10\",\"major\":10}");
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->length, 0.0);
    EXPECT_FALSE(tap->modeled);

    // a source the workbench follows itself reads, with nothing for the service to find
    auto line = read_text<GeoSrc>("{\"el\":\"sketchLine\",\"sketch\":\"s1\",\"geom\":\"g1\"}");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->el, "sketchLine");
    EXPECT_FALSE(line->body || line->p);

    // an editable sketch reads as links: each entity an item, `srcM` where it was projected
    auto links = read_text<SketchLinks>(
        "{\"points\":[{\"id\":\"p1\",\"x\":0}],\"entities\":[{\"id\":\"e1\",\"type\":\"line\"},"
        "{\"id\":\"e2\",\"srcM\":{\"el\":\"edge\",\"body\":0,\"p\":[1,2,3],\"at\":\"mid\"}}],\"constraints\":[]}");
    ASSERT_TRUE(links) << links.error();
    ASSERT_EQ(links->entities.size(), 2u);
    EXPECT_FALSE(links->entities[0].srcM);
    EXPECT_EQ(*links->entities[1].srcM->body, 0u);

    // The second sketch key is refused at its closing quote, column 22.
    EXPECT_EQ(error_of<PathRef>("{\"sketch\":\"a\",\"sketch\":\"b\"}"), "duplicate field `sketch` at line 1 column 22");
}

// Variant names must match exactly, case included; the map form needs exactly one key whose value
// is null, and whitespace around it is allowed.
TEST(model_records, EveryFormOfTheOperation) {
    const std::pair<const char*, Op> read[] = {
        {"\"new\"", Op::New},          {"\"join\"", Op::Join},
        {"\"cut\"", Op::Cut},          {"\"intersect\"", Op::Intersect},
        {"{\"join\":null}", Op::Join}, {" { \"intersect\" : null } ", Op::Intersect},
    };
    for (auto [text, op] : read) {
        auto v = read_text<Op>(text);
        ASSERT_TRUE(v) << text << ": " << v.error();
        EXPECT_EQ(*v, op) << text;
    }
    // The key count is checked before the name, so {"bogus":null,"x":1} fails on its count at the
    // closing brace while {"bogus":null} fails on its name at column 14; the decoded tab is shown
    // escaped as \t in the message, and a sequence, like other containers, is reported at column
    // 0.
    const std::pair<const char*, const char*> refused[] = {
        {"\"Join\"", "unknown variant `Join`, expected one of `new`, `join`, `cut`, `intersect` at line 1 column 6"},
        {"\"\"", "unknown variant ``, expected one of `new`, `join`, `cut`, `intersect` at line 1 column 2"},
        {"\"jo\\tin\"",
         "unknown variant `jo\\tin`, expected one of `new`, `join`, `cut`, `intersect` at line 1 column 8"},
        {"{}", "invalid value: map, expected map with a single key at line 1 column 2"},
        {"{\"cut\":null,\"join\":null}", "invalid value: map, expected map with a single key at line 1 column 24"},
        {"{\"bogus\":null,\"x\":1}", "invalid value: map, expected map with a single key at line 1 column 20"},
        {"{\"bogus\":null}",
         "unknown variant `bogus`, expected one of `new`, `join`, `cut`, `intersect` at line 1 column 14"},
        {"{\"cut\":1}", "invalid type: integer `1`, expected unit variant at line 1 column 9"},
        {"{\"cut\":[]}", "invalid type: sequence, expected unit variant at line 1 column 10"},
        {"3", "invalid type: integer `3`, expected string or map at line 1 column 1"},
        {"null", "invalid type: null, expected string or map at line 1 column 4"},
        {"[\"new\"]", "invalid type: sequence, expected string or map at line 1 column 0"},
    };
    for (auto [text, error] : refused) EXPECT_EQ(error_of<Op>(text), error) << text;
}

}  // namespace
}  // namespace model
