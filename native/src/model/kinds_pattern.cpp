// Field tables of the pattern kinds, in declaration order.
#include "model/kinds_pattern.h"

#include "model/fields.h"

namespace model::kinds {

namespace {

using fields::defaulted;
using fields::optional;
using fields::required;

// dir2 is optional while count2 and spacing2 are defaulted to 1 and 0.0, so an object naming one
// direction reads with a second count of 1 rather than the member's 0. features is defaulted in
// all three tables, and the struct comment reads an empty list as the whole body.
constexpr fields::Field<PatternRect> pattern_rect_rows[] = {
    required<&PatternRect::body>("body"),         defaulted<&PatternRect::features>("features"),
    required<&PatternRect::dir1>("dir1"),         required<&PatternRect::count1>("count1"),
    required<&PatternRect::spacing1>("spacing1"), optional<&PatternRect::dir2>("dir2"),
    defaulted<&PatternRect::count2>("count2", 1), defaulted<&PatternRect::spacing2>("spacing2", 0.0),
};

// Unlike PatternRect, the circular pattern requires both its count and its angle; only features
// may be left out.
constexpr fields::Field<PatternCirc> pattern_circ_rows[] = {
    required<&PatternCirc::body>("body"),     defaulted<&PatternCirc::features>("features"),
    required<&PatternCirc::origin>("origin"), required<&PatternCirc::axis>("axis"),
    required<&PatternCirc::count>("count"),   required<&PatternCirc::angle>("angle"),
};

constexpr fields::Field<PatternSketch> pattern_sketch_rows[] = {
    required<&PatternSketch::body>("body"),
    defaulted<&PatternSketch::features>("features"),
    required<&PatternSketch::sketch>("sketch"),
};

constexpr auto pattern_rect_table = fields::table("struct PatternRect", pattern_rect_rows, false);
constexpr auto pattern_circ_table = fields::table("struct PatternCirc", pattern_circ_rows, false);
constexpr auto pattern_sketch_table = fields::table("struct PatternSketch", pattern_sketch_rows, false);

}  // namespace

// The pointer parameter only steers overload resolution; table_of passes null.
const fields::Table<PatternRect>& fields_of(const PatternRect*) { return pattern_rect_table; }
const fields::Table<PatternCirc>& fields_of(const PatternCirc*) { return pattern_circ_table; }
const fields::Table<PatternSketch>& fields_of(const PatternSketch*) { return pattern_sketch_table; }

}  // namespace model::kinds
