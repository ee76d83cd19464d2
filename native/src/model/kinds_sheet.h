// Sheet-metal feature kinds: face, flange, contour flange, lofted flange and cut (kind indices 31
// to 35).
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

struct SmFace {
    static constexpr std::string_view tag = "smFace";
    std::string sketch;
    std::vector<Index> regions;
    double thickness = 0;
    double bendRadius = 0;
    double kFactor = 0;
    bool reverse = false;
};

// A flange is read against a picked edge, a SubRef of body Index, point and optional d, rather
// than against a sketch.
struct SmFlange {
    static constexpr std::string_view tag = "smFlange";
    SubRef edge;
    double angle = 0;
    double length = 0;
    std::optional<double> bendRadius;  // none: the sheet's
};

// SmContour and SmLoft take PathRef paths and a flip flag, where SmFace and SmCut take a sketch
// name and a list of region indices.
struct SmContour {
    static constexpr std::string_view tag = "smContour";
    PathRef path;
    double width = 0;
    double thickness = 0;
    double bendRadius = 0;
    double kFactor = 0;
    bool flip = false;
};

// SmLoft carries one thickness but, unlike SmFace and SmContour, no bendRadius or kFactor.
struct SmLoft {
    static constexpr std::string_view tag = "smLoft";
    PathRef path;
    PathRef path2;
    std::vector<PathRef> mids;
    double thickness = 0;
    bool flip = false;
};

struct SmCut {
    static constexpr std::string_view tag = "smCut";
    std::string sketch;
    std::vector<Index> regions;
};

// Each overload returns a reference to a constexpr table built in kinds_sheet.cpp.
const fields::Table<SmFace>& fields_of(const SmFace*);
const fields::Table<SmFlange>& fields_of(const SmFlange*);
const fields::Table<SmContour>& fields_of(const SmContour*);
const fields::Table<SmLoft>& fields_of(const SmLoft*);
const fields::Table<SmCut>& fields_of(const SmCut*);

}  // namespace model::kinds
