// Feature kinds that work on bodies already built: derived part, fillet, chamfer, shell, face
// draft, thread, split, combine, move bodies, thicken/offset, delete face, hole and mirror (kind
// indices 12 to 24).
//
// Members are named after their JSON keys, in declaration order; the tables in kinds_body.cpp give
// each field's rule and default.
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

struct Derive {
    static constexpr std::string_view tag = "derive";
    std::string path;
};

struct Fillet {
    static constexpr std::string_view tag = "fillet";
    std::vector<SubRef> edges;
    double radius = 0;
};

struct Chamfer {
    static constexpr std::string_view tag = "chamfer";
    std::vector<SubRef> edges;
    double distance = 0;
};

struct Shell {
    static constexpr std::string_view tag = "shell";
    std::vector<SubRef> faces;
    double thickness = 0;
};

struct Draft {
    static constexpr std::string_view tag = "draft";
    std::vector<SubRef> faces;
    Vec3 pull{};
    double angle = 0;
    Vec3 fixedOrigin{};
    Vec3 fixedNormal{};
};

struct Thread {
    static constexpr std::string_view tag = "thread";
    Index body = 0;
    Vec3 origin{};
    Vec3 axis{};
    double radius = 0;
    double pitch = 0;
    double length = 0;
    bool external = false;
    bool modeled = false;
};

struct Split {
    static constexpr std::string_view tag = "split";
    Index body = 0;
    Vec3 origin{};
    Vec3 normal{};
    std::string keep;  // "both", "positive" or "negative"
};

struct Combine {
    static constexpr std::string_view tag = "combine";
    Index base = 0;
    std::vector<Index> tools;
    Op operation = Op::New;
    bool keepTools = false;
};

struct MoveBody {
    static constexpr std::string_view tag = "moveBody";
    Index body = 0;
    Vec3 translate{};
    Vec3 rotateAxis{};
    Vec3 rotateOrigin{};
    double angle = 0;
    bool copy = false;
};

struct Thicken {
    static constexpr std::string_view tag = "thicken";
    std::vector<SubRef> faces;
    Index body = 0;
    double distance = 0;
    std::string mode;  // "face" or "body"; any other text counts as "face"
};

struct DeleteFace {
    static constexpr std::string_view tag = "deleteFace";
    std::vector<SubRef> faces;
};

struct Hole {
    static constexpr std::string_view tag = "hole";
    Index body = 0;
    std::optional<std::string> sketch;
    std::vector<Vec3> positions;
    Vec3 normal{};
    double diameter = 0;
    double depth = 0;
    bool through = false;
    std::string holeType;  // "simple", "counterbore" or "countersink"
    double cbDiameter = 0;
    double cbDepth = 0;
    double csDiameter = 0;
    double csAngle = 0;
    bool drillPoint = false;
    std::optional<Tap> tap;
};

struct Mirror {
    static constexpr std::string_view tag = "mirror";
    Index body = 0;
    Vec3 origin{};
    Vec3 normal{};
    bool merge = false;
    std::vector<std::string> features;
};

const fields::Table<Derive>& fields_of(const Derive*);
const fields::Table<Fillet>& fields_of(const Fillet*);
const fields::Table<Chamfer>& fields_of(const Chamfer*);
const fields::Table<Shell>& fields_of(const Shell*);
const fields::Table<Draft>& fields_of(const Draft*);
const fields::Table<Thread>& fields_of(const Thread*);
const fields::Table<Split>& fields_of(const Split*);
const fields::Table<Combine>& fields_of(const Combine*);
const fields::Table<MoveBody>& fields_of(const MoveBody*);
const fields::Table<Thicken>& fields_of(const Thicken*);
const fields::Table<DeleteFace>& fields_of(const DeleteFace*);
const fields::Table<Hole>& fields_of(const Hole*);
const fields::Table<Mirror>& fields_of(const Mirror*);

}  // namespace model::kinds
