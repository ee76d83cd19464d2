// Feature kinds built from sketches, profiles and paths: the 2D and 3D sketch, extrusion,
// revolution, loft, sweep, patch, stitch, pipe, coil, rib and emboss (kind indices 0 to 11).
//
// Members are named after their JSON keys, in declaration order; the tables in kinds_profile.cpp
// give each field's rule and default.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace model::fields {
// Only declared here, so this header does not need fields.h; each kind's table is defined in
// kinds_profile.cpp and reached through the fields_of overloads at the end.
template <class T>
struct Table;
}

namespace model::kinds {

// Sketch and Sketch3d hold geometry of their own, while most of the kinds below point at a sketch
// by a text `sketch` member or through PathRef and Section records.
struct Sketch {
    static constexpr std::string_view tag = "sketch";
    PlaneDef plane;
    std::optional<Attach> attach;
    std::vector<Geom> geom;
    std::vector<Region> regions;
    // Here `sketch` is a SketchLinks record of which entities were projected from the model, not a
    // sketch's name as in the kinds below.
    std::optional<SketchLinks> sketch;
};

struct Sketch3d {
    static constexpr std::string_view tag = "sketch3d";
    std::vector<Vec3> points;
};

struct Extrude {
    static constexpr std::string_view tag = "extrude";
    std::string sketch;
    std::vector<Index> regions;
    double distance = 0;
    double distance2 = 0;
    std::string direction;  // "one", "symmetric" or "two"; any other text acts as "one"
    bool through = false;
    bool reverse = false;
    // Op::New is the enum's value 0; op.cpp reads an operation from its lowercase name, or from an
    // object whose single key is that name and whose value is null.
    Op operation = Op::New;
    std::optional<Index> body;
    double taper = 0;
    bool surface = false;
    // Extrude, Revolve and Sweep pair this list of strings with a `surface` flag; Loft has the
    // flag without the list.
    std::vector<std::string> curves;
};

struct Revolve {
    static constexpr std::string_view tag = "revolve";
    std::string sketch;
    std::vector<Index> regions;
    std::string axis;
    double angle = 0;
    bool reverse = false;
    Op operation = Op::New;
    std::optional<Index> body;
    bool surface = false;
    std::vector<std::string> curves;
};

struct Loft {
    static constexpr std::string_view tag = "loft";
    // Each Section names a sketch by text, picks one region Index in it and carries a list of
    // curve strings; records.cpp defaults its region to 0.
    std::vector<Section> sections;
    bool ruled = false;
    Op operation = Op::New;
    std::optional<Index> body;
    bool surface = false;
};

struct Sweep {
    static constexpr std::string_view tag = "sweep";
    std::string sketch;
    std::vector<Index> regions;
    PathRef path;
    Op operation = Op::New;
    std::optional<Index> body;
    bool surface = false;
    std::vector<std::string> curves;
};

struct Patch {
    static constexpr std::string_view tag = "patch";
    std::string sketch;
    std::vector<Index> regions;
};

struct Stitch {
    static constexpr std::string_view tag = "stitch";
    // Stitch is the one kind here read from bodies, given by Index, rather than from a sketch or
    // path.
    std::vector<Index> bodies;
    double tolerance = 0;
};

struct Pipe {
    static constexpr std::string_view tag = "pipe";
    PathRef path;
    double diameter = 0;
    double thickness = 0;  // 0 makes a solid rod
    Op operation = Op::New;
    std::optional<Index> body;
};

struct Coil {
    static constexpr std::string_view tag = "coil";
    std::string sketch;
    std::vector<Index> regions;
    std::string axis;
    double pitch = 0;
    double turns = 0;
    bool clockwise = false;
    bool reverse = false;
    Op operation = Op::New;
    std::optional<Index> body;
};

struct Rib {
    static constexpr std::string_view tag = "rib";
    // Rib's body is a plain Index that starts at 0, not an optional one as in the other kinds, and
    // Rib has no operation member.
    Index body = 0;
    PathRef path;
    double thickness = 0;
};

// Emboss has an optional body but, unlike Extrude, no Op member.
struct Emboss {
    static constexpr std::string_view tag = "emboss";
    std::string sketch;
    std::vector<Index> regions;
    double depth = 0;
    bool engrave = false;
    bool reverse = false;
    std::optional<Index> body;
};

// One overload per kind, chosen by the static type of the pointer argument, each returning a
// reference to that kind's field table.
const fields::Table<Sketch>& fields_of(const Sketch*);
const fields::Table<Sketch3d>& fields_of(const Sketch3d*);
const fields::Table<Extrude>& fields_of(const Extrude*);
const fields::Table<Revolve>& fields_of(const Revolve*);
const fields::Table<Loft>& fields_of(const Loft*);
const fields::Table<Sweep>& fields_of(const Sweep*);
const fields::Table<Patch>& fields_of(const Patch*);
const fields::Table<Stitch>& fields_of(const Stitch*);
const fields::Table<Pipe>& fields_of(const Pipe*);
const fields::Table<Coil>& fields_of(const Coil*);
const fields::Table<Rib>& fields_of(const Rib*);
const fields::Table<Emboss>& fields_of(const Emboss*);

}  // namespace model::kinds
