// Fuzz target over the replay: the input bytes choose a short feature list (sketches on ordinary,
// tilted and degenerate planes, 3D sketches, every profile feature with values from tame to
// absurd, references to sketches and bodies that may not exist, suppressed features and a kind the
// engine does not build), which is written as a kernel document, replayed and packed into the
// rebuild reply. Every feature must get exactly one status and the reply must hold one mesh per
// body: a crash, a hang, a leak, an escaping exception or a missing status is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/parse.h"
#include "lib/rebuild_reply.h"
#include "rebuild/replay.h"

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
constexpr const char* kWild[] = {"0", "-3", "1e-9", "2e6", "1e300", "-1e300", "1e-300", "89.9999"};
constexpr const char* kPlanes[] = {
    R"({"origin":[0,0,0],"xDir":[1,0,0],"normal":[0,0,1]})",
    R"({"origin":[0,0,10],"xDir":[1,0,0],"normal":[0,0,1]})",
    R"({"origin":[0,0,0],"xDir":[1,0,0],"normal":[0,1,0]})",
    R"({"origin":[0,0,0],"xDir":[0,0,-1],"normal":[1,0,0]})",
    R"({"origin":[3,-2,5],"xDir":[1,1,0],"normal":[-1,1,1]})",
    R"({"origin":[0,0,0],"xDir":[1,0,0],"normal":[0,0,0]})",
    R"({"origin":[0,0,0],"xDir":[0,0,1],"normal":[0,0,1]})",
};
// Curves and regions of a sketch: a rectangle, a circle, a plate with a hole, a slot, open lines,
// a zero-length line, a region whose loop does not close, and nothing.
constexpr const char* kSketches[] = {
    R"("geom":[{"id":"a","k":"line","a":[0,0],"b":[10,0]},{"id":"b","k":"line","a":[10,0],"b":[10,5]},{"id":"c","k":"line","a":[10,5],"b":[0,5]},{"id":"d","k":"line","a":[0,5],"b":[0,0]}],"regions":[{"loops":[[{"k":"line","a":[0,0],"b":[10,0]},{"k":"line","a":[10,0],"b":[10,5]},{"k":"line","a":[10,5],"b":[0,5]},{"k":"line","a":[0,5],"b":[0,0]}]]}])",
    R"("geom":[{"id":"a","k":"circle","c":[20,3],"r":2},{"id":"ax","k":"line","a":[0,0],"b":[0,10]}],"regions":[{"loops":[[{"k":"circle","c":[20,3],"r":2}]]}])",
    R"("geom":[{"id":"h","k":"circle","c":[5,5],"r":2}],"regions":[{"loops":[[{"k":"line","a":[0,0],"b":[10,0]},{"k":"line","a":[10,0],"b":[10,10]},{"k":"line","a":[10,10],"b":[0,10]},{"k":"line","a":[0,10],"b":[0,0]}],[{"k":"circle","c":[5,5],"r":2}]]}])",
    R"("geom":[{"id":"a","k":"line","a":[0,0],"b":[20,0]},{"id":"b","k":"arc","c":[20,3],"a":[20,0],"b":[20,6]},{"id":"c","k":"line","a":[20,6],"b":[0,6]},{"id":"d","k":"arc","c":[0,3],"a":[0,6],"b":[0,0]}],"regions":[{"loops":[[{"k":"line","a":[0,0],"b":[20,0]},{"k":"arc","a":[20,0],"b":[20,6],"m":[23,3]},{"k":"line","a":[20,6],"b":[0,6]},{"k":"arc","a":[0,6],"b":[0,0],"m":[-3,3]}]]}])",
    R"("geom":[{"id":"a","k":"line","a":[0,0],"b":[0,30]},{"id":"b","k":"line","a":[0,30],"b":[15,40]},{"id":"p","k":"point","a":[1,1]}],"regions":[])",
    R"("geom":[{"id":"a","k":"line","a":[2,2],"b":[2,2]}],"regions":[{"loops":[[{"k":"line","a":[0,0],"b":[4,0]},{"k":"line","a":[4,0],"b":[4,4]}]]}])",
    R"("geom":[{"id":"s","k":"spline","pts":[[0,0],[5,5],[10,0]]},{"id":"e","k":"ellipse","c":[0,0],"r":4,"r2":2}],"regions":[{"loops":[[{"k":"ellipse","c":[30,0],"r":4,"r2":2,"rot":0.5}]]}])",
    R"("geom":[],"regions":[])",
};
constexpr const char* kCurveIds[] = {"a", "b", "c", "d", "ax", "h", "s", "e", "p", "zz"};
constexpr const char* kOps[] = {"new", "join", "cut", "intersect"};
constexpr const char* kDirections[] = {"one", "two", "symmetric", "sideways"};

struct Writer {
    Bytes& in;
    std::vector<std::string> sketch_ids, sketch3d_ids;
    std::string out;
    int count = 0;

    std::string num() { return in.pick(4) ? kTame[in.pick(std::size(kTame))] : kWild[in.pick(std::size(kWild))]; }
    std::string quoted(const std::string& s) { return "\"" + s + "\""; }
    // Mostly an existing sketch, now and then a name that names nothing.
    std::string sketch_ref(bool three_d = false) {
        const auto& ids = three_d ? sketch3d_ids : sketch_ids;
        if (ids.empty() || in.pick(8) == 0) return quoted("nope");
        return quoted(ids[in.pick(ids.size())]);
    }
    std::string curve() { return quoted(kCurveIds[in.pick(std::size(kCurveIds))]); }
    std::string index() { return std::to_string(in.pick(4)); }
    std::string profile_fields() {
        std::string f = R"("regions":[)" + std::string(in.flag() ? "" : index()) + "]";
        if (in.flag()) f += R"(,"curves":[)" + curve() + "," + curve() + "]";
        return f + R"(,"operation":")" + kOps[in.pick(4)] + R"(","surface":)" + (in.pick(4) == 0 ? "true" : "false") +
               (in.flag() ? R"(,"body":)" + index() : std::string());
    }
    std::string path() {
        const bool three_d = in.flag();
        return R"({"sketch":)" + sketch_ref(three_d) + R"(,"geom":[)" + std::string(in.flag() ? "" : curve()) + "]}";
    }

