// The small records that several feature kinds share: sketch planes and the faces they are
// attached to, solved sketch curves and profile regions, loft sections, picked edges and faces,
// references to model geometry, paths of sketch curves and the thread of a tapped hole.
//
// Members are named after their JSON keys and declared in the order of the array form, except that
// the curve records take their shape's members from CurveShape. Each record reads from an object or
// an array of its values (model::read_value, tables in records.cpp, which give the array order).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/json_reader.h"
#include "model/op.h"
#include "model/values.h"

namespace model {

// A plane with its frame; the frame's y direction is normal × xDir.
struct PlaneDef {
    Vec3 origin{};
    Vec3 xDir{};
    Vec3 normal{};
};

// The model face a sketch was started on.
struct Attach {
    Vec3 point{};
    Vec3 normal{};
    double offset = 0;  // not used by the rebuild
};

// The thread of a tapped hole.
struct Tap {
    double pitch = 0;
    double length = 0;     // 0 threads the whole hole
    bool modeled = false;  // false: the thread is only shown
};

// The shape of a sketch curve, shared by the solved curves and the profile segments: end points a
// and b, centre c, radii r and r2 with the ellipse's rotation, a spline's fit points or its poles.
// Which members a curve has depends on its kind.
struct CurveShape {
    std::optional<Vec2> a;
    std::optional<Vec2> b;
    std::optional<Vec2> c;
    std::optional<double> r;
    std::optional<double> r2;
    std::optional<double> rot;
    std::optional<std::vector<Vec2>> pts;
    std::optional<std::vector<Vec2>> poles;
};

// One solved curve or point of a sketch, in the sketch plane's frame.
struct Geom : CurveShape {
    std::string id;
    std::string k;  // "line", "arc", "circle", "ellipse", "spline", "point" or "text"
    bool construction = false;
    bool center = false;
};

// One segment of a profile loop, oriented along the loop; an arc also passes through m.
struct SegDef : CurveShape {
    std::string k;  // "line", "arc", "circle", "ellipse" or "spline"
    std::optional<Vec2> m;
};

// One closed profile: the outer loop first, then one loop per hole.
struct Region {
    std::vector<std::vector<SegDef>> loops;
};

// One section of a loft.
struct Section {
    std::string sketch;
    Index region = 0;
    std::vector<std::string> curves;
};

// An edge or face picked on a body.
struct SubRef {
    Index body = 0;
    Vec3 p{};
    std::optional<Vec3> d;
};

// Model geometry that work geometry or a projected sketch entity was made on.
struct GeoSrc {
    std::string el;  // "edge", "face", "vertex", or a source the workbench follows itself
    std::optional<Index> body;
    std::optional<Vec3> p;
    std::optional<Vec3> d;
};

// Where one sketch entity was projected from, if it was.
struct EntityLink {
    std::optional<GeoSrc> srcM;
};

// The entities of a sketch that were projected from the model.
struct SketchLinks {
    std::vector<EntityLink> entities;
};

// One pick of a work axis.
struct WorkRef {
    std::optional<GeoSrc> src;
};

// A path of sketch curves; an empty `geom` takes the whole sketch.
struct PathRef {
    std::string sketch;
    std::vector<std::string> geom;
};

void read_value(json::Reader& r, PlaneDef& out);
void read_value(json::Reader& r, Attach& out);
void read_value(json::Reader& r, Tap& out);
void read_value(json::Reader& r, Geom& out);
void read_value(json::Reader& r, SegDef& out);
void read_value(json::Reader& r, Region& out);
void read_value(json::Reader& r, Section& out);
void read_value(json::Reader& r, SubRef& out);
void read_value(json::Reader& r, GeoSrc& out);
void read_value(json::Reader& r, EntityLink& out);
void read_value(json::Reader& r, SketchLinks& out);
void read_value(json::Reader& r, WorkRef& out);
void read_value(json::Reader& r, PathRef& out);

}  // namespace model
