// Work feature kinds: work plane, work axis, work point and user coordinate system (kind indices
// 36 to 39). The service builds nothing from them; it only finds again the model geometry that work
// planes and axes were made on. Work points and coordinate systems read no field at all.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace model::fields {
template <class T>
struct Table;
}

namespace model::kinds {

struct WorkPlane {
    static constexpr std::string_view tag = "workPlane";
    std::optional<GeoSrc> baseSrc;
    std::optional<GeoSrc> axisSrc;
};

struct WorkAxis {
    static constexpr std::string_view tag = "workAxis";
    std::vector<WorkRef> refs;
};

struct WorkPoint {
    static constexpr std::string_view tag = "workPoint";
};

struct Ucs {
    static constexpr std::string_view tag = "ucs";
};

const fields::Table<WorkPlane>& fields_of(const WorkPlane*);
const fields::Table<WorkAxis>& fields_of(const WorkAxis*);
const fields::Table<WorkPoint>& fields_of(const WorkPoint*);
const fields::Table<Ucs>& fields_of(const Ucs*);

}  // namespace model::kinds