    // The first feature is mostly a sketch, so that the others have something to build on.
    void feature() {
        const std::string id = "f" + std::to_string(count++);
        std::string f = R"({"id":")" + id + R"(","name":"x","suppressed":)" + (in.pick(8) == 0 ? "true" : "false") + ",";
        const std::size_t kind = count == 1 && in.pick(4) != 0 ? 0 : in.pick(15);
        switch (kind) {
        case 0:
        case 1:
            f += R"("type":"sketch","plane":)" + std::string(kPlanes[in.pick(std::size(kPlanes))]) + "," +
                 kSketches[in.pick(std::size(kSketches))];
            if (in.pick(4) == 0) f += R"(,"attach":{"point":[5,5,10],"normal":[0,0,1]})";
            sketch_ids.push_back(id);
            break;
        case 2:
            f += R"("type":"sketch3d","points":[[0,0,0],[0,0,)" + num() + "]" + (in.flag() ? ",[20,0,30]" : "") + "]";
            sketch3d_ids.push_back(id);
            break;
        case 3:
        case 4:
            f += R"("type":"extrude","sketch":)" + sketch_ref() + R"(,"distance":)" + num() + R"(,"distance2":)" + num() +
                 R"(,"direction":")" + kDirections[in.pick(4)] + R"(","through":)" + (in.pick(4) == 0 ? "true" : "false") +
                 R"(,"reverse":)" + (in.flag() ? "true" : "false") + R"(,"taper":)" + (in.flag() ? "0" : num()) + "," +
                 profile_fields();
            break;
        case 5:
            f += R"("type":"revolve","sketch":)" + sketch_ref() + R"(,"axis":)" + curve() + R"(,"angle":)" + num() + "," +
                 profile_fields();
            break;
        case 6:
            f += R"("type":"loft","sections":[{"sketch":)" + sketch_ref() + R"(},{"sketch":)" + sketch_ref() +
                 R"(,"region":)" + index() + R"(}],"ruled":)" + (in.flag() ? "true" : "false") + "," + profile_fields();
            break;
        case 7:
            f += R"("type":"sweep","sketch":)" + sketch_ref() + R"(,"path":)" + path() + "," + profile_fields();
            break;
        case 8:
            f += R"("type":"patch","sketch":)" + sketch_ref() + R"(,"regions":[])";
            break;
        case 9:
            f += R"("type":"stitch","bodies":[)" + index() + "," + index() + "," + index() + R"(],"tolerance":)" +
                 (in.flag() ? "0" : "0.01");
            break;
        case 10:
            f += R"("type":"pipe","path":)" + path() + R"(,"diameter":)" + num() + R"(,"thickness":)" + (in.flag() ? "0" : num()) +
                 R"(,"operation":")" + kOps[in.pick(4)] + "\"";
            break;
        case 11:
            f += R"("type":"coil","sketch":)" + sketch_ref() + R"(,"axis":)" + curve() + R"(,"pitch":)" + num() +
                 R"(,"turns":)" + (in.flag() ? "2" : num()) + R"(,"clockwise":)" + (in.flag() ? "true" : "false") +
                 R"(,"regions":[])";
            break;
        case 12:
            f += R"("type":"rib","body":)" + index() + R"(,"path":)" + path() + R"(,"thickness":)" + num();
            break;
        case 13:
            f += R"("type":"emboss","sketch":)" + sketch_ref() + R"(,"depth":)" + num() + R"(,"engrave":)" +
                 (in.flag() ? "true" : "false") + R"(,"reverse":)" + (in.flag() ? "true" : "false") + R"(,"body":0)";
            break;
        default:
            f += in.flag() ? R"("type":"fillet","edges":[{"body":0,"p":[0,0,0]}],"radius":1)"
                           : R"("type":"workPlane","baseSrc":{"el":"face","body":)" + index() + R"(,"p":[5,2,10],"d":[0,0,1]})";
            break;
        }
        out += (out.empty() ? "" : ",") + f + "}";
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    Writer w{in, {}, {}, {}, 0};
    const std::size_t features = 1 + in.pick(8);
    for (std::size_t i = 0; i < features && (i == 0 || !in.done()); ++i) w.feature();
    const std::string text = R"({"features":[)" + w.out + R"(],"meshes":[]})";
    auto doc = lib::parse(text);
    if (!doc) std::abort();  // the writer above only writes valid documents
    rebuild::Model model = rebuild::rebuild_depth(*doc, 0);
    if (model.report.features.size() != doc->features.size()) std::abort();
    for (std::size_t i = 0; i < doc->features.size(); ++i) {
        const auto& s = model.report.features[i];
        if (s.id != doc->features[i].id || s.ok == s.error.has_value()) std::abort();
    }
    if (model.report.bodies.size() != model.shapes.size()) std::abort();
    const std::string reply = lib::pack_reply(model);
    if (reply.size() < 8 || reply.size() % 4 != 0) std::abort();
    return 0;
}
