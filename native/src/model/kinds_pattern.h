// Feature kinds that copy features or whole bodies: rectangular, circular and sketch-driven
// patterns (kind indices 25 to 27).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace model::fields {
template <class T>
struct Table;
}

namespace model::kinds {

struct PatternRect {
    static constexpr std::string_view tag = "patternRect";
    Index body = 0;
    std::vector<std::string> features;  // empty: the whole body
    Vec3 dir1{};
    Index count1 = 0;
    double spacing1 = 0;
    std::optional<Vec3> dir2;  // none: the zero vector
    Index count2 = 0;
    double spacing2 = 0;
};

struct PatternCirc {
    static constexpr std::string_view tag = "patternCirc";
    Index body = 0;
    std::vector<std::string> features;
    Vec3 origin{};
    Vec3 axis{};
    Index count = 0;
    double angle = 0;
};

struct PatternSketch {
    static constexpr std::string_view tag = "patternSketch";
    Index body = 0;
    std::vector<std::string> features;
    std::string sketch;
};

const fields::Table<PatternRect>& fields_of(const PatternRect*);
const fields::Table<PatternCirc>& fields_of(const PatternCirc*);
const fields::Table<PatternSketch>& fields_of(const PatternSketch*);

}  // namespace model::kinds
