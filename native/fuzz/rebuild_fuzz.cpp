// Fuzz target over the replay: the input bytes choose a short feature list (sketches on ordinary,
// tilted and degenerate planes, 3D sketches, every profile feature, dress-ups, body operations,
// holes, patterns, mirrors, derives and mesh solids with values, vectors, indices and counts from tame to
// absurd, references to sketches, bodies and features that may not exist, and suppressed
// features, meshes with random corners and indices, broken triples and out-of-range indices),
// which is written as a kernel document (kernel_docs.h), replayed and
// packed into the rebuild reply. Every feature must get exactly one status and the reply must hold
// one mesh per body: a crash, a hang, a leak, an escaping exception or a missing status is a
// finding. Inputs that begin with the byte 0xED are edited parts instead (edited_parts.h: a plate,
// a block, a sheet-metal channel, a form cube, a lofted barrel or a sheet with a flange and a
// thickened face): a part whose values the bytes change, tamely or wildly, under picks taken at
// its first values, so that finding picks again after upstream edits is fuzzed too (seeds in
// native/fuzz/rebuild_seeds).
// Pattern counts and runs of joined extrusions go up to the limits a document may hold, which take
// minutes to build; the replay runs under a short job limit, as the service's does, and a replay
// that stops early must mark every feature after it as not rebuilt.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bridge/stop.h"
#include "edited_parts.h"
#include "kernel_docs.h"
#include "lib/parse.h"
#include "lib/rebuild_reply.h"
#include "rebuild/replay.h"
#include "rebuild/stop.h"

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : next() % n; }
    bool flag() { return next() & 1; }
    bool done() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Values from tame to absurd, mostly tame; every one of them must be refused or built, never
// crash or hang.
constexpr const char* kTame[] = {"1", "2.5", "10", "0.3", "45", "90", "360", "4"};
constexpr const char* kThreadPitches[] = {"1", "1.25", "2.5", "0"};
constexpr const char* kThreadLengths[] = {"2.5", "10", "-3", "0"};
constexpr const char* kWild[] = {"0", "-3", "1e-9", "2e6", "1e300", "-1e300", "1e-300", "89.9999"};
const kdoc::Plane kPlanes[] = {
    kdoc::kXY,
    {{0, 0, 10}, {1, 0, 0}, {0, 0, 1}},
    kdoc::kXZ,
    kdoc::kYZ,
    {{3, -2, 5}, {1, 1, 0}, {-1, 1, 1}},
    {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
    {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}},
};

struct SketchBody {
    std::vector<std::string> geom, regions;
};

