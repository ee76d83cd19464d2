// The state of one replay (rebuild::Ctx) and its result (rebuild::Model).
//
// The body list records where each body came from: a body that an operation replaces keeps the
// place it had when the running feature began, so that its key survives even when removals
// around it shift its index; a body that is appended or inserted is new and gets a fresh key.
#pragma once

#include <array>
#include <cstddef>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bridge/profile.h"
#include "bridge/shape.h"
#include "model/document.h"
#include "model/report.h"
#include "rebuild/file_stamp.h"
#include "rebuild/stop.h"
#include "sheet/sheet.h"

namespace rebuild {

// A value, or the error text.
template <class T>
using Expected = std::expected<T, std::string>;

// Nothing, or the feature's error text.
using Outcome = std::expected<void, std::string>;

inline std::unexpected<std::string> failure(std::string text) { return std::unexpected(std::move(text)); }
inline std::unexpected<std::string> failure(std::string_view text) { return std::unexpected(std::string(text)); }

// One sketch as later features read it; the lists belong to the document being replayed.
struct SketchData {
    std::span<const model::Geom> geom;
    std::span<const model::Region> regions;
    occt::Plane plane;  // unit directions; the origin moved when the sketch followed its face
};

// A modelled tap thread of a hole: cut into the target body from the origin along the direction.
struct TapThread {
    occt::Vec3 origin, direction;
    double radius = 0, pitch = 0, length = 0;
};

// The shape a feature put into the body list, kept for patterns and mirrors of that feature as
// the pieces whose union it is (a hole keeps its tool at each position, never fused together); a
// tapped hole also keeps its threads, so that its copies are threaded too.
struct ToolRecord {
    std::vector<occt::Shape> pieces;
    model::Op op = model::Op::New;
    std::optional<std::size_t> target;
    std::vector<TapThread> threads;
};

class Bodies {
public:
    std::size_t size() const { return shapes_.size(); }
    bool empty() const { return shapes_.empty(); }
    const occt::Shape& operator[](std::size_t i) const { return shapes_[i]; }
    std::span<const occt::Shape> shapes() const { return shapes_; }

    // A new body at the end.
    void append(occt::Shape shape);
    // A new body at index i (later bodies move up).
    void insert(std::size_t i, occt::Shape shape);
    // The body at i gets a new shape and stays the same body.
    void replace(std::size_t i, occt::Shape shape);
    // The body at i is gone (later bodies move down).
    void erase(std::size_t i);

    // The running feature begins: every body is its own origin.
    void begin_feature();
    // The index the body at i had when the running feature began; none for a new body.
    std::optional<std::size_t> origin(std::size_t i) const { return origins_[i]; }

    std::vector<occt::Shape> take();

private:
    std::vector<occt::Shape> shapes_;
    std::vector<std::optional<std::size_t>> origins_;
};

// What the replay measured of its shapes, by shape id: mass properties and bounding boxes, each
// measured on first use and kept. Registered shapes never change and their ids are never reused,
// so a measurement stays valid as long as the replay runs and, for the bodies it leaves, as long
// as the model holds them.
class Measures {
public:
    // Volume, area and centre of mass; null when the kernel cannot measure the shape.
    const occt::MassProps* mass(const occt::Shape& shape);
    // The bounding box; null when the shape has none.
    const occt::Box* box(const occt::Shape& shape);
    // What `from` measured of `source` counts as measured of `target`: the same shape under
    // another id (a copy of the handle).
    void carry(const Measures& from, const occt::Shape& source, const occt::Shape& target);

private:
    std::map<int, std::optional<occt::MassProps>> mass_;
    std::map<int, std::optional<occt::Box>> boxes_;
};

// What the derived parts of one top-level replay have brought in, across every nesting level: the
// bodies and the design files read (each read is a replay of its own); once a limit is passed,
// the text every derive of that replay fails with. The chain holds the canonical paths of the
// design files being replayed, outermost first, the top document's own when it has one: a derive
// of a file in it would never end but for the depth limit. `files` lists every file the replay
// looked at for a derive or an import, at any level, with its stamp as it was looked at: what a
// checkpoint of the replay depends on besides the document.
struct DeriveBudget {
    std::size_t bodies = 0;
    std::size_t reads = 0;
    std::optional<std::string> exceeded;
    std::vector<std::string> chain;
    std::vector<FileSeen> files;
};

struct Ctx {
    Bodies bodies;
    Measures measures;
    std::optional<std::size_t> sheet_body;  // the sheet-metal body, once there is one
    sheet::Sheet sheet;                     // the sheet-metal model, grown by the sheet kinds
    std::map<std::string, SketchData, std::less<>> sketches;
    std::map<std::string, std::vector<model::Vec3>, std::less<>> sketches3d;
    std::map<std::string, ToolRecord, std::less<>> tools;
    std::span<const model::MeshData> meshes;
    // Face-attached sketches that followed their face: id -> (new plane origin, point on the face).
    std::map<std::string, std::pair<model::Vec3, model::Vec3>, std::less<>> moved;
    int depth = 0;
    DeriveBudget* derived = nullptr;  // shared by the replays nested in one top-level replay
    const Stop* stop = nullptr;       // the job's; null: the replay runs to its end
};

struct Model {
    std::vector<occt::Shape> shapes;
    model::RebuildReport report;
    Measures measures;        // of the replay, so that packing the reply measures no body again
    std::size_t resumed = 0;  // the leading features taken from a checkpoint rather than replayed
};

}  // namespace rebuild