// Curves and regions of a sketch: a rectangle, a circle, a plate with a hole, a slot, open lines,
// a zero-length line, a region whose loop does not close, and nothing.
const std::vector<SketchBody>& sketches() {
    using namespace kdoc;
    static const std::vector<SketchBody> all = {
        {{line("a", {0, 0}, {10, 0}), line("b", {10, 0}, {10, 5}), line("c", {10, 5}, {0, 5}),
          line("d", {0, 5}, {0, 0})},
         {region({rect_loop(0, 0, 10, 5)})}},
        {{circle("a", {20, 3}, 2), line("ax", {0, 0}, {0, 10})}, {region({{seg_circle({20, 3}, 2)}})}},
        {{circle("h", {5, 5}, 2)}, {region({rect_loop(0, 0, 10, 10), {seg_circle({5, 5}, 2)}})}},
        {{line("a", {0, 0}, {20, 0}), arc("b", {20, 3}, {20, 0}, {20, 6}), line("c", {20, 6}, {0, 6}),
          arc("d", {0, 3}, {0, 6}, {0, 0})},
         {region({{seg_line({0, 0}, {20, 0}), seg_arc({20, 0}, {20, 6}, {23, 3}), seg_line({20, 6}, {0, 6}),
                   seg_arc({0, 6}, {0, 0}, {-3, 3})}})}},
        {{line("a", {0, 0}, {0, 30}), line("b", {0, 30}, {15, 40}), point("p", {1, 1})}, {}},
        {{line("a", {2, 2}, {2, 2})}, {region({{seg_line({0, 0}, {4, 0}), seg_line({4, 0}, {4, 4})}})}},
        {{spline("s", {{0, 0}, {5, 5}, {10, 0}}), ellipse("e", {0, 0}, 4, 2)},
         {region({{seg_ellipse({30, 0}, 4, 2, 0.5)}})}},
        {{}, {}},
    };
    return all;
}
constexpr const char* kCurveIds[] = {"a", "b", "c", "d", "ax", "h", "s", "e", "p", "zz"};
constexpr const char* kOps[] = {"new", "join", "cut", "intersect"};
constexpr const char* kDirections[] = {"one", "two", "symmetric", "sideways"};
constexpr const char* kVectors[] = {"[0,0,0]", "[0,0,1]", "[1,0,0]", "[1e-13,0,0]", "[2e6,0,0]", "[0,-1e300,0]"};
// Pattern counts: none, one, a few, many, at the instance limit and past it (also when multiplied).
constexpr const char* kCounts[] = {"0", "1", "2", "3", "25", "100", "9999", "10000", "10001", "4294967297"};
// How many joined extrusions of one sketch a run of them makes: a few, many, and near the limit.
constexpr std::size_t kExtrusionRuns[] = {3, 200, 9999};
// The job limit of one input: far below the minutes its largest documents take.
constexpr std::chrono::milliseconds kJobLimit{500};
constexpr const char* kKeeps[] = {"both", "positive", "negative", "sideways"};
constexpr const char* kHoleTypes[] = {"simple", "counterbore", "countersink"};
constexpr const char* kDerivePaths[] = {"/nonexistent/part.plovex", "/tmp", "/dev/null", "part.STEP"};
// Mesh coordinates: on a small grid mostly, now and then far, tiny or past the float range (read
// as an infinity).
constexpr const char* kMeshWild[] = {"1e-12", "-7.5", "3e6", "1e39", "-1e300"};
constexpr std::uint32_t kCubeCorners[] = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                          2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};

struct Writer {
    Bytes& in;
    std::vector<std::string> sketch_ids, sketch3d_ids;
    std::vector<std::string> features;
    std::vector<std::string> meshes;
    int count = 0;

    // A modelled thread's pitch and length keep its turns few: its sweep grows with the turns, and
    // a thousand of them take minutes without being wrong. (A tap of length 0 runs the length of
    // its hole.)
    std::string thread_pitch() { return kThreadPitches[in.pick(std::size(kThreadPitches))]; }
    std::string thread_length() { return kThreadLengths[in.pick(std::size(kThreadLengths))]; }
    std::string num() { return in.pick(4) ? kTame[in.pick(std::size(kTame))] : kWild[in.pick(std::size(kWild))]; }
    // Mostly an existing sketch, now and then a name that names nothing.
    std::string sketch_ref(bool three_d = false) {
        const auto& ids = three_d ? sketch3d_ids : sketch_ids;
        if (ids.empty() || in.pick(8) == 0) return kdoc::quoted("nope");
        return kdoc::quoted(ids[in.pick(ids.size())]);
    }
    std::string curve() { return kdoc::quoted(kCurveIds[in.pick(std::size(kCurveIds))]); }
    std::string index() { return std::to_string(in.pick(4)); }
    std::string profile_fields() {
        std::string f = R"("regions":[)" + std::string(in.flag() ? "" : index()) + "]";
        if (in.flag()) f += R"(,"curves":[)" + curve() + "," + curve() + "]";
        return f + R"(,"operation":")" + kOps[in.pick(4)] + R"(","surface":)" + (in.pick(4) == 0 ? "true" : "false") +
               (in.flag() ? R"(,"body":)" + index() : std::string());
    }
    // Points and directions, tame, degenerate (the zero vector) or far away.
    std::string vec() {
        if (in.pick(4)) return kdoc::p3({double(in.pick(21)) - 5, double(in.pick(21)) - 5, double(in.pick(21)) - 5});
        return kVectors[in.pick(std::size(kVectors))];
    }
    // Picked edges and faces: up to three, on bodies that may not exist, with or without a direction.
    std::string refs() {
        std::vector<std::string> out;
        const std::size_t n = in.pick(4);
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(R"({"body":)" + index() + R"(,"p":)" + vec() + (in.flag() ? R"(,"d":)" + vec() : "") + "}");
        return kdoc::list(out);
    }
    std::string count_of() { return kCounts[in.pick(std::size(kCounts))]; }
    // Ids of features written before, now and then one that names nothing.
    std::string earlier() {
        std::vector<std::string> ids;
        const std::size_t n = in.pick(3);
        for (std::size_t i = 0; i < n; ++i)
            ids.push_back(kdoc::quoted(count > 1 && in.pick(4) ? "f" + std::to_string(in.pick(count - 1)) : "nope"));
        return kdoc::list(ids);
    }
    std::string path() {
        const bool three_d = in.flag();
        return R"({"sketch":)" + sketch_ref(three_d) + R"(,"geom":[)" + std::string(in.flag() ? "" : curve()) + "]}";
    }

    // A mesh body: a cube's corners (whole, cut short or with a stray triangle) or a small random
    // soup, with indices now and then past the vertices and lists that are not whole triples.
    void mesh() {
        const std::string id = "m" + std::to_string(meshes.size());
        std::vector<std::string> pos, idx;
        const bool cube = in.flag();
        const std::size_t corners = cube ? 8 : in.pick(10);
        for (std::size_t v = 0; v < corners; ++v)
            for (int axis = 0; axis < 3; ++axis) {
                if (in.pick(16) == 0) pos.push_back(kMeshWild[in.pick(std::size(kMeshWild))]);
                else if (cube) pos.push_back(v >> axis & 1 ? "10" : "0");
                else pos.push_back(std::to_string(int(in.pick(5)) - 2));
            }
        if (in.pick(8) == 0) pos.push_back("1");
        const std::size_t triangles = cube ? 12 - in.pick(2) : in.pick(8);
        for (std::size_t t = 0; t < triangles * 3; ++t) {
            std::uint32_t i = cube ? kCubeCorners[t] : static_cast<std::uint32_t>(in.pick(corners + 1));
            if (in.pick(32) == 0) i = in.flag() ? 4294967295u : static_cast<std::uint32_t>(corners);
            idx.push_back(std::to_string(i));
        }
        if (in.pick(8) == 0) idx.push_back("0");
        meshes.push_back(R"({"id":")" + id + R"(","positions":)" + kdoc::list(pos) + R"(,"indices":)" +
                         kdoc::list(idx) + "}");
    }

    // A rectangle sketch and n extrusions of it, each after the first joined to the body before.
    void extrusion_run(std::size_t n) {
        const std::string sketch = "f" + std::to_string(count++);
        features.push_back(kdoc::rect_sketch(sketch, 0, 0, 10, 5));
        sketch_ids.push_back(sketch);
        for (std::size_t i = 0; i < n; ++i)
            features.push_back(kdoc::extrude("f" + std::to_string(count++), sketch, 1 + double(i % 7),
                                             i ? R"("operation":"join")" : ""));
    }

    // The first feature is mostly a sketch, so that the others have something to build on.
    void feature() {
        const std::string id = "f" + std::to_string(count++);
        const bool suppressed = in.pick(8) == 0;
        std::string type, f;
        const std::size_t kind = count == 1 && in.pick(4) != 0 ? 0 : in.pick(24);
        switch (kind) {
            case 0:
            case 1: {
                type = "sketch";
                const kdoc::Plane& plane = kPlanes[in.pick(std::size(kPlanes))];
                const SketchBody& body = sketches()[in.pick(sketches().size())];
                const std::string attach = in.pick(4) == 0 ? R"("attach":{"point":[5,5,10],"normal":[0,0,1]})" : "";
                features.push_back(kdoc::sketch(id, plane, body.geom, body.regions, attach));
                sketch_ids.push_back(id);
                return;
            }
            case 2:
                type = "sketch3d";
                f = R"("points":[[0,0,0],[0,0,)" + num() + "]" + (in.flag() ? ",[20,0,30]" : "") + "]";
                sketch3d_ids.push_back(id);
                break;
            case 3:
            case 4:
                type = "extrude";
                f = R"("sketch":)" + sketch_ref() + R"(,"distance":)" + num() + R"(,"distance2":)" + num() +
                    R"(,"direction":")" + kDirections[in.pick(4)] + R"(","through":)" +
                    (in.pick(4) == 0 ? "true" : "false") + R"(,"reverse":)" + (in.flag() ? "true" : "false") +
                    R"(,"taper":)" + (in.flag() ? "0" : num()) + "," + profile_fields();
                break;
            case 5:
                type = "revolve";
                f = R"("sketch":)" + sketch_ref() + R"(,"axis":)" + curve() + R"(,"angle":)" + num() + "," +
                    profile_fields();
                break;
            case 6:
                type = "loft";
                f = R"("sections":[{"sketch":)" + sketch_ref() + R"(},{"sketch":)" + sketch_ref() + R"(,"region":)" +
                    index() + R"(}],"ruled":)" + (in.flag() ? "true" : "false") + "," + profile_fields();
                break;
            case 7:
                type = "sweep";
                f = R"("sketch":)" + sketch_ref() + R"(,"path":)" + path() + "," + profile_fields();
                break;
            case 8:
                type = "patch";
                f = R"("sketch":)" + sketch_ref() + R"(,"regions":[])";
                break;
            case 9:
                type = "stitch";
                f = R"("bodies":[)" + index() + "," + index() + "," + index() + R"(],"tolerance":)" +
                    (in.flag() ? "0" : "0.01");
                break;
            case 10:
                type = "pipe";
                f = R"("path":)" + path() + R"(,"diameter":)" + num() + R"(,"thickness":)" + (in.flag() ? "0" : num()) +
                    R"(,"operation":")" + kOps[in.pick(4)] + "\"";
                break;
            case 11:
                type = "coil";
                f = R"("sketch":)" + sketch_ref() + R"(,"axis":)" + curve() + R"(,"pitch":)" + num() + R"(,"turns":)" +
                    (in.flag() ? "2" : num()) + R"(,"clockwise":)" + (in.flag() ? "true" : "false") +
                    R"(,"regions":[])";
                break;
            case 12:
                type = "rib";
                f = R"("body":)" + index() + R"(,"path":)" + path() + R"(,"thickness":)" + num();
                break;
            case 13:
                type = "emboss";
                f = R"("sketch":)" + sketch_ref() + R"(,"depth":)" + num() + R"(,"engrave":)" +
                    (in.flag() ? "true" : "false") + R"(,"reverse":)" + (in.flag() ? "true" : "false") + R"(,"body":0)";
                break;
            case 14: {
                constexpr const char* kDressups[] = {"fillet", "chamfer", "shell", "draft", "deleteFace"};
                type = kDressups[in.pick(std::size(kDressups))];
                const bool edges = type == "fillet" || type == "chamfer";
                f = std::string(edges ? R"("edges":)" : R"("faces":)") + refs() + R"(,"radius":)" + num() +
                    R"(,"distance":)" + num() + R"(,"thickness":)" + num() + R"(,"pull":)" + vec() + R"(,"angle":)" +
                    num() + R"(,"fixedOrigin":)" + vec() + R"(,"fixedNormal":)" + vec();
                break;
            }
            case 15:
                type = "thread";
                f = R"("body":)" + index() + R"(,"origin":)" + vec() + R"(,"axis":)" + vec() + R"(,"radius":)" + num() +
                    R"(,"pitch":)" + thread_pitch() + R"(,"length":)" + thread_length() + R"(,"external":)" +
                    (in.flag() ? "true" : "false") + R"(,"modeled":)" + (in.flag() ? "true" : "false");
                break;
            case 16:
                if (in.flag()) {
                    type = "split";
                    f = R"("body":)" + index() + R"(,"origin":)" + vec() + R"(,"normal":)" + vec() + R"(,"keep":")" +
                        kKeeps[in.pick(std::size(kKeeps))] + "\"";
                } else {
                    type = "combine";
                    f = R"("base":)" + index() + R"(,"tools":[)" + index() + "," + index() + R"(],"operation":")" +
                        kOps[in.pick(4)] + R"(","keepTools":)" + (in.flag() ? "true" : "false");
                }
                break;
            case 17:
                if (in.flag()) {
                    type = "moveBody";
                    f = R"("body":)" + index() + R"(,"translate":)" + vec() + R"(,"rotateAxis":)" + vec() +
                        R"(,"rotateOrigin":)" + vec() + R"(,"angle":)" + num() + R"(,"copy":)" +
                        (in.flag() ? "true" : "false");
                } else {
                    type = "thicken";
                    f = R"("faces":)" + refs() + R"(,"body":)" + index() + R"(,"distance":)" + num() + R"(,"mode":")" +
                        (in.flag() ? "body" : "face") + "\"";
                }
                break;
            case 18: {
                type = "hole";
                const bool from_sketch = in.pick(3) == 0;
                f = R"("body":)" + index() + (from_sketch ? R"(,"sketch":)" + sketch_ref() : std::string()) +
                    R"(,"positions":[)" + vec() + (in.flag() ? "," + vec() : std::string()) + R"(],"normal":)" + vec() +
                    R"(,"diameter":)" + num() + R"(,"depth":)" + num() + R"(,"through":)" +
                    (in.pick(3) == 0 ? "true" : "false") + R"(,"holeType":")" + kHoleTypes[in.pick(3)] +
                    R"(","cbDiameter":)" + num() + R"(,"cbDepth":)" + num() + R"(,"csDiameter":)" + num() +
                    R"(,"csAngle":)" + num() + R"(,"drillPoint":)" + (in.flag() ? "true" : "false") +
                    (in.flag() ? R"(,"tap":{"pitch":)" + thread_pitch() + R"(,"length":)" +
                                     (in.flag() ? "0" : thread_length()) + R"(,"modeled":)" +
                                     (in.flag() ? "true" : "false") + "}"
                               : std::string());
                break;
            }
            case 19:
                type = "mirror";
                f = R"("body":)" + index() + R"(,"origin":)" + vec() + R"(,"normal":)" + vec() + R"(,"merge":)" +
                    (in.flag() ? "true" : "false") + R"(,"features":)" + earlier();
                break;
            case 20: {
                constexpr const char* kPatterns[] = {"patternRect", "patternCirc", "patternSketch"};
                type = kPatterns[in.pick(3)];
                f = R"("body":)" + index() + R"(,"features":)" + earlier() + R"(,"dir1":)" + vec() + R"(,"count1":)" +
                    count_of() + R"(,"spacing1":)" + num() + (in.flag() ? R"(,"dir2":)" + vec() : std::string()) +
                    R"(,"count2":)" + count_of() + R"(,"spacing2":)" + num() + R"(,"origin":)" + vec() + R"(,"axis":)" +
                    vec() + R"(,"count":)" + count_of() + R"(,"angle":)" + num() + R"(,"sketch":)" + sketch_ref();
                break;
            }
            case 21:
                type = "meshSolid";
                if (meshes.empty() || in.pick(4)) mesh();
                f = R"("mesh":")" + std::string(in.pick(8) ? "m" + std::to_string(in.pick(meshes.size())) : "nope") +
                    "\"";
                break;
            case 23: {
                // every sheet kind gets the fields of all five; each reads its own
                constexpr const char* kSheetKinds[] = {"smFace", "smFlange", "smContour", "smCut", "smLoft"};
                type = kSheetKinds[in.pick(std::size(kSheetKinds))];
                f = R"("sketch":)" + sketch_ref() + R"(,"regions":[)" + std::string(in.flag() ? "" : index()) +
                    R"(],"thickness":)" + num() + R"(,"bendRadius":)" + num() + R"(,"kFactor":)" + num() +
                    R"(,"reverse":)" + (in.flag() ? "true" : "false") + R"(,"edge":{"body":0,"p":)" + vec() +
                    R"(},"angle":)" + num() + R"(,"length":)" + num() + R"(,"path":)" + path() + R"(,"width":)" +
                    num() + R"(,"flip":)" + (in.flag() ? "true" : "false") + R"(,"path2":)" + path() + R"(,"mids":[)" +
                    (in.flag() ? path() : std::string()) + "]";
                break;
            }
            default:
                if (in.pick(3) == 0) {
                    // derived files stay out of reach: a path that names nothing, a folder or a device
                    type = "derive";
                    f = R"("path":")" + std::string(kDerivePaths[in.pick(std::size(kDerivePaths))]) + "\"";
                } else {
                    type = "workPlane";
                    f = R"("baseSrc":{"el":"face","body":)" + index() + R"(,"p":[5,2,10],"d":[0,0,1]})";
                }
                break;
        }
        features.push_back(kdoc::feature(id, type, f, suppressed));
    }
};

constexpr std::uint8_t kEditedPart = 0xED;
// Factors of an edit: mostly tame, now and then degenerate or absurd.
constexpr double kEdits[] = {1, 0.5, 0.8, 1.25, 1.6, 2, 3, 0, -1, 1e-9, 1e6};

// A part of edited_parts.h with some of its values changed; its picks stay where they were taken.
std::string edited_part(Bytes& in) {
    auto edit = [&](double& v) {
        if (in.pick(3) == 0) v *= kEdits[in.pick(std::size(kEdits))];
    };
    const std::size_t part = in.pick(6);
    if (part == 3) {
        kdoc::FormCube f;
        f.creased = in.flag();
        for (double* v : {&f.size, &f.top, &f.slab, &f.wall}) edit(*v);
        return kdoc::form_doc(f, {});
    }
    if (part == 4) {
        kdoc::Barrel b;
        for (double* v : {&b.low, &b.middle, &b.high, &b.height, &b.slab, &b.wall}) edit(*v);
        return kdoc::barrel_doc(b, {});
    }
    if (part == 5) {
        kdoc::Sheet sh;
        for (double* v : {&sh.width, &sh.length, &sh.thickness, &sh.flange, &sh.angle, &sh.slab}) edit(*v);
        return kdoc::sheet_doc(sh, {});
    }
    if (part == 0) {
        kdoc::Plate p;
        for (double* v : {&p.width, &p.length, &p.depth, &p.fillet, &p.cb_depth, &p.spacing, &p.chamfer, &p.wall})
            edit(*v);
        return kdoc::plate_doc(p, {});
    }
    if (part == 2) {
        kdoc::Channel c;
        for (double* v : {&c.width, &c.depth, &c.thickness, &c.length, &c.radius}) edit(*v);
        return kdoc::channel_doc(c, {});
    }
    kdoc::Block b;
    for (double* v : {&b.length, &b.depth, &b.hole, &b.hole_depth, &b.rim, &b.chamfer, &b.wall}) edit(*v);
    return kdoc::block_doc(b, {});
}

std::string written(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && data[0] == kEditedPart) {
        Bytes in(data + 1, size - 1);
        return edited_part(in);
    }
    Bytes in(data, size);
    Writer w{in, {}, {}, {}, {}, 0};
    const std::size_t features = 1 + in.pick(8);
    for (std::size_t i = 0; i < features && (i == 0 || !in.done()); ++i) w.feature();
    if (!in.done() && in.pick(16) == 0) w.extrusion_run(kExtrusionRuns[in.pick(std::size(kExtrusionRuns))]);
    return kdoc::doc(w.features, w.meshes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = written(data, size);
    auto doc = lib::parse(text);
    if (!doc) std::abort();  // the writer above only writes valid documents
    rebuild::Model model;
    {
        const rebuild::Stop stop(nullptr, kJobLimit);
        const std::function<bool()> test = [&stop] { return stop.requested(); };
        const occt::StopScope scope(test);
        model = rebuild::rebuild_depth(*doc, 0, &stop);
    }
    if (model.report.features.size() != doc->features.size()) std::abort();
    bool stopped = false;
    for (std::size_t i = 0; i < doc->features.size(); ++i) {
        const auto& s = model.report.features[i];
        if (s.id != doc->features[i].id || s.ok == s.error.has_value()) std::abort();
        // once one feature is not rebuilt, no later one is built
        if (stopped && s.ok && !doc->features[i].suppressed) std::abort();
        if (s.error && s.error->starts_with("not rebuilt: ")) stopped = true;
    }
    if (model.report.bodies.size() != model.shapes.size()) std::abort();
    const rebuild::Stop meshing(nullptr, kJobLimit);
    const std::function<bool()> test = [&meshing] { return meshing.requested(); };
    const occt::StopScope scope(test);
    const std::string reply = lib::pack_reply(model);
    if (reply.size() < 8 || reply.size() % 4 != 0) std::abort();
    return 0;
}
