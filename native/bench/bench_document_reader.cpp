// Throughput of the kernel document reader on a large document, beside nlohmann::json and simdjson
// parsing the same bytes in the same run.
//
// The document is made here, deterministically, in the form the workbench writes it (no blanks,
// shortest round-trip numbers, workbench-only keys left in): 300 features of the usual kinds, with
// sketches holding most of the geometry, and one 80,000-triangle mesh whose positions are float32
// values. Each benchmark reports "MB" per second (10^6 bytes of text) and the document's size.
// The reader does everything a rebuild needs (every check, every message position, the typed
// document); the other two only build their generic trees.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <vector>

#include "model/document_reader.h"

namespace {

constexpr int feature_count = 300;
constexpr int grid = 200;  // grid × grid squares of two triangles each
constexpr std::size_t triangle_count = 2u * grid * grid;
static_assert(triangle_count == 80000);

// splitmix64: the same numbers on every machine and library
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // a dimension as a person types it: whole or one decimal
    double typed(double lo, double hi) { return std::round(between(lo, hi) * 10) / 10; }
};

// A compact JSON writer that places the commas itself.
class Out {
public:
    std::string text;

    Out& obj() { return open('{'); }
    Out& arr() { return open('['); }
    Out& end() {
        text += closers_.back();
        closers_.pop_back();
        first_.pop_back();
        return *this;
    }
    Out& key(std::string_view k) {
        sep();
        text += '"';
        text += k;
        text += "\":";
        after_key_ = true;
        return *this;
    }
    Out& num(double v) {
        sep();
        char buf[32];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        text.append(buf, res.ptr);
        return *this;
    }
    // a float32 as the workbench writes it: the shortest digits of its exact double value
    Out& f32(float v) { return num(static_cast<double>(v)); }
    Out& str(std::string_view s) {
        sep();
        text += '"';
        text += s;
        text += '"';
        return *this;
    }
    Out& flag(bool v) {
        sep();
        text += v ? "true" : "false";
        return *this;
    }
    Out& vec2(double x, double y) { return arr().num(x).num(y).end(); }
    Out& vec3(double x, double y, double z) { return arr().num(x).num(y).num(z).end(); }

private:
    Out& open(char c) {
        sep();
        text += c;
        closers_.push_back(c == '{' ? '}' : ']');
        first_.push_back(true);
        return *this;
    }
    void sep() {
        if (after_key_) {
            after_key_ = false;
            return;
        }
        if (first_.empty()) return;
        if (!first_.back()) text += ',';
        first_.back() = false;
    }
    std::vector<char> closers_;
    std::vector<bool> first_;
    bool after_key_ = false;
};

std::string id(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

// A picked edge or face: a body and a point on it, with a direction for most edges.
void sub_ref(Out& o, Random& rng, bool with_dir) {
    o.obj().key("body").num(rng.below(3)).key("p").vec3(rng.between(-80, 80), rng.between(-80, 80), rng.between(0, 40));
    if (with_dir) {
        const double a = rng.between(0, 6.283185307179586);
        o.key("d").vec3(std::cos(a), std::sin(a), 0);
    }
    o.end();
}

// One solved line or arc; an arc runs counter-clockwise from a to b about c, through m.
struct Seg {
    bool arc;
    double ax, ay, bx, by, cx = 0, cy = 0, mx = 0, my = 0, r = 0;
};

void seg_geom(Out& o, const Seg& g, const std::string& geom_id) {
    o.obj().key("id").str(geom_id).key("k").str(g.arc ? "arc" : "line");
    if (g.arc) o.key("c").vec2(g.cx, g.cy);
    o.key("a").vec2(g.ax, g.ay).key("b").vec2(g.bx, g.by);
    if (g.arc) o.key("r").num(g.r);
    o.key("construction").flag(false).end();
}

void seg_loop_entry(Out& o, const Seg& g) {
    o.obj().key("k").str(g.arc ? "arc" : "line").key("a").vec2(g.ax, g.ay).key("b").vec2(g.bx, g.by);
    if (g.arc) o.key("m").vec2(g.mx, g.my);
    o.end();
}

void loop(Out& o, const std::vector<Seg>& segs) {
    o.arr();
    for (const Seg& g : segs) seg_loop_entry(o, g);
    o.end();
}

// A plate outline with rounded corners, bolt holes, slots and a spline, with its solved curves,
// the regions the workbench found in them and the links of its entities.
void sketch(Out& o, Random& rng, int n) {
    const double w = rng.typed(60, 200), h = rng.typed(40, 150), f = rng.typed(2, 10);
    const double z = rng.typed(0, 30);
    o.key("name").str(id("Sketch", n)).key("type").str("sketch");
    o.key("plane").obj().key("origin").vec3(0, 0, z).key("xDir").vec3(1, 0, 0).key("normal").vec3(0, 0, 1).end();
    if (n % 3 == 0) o.key("attach").obj().key("point").vec3(w / 3, h / 3, z).key("normal").vec3(0, 0, 1).end();
    o.key("hidden").flag(false);

    const double s = std::sqrt(0.5);
    const std::vector<Seg> outline = {
        {false, f, 0, w - f, 0},
        {true, w - f, 0, w, f, w - f, f, w - f + s * f, f - s * f, f},
        {false, w, f, w, h - f},
        {true, w, h - f, w - f, h, w - f, h - f, w - f + s * f, h - f + s * f, f},
        {false, w - f, h, f, h},
        {true, f, h, 0, h - f, f, h - f, f - s * f, h - f + s * f, f},
        {false, 0, h - f, 0, f},
        {true, 0, f, f, 0, f, f, f - s * f, f - s * f, f},
    };
    struct Circle { double x, y, r; };
    std::vector<Circle> holes;
    const int hole_count = 52 + rng.below(104);
    for (int k = 0; k < hole_count; ++k) {
        const double a = 6.283185307179586 * k / hole_count;
        holes.push_back({w / 2 + std::cos(a) * (w / 2 - 2 * f), h / 2 + std::sin(a) * (h / 2 - 2 * f), rng.typed(1, 4) / 2});
    }
    std::vector<std::vector<Seg>> slots;
    const int slot_count = 9 + rng.below(26);
    for (int k = 0; k < slot_count; ++k) {
        const double a = rng.between(0, 6.283185307179586), t = 6.283185307179586 * k / slot_count;
        const double cx = w / 2 + std::cos(t) * w / 4, cy = h / 2 + std::sin(t) * h / 4;
        const double ux = std::cos(a), uy = std::sin(a), nx = -uy, ny = ux;
        const double half = rng.typed(2, 8) / 2, r = rng.typed(1, 3) / 2;
        const double x1 = cx - ux * half, y1 = cy - uy * half, x2 = cx + ux * half, y2 = cy + uy * half;
        slots.push_back({
            {false, x1 - nx * r, y1 - ny * r, x2 - nx * r, y2 - ny * r},
            {true, x2 - nx * r, y2 - ny * r, x2 + nx * r, y2 + ny * r, x2, y2, x2 + ux * r, y2 + uy * r, r},
            {false, x2 + nx * r, y2 + ny * r, x1 + nx * r, y1 + ny * r},
            {true, x1 + nx * r, y1 + ny * r, x1 - nx * r, y1 - ny * r, x1, y1, x1 - ux * r, y1 - uy * r, r},
        });
    }

    int entities = 0;
    o.key("geom").arr();
    for (std::size_t k = 0; k < outline.size(); ++k, ++entities) seg_geom(o, outline[k], id("o", static_cast<int>(k)));
    for (std::size_t k = 0; k < holes.size(); ++k, ++entities) {
        o.obj().key("id").str(id("c", static_cast<int>(k))).key("k").str("circle");
        o.key("c").vec2(holes[k].x, holes[k].y).key("r").num(holes[k].r).key("construction").flag(false).end();
    }
    for (std::size_t k = 0; k < slots.size(); ++k) {
        for (std::size_t e = 0; e < 4; ++e, ++entities) seg_geom(o, slots[k][e], id("s", static_cast<int>(4 * k + e)));
    }
    o.obj().key("id").str("cl").key("k").str("line").key("a").vec2(0, h / 2).key("b").vec2(w, h / 2);
    o.key("construction").flag(true).end();
    ++entities;
    const int spline_points = 6 + rng.below(10);
    o.obj().key("id").str("sp").key("k").str("spline").key("pts").arr();
    for (int k = 0; k < spline_points; ++k) o.vec2(w * (0.3 + 0.4 * k / spline_points), h * (0.45 + 0.1 * std::sin(k)));
    o.end().key("poles").arr();
    for (int k = 0; k < spline_points + 2; ++k) o.vec2(w * (0.3 + 0.4 * k / (spline_points + 2)), h * (0.45 + 0.12 * std::sin(k + 0.5)));
    o.end().key("construction").flag(false).end();
    ++entities;
    o.end();

    // the plate with its holes and slots, then each hole and slot on its own
    o.key("regions").arr();
    o.obj().key("loops").arr();
    loop(o, outline);
    for (const Circle& c : holes) o.arr().obj().key("k").str("circle").key("c").vec2(c.x, c.y).key("r").num(c.r).end().end();
    for (const auto& slot : slots) loop(o, slot);
    o.end().key("area").num(w * h).end();
    for (const Circle& c : holes) {
        o.obj().key("loops").arr().arr().obj().key("k").str("circle").key("c").vec2(c.x, c.y).key("r").num(c.r);
        o.end().end().end().key("area").num(3.141592653589793 * c.r * c.r).key("island").flag(true).end();
    }
    for (const auto& slot : slots) {
        o.obj().key("loops").arr();
        loop(o, slot);
        o.end().key("island").flag(true).end();
    }
    o.end();

    // projected entities keep their source; the others are empty links
    o.key("sketch").obj().key("entities").arr();
    for (int k = 0; k < entities; ++k) {
        if (k % 5 == 0) {
            o.obj().key("srcM").obj().key("el").str("edge").key("body").num(0);
            o.key("p").vec3(rng.between(0, w), rng.between(0, h), z).key("d").vec3(1, 0, 0).key("at").str("mid").end().end();
        } else {
            o.obj().end();
        }
    }
    o.end().end();
}

void extrude(Out& o, Random& rng, int n, const std::string& sketch_id) {
    o.key("name").str(id("Extrusion", n)).key("type").str("extrude").key("sketch").str(sketch_id);
    o.key("regions").arr().num(0).end().key("distance").num(rng.typed(2, 40)).key("distance2").num(0);
    o.key("direction").str(n % 4 == 0 ? "symmetric" : "one").key("through").flag(false).key("reverse").flag(false);
    o.key("operation").str(n == 0 ? "new" : "join").key("taper").num(0).key("surface").flag(false).key("curves").arr().end();
}

void revolve(Out& o, Random& rng, int n, const std::string& sketch_id) {
    o.key("name").str(id("Revolution", n)).key("type").str("revolve").key("sketch").str(sketch_id);
    o.key("regions").arr().num(1).num(2).end().key("axis").str("cl").key("angle").num(rng.typed(90, 360));
    o.key("reverse").flag(false).key("operation").str("cut").key("surface").flag(false).key("curves").arr().end();
}

void edges(Out& o, Random& rng, std::string_view tag, std::string_view name, std::string_view size_key, int n) {
    o.key("name").str(id(name, n)).key("type").str(tag).key("edges").arr();
    const int count = 8 + rng.below(40);
    for (int k = 0; k < count; ++k) sub_ref(o, rng, k % 4 != 0);
    o.end().key(size_key).num(rng.typed(0.5, 5));
}

void hole(Out& o, Random& rng, int n, const std::string& sketch_id) {
    o.key("name").str(id("Hole", n)).key("type").str("hole").key("body").num(0).key("sketch").str(sketch_id);
    o.key("positions").arr();
    const int count = 4 + rng.below(20);
    for (int k = 0; k < count; ++k) o.vec3(rng.between(0, 150), rng.between(0, 100), 20);
    o.end().key("normal").vec3(0, 0, -1).key("diameter").num(6.8).key("depth").num(15).key("through").flag(false);
    o.key("holeType").str("counterbore").key("cbDiameter").num(11).key("cbDepth").num(6.4).key("csDiameter").num(13);
    o.key("csAngle").num(90).key("drillPoint").flag(true);
    o.key("tap").obj().key("length").num(10).key("modeled").flag(false).key("standard").str("iso").key("size").str("M8");
    o.key("series").str("Coarse").key("cls").str("6H").key("designation").str("M8x1.25-6H").key("pitch").num(1.25).key("major").num(8).end();
}

// The other kinds, in turn.
void other(Out& o, Random& rng, int n, int turn, const std::string& feature_id) {
    switch (turn % 8) {
        case 0:
            o.key("name").str(id("RectangularPattern", n)).key("type").str("patternRect").key("body").num(0);
            o.key("features").arr().str(feature_id).end().key("dir1").vec3(1, 0, 0).key("count1").num(2 + rng.below(6));
            o.key("spacing1").num(rng.typed(5, 30)).key("dir2").vec3(0, 1, 0).key("count2").num(2).key("spacing2").num(rng.typed(5, 30));
            return;
        case 1:
            o.key("name").str(id("CircularPattern", n)).key("type").str("patternCirc").key("body").num(0);
            o.key("features").arr().str(feature_id).end().key("origin").vec3(0, 0, 0).key("axis").vec3(0, 0, 1);
            o.key("count").num(3 + rng.below(10)).key("angle").num(360);
            return;
        case 2:
            o.key("name").str(id("Mirror", n)).key("type").str("mirror").key("body").num(0).key("origin").vec3(0, 0, 0);
            o.key("normal").vec3(1, 0, 0).key("merge").flag(true).key("features").arr().str(feature_id).end();
            return;
        case 3: {
            o.key("name").str(id("Shell", n)).key("type").str("shell").key("faces").arr();
            sub_ref(o, rng, true);
            o.end().key("thickness").num(rng.typed(0.5, 3));
            return;
        }
        case 4: {
            const double a = rng.between(0, 1);
            o.key("name").str(id("WorkPlane", n)).key("type").str("workPlane").key("method").str("offset");
            o.key("base").obj().key("origin").vec3(0, 0, 0).key("xDir").vec3(1, 0, 0).key("normal").vec3(0, 0, 1).end();
            o.key("offset").num(rng.typed(1, 50)).key("plane").obj().key("origin").vec3(0, 0, a).key("xDir").vec3(1, 0, 0);
            o.key("normal").vec3(0, std::sin(a), std::cos(a)).end();
            o.key("baseSrc").obj().key("el").str("face").key("body").num(0).key("p").vec3(rng.between(0, 100), rng.between(0, 100), 0);
            o.key("d").vec3(0, 0, 1).end().key("hidden").flag(true);
            return;
        }
        case 5:
            o.key("name").str(id("MoveBodies", n)).key("type").str("moveBody").key("body").num(1);
            o.key("translate").vec3(rng.typed(-50, 50), rng.typed(-50, 50), 0).key("rotateAxis").vec3(0, 0, 1);
            o.key("rotateOrigin").vec3(0, 0, 0).key("angle").num(rng.typed(0, 90)).key("copy").flag(false);
            return;
        case 6:
            o.key("name").str(id("Thread", n)).key("type").str("thread").key("body").num(0).key("origin").vec3(10, 10, 0);
            o.key("axis").vec3(0, 0, 1).key("radius").num(4).key("pitch").num(1.25).key("length").num(12);
            o.key("external").flag(false).key("modeled").flag(false).key("designation").str("M8x1.25-6H");
            o.key("standard").str("iso").key("size").str("M8").key("series").str("Coarse").key("cls").str("6H");
            return;
        default: {
            o.key("name").str(id("FaceDraft", n)).key("type").str("draft").key("faces").arr();
            for (int k = 0; k < 4; ++k) sub_ref(o, rng, false);
            o.end().key("pull").vec3(0, 0, 1).key("angle").num(rng.typed(1, 5)).key("fixedOrigin").vec3(0, 0, 0);
            o.key("fixedNormal").vec3(0, 0, 1);
            return;
        }
    }
}

// A wavy grid of (grid+1)² vertices, two triangles per square.
void mesh(Out& o) {
    o.obj().key("id").str("m1").key("positions").arr();
    for (int j = 0; j <= grid; ++j) {
        for (int i = 0; i <= grid; ++i) {
            const double x = i * 0.37, y = j * 0.37;
            o.f32(static_cast<float>(x)).f32(static_cast<float>(y)).f32(static_cast<float>(2 * std::sin(x * 0.3) * std::cos(y * 0.2)));
        }
    }
    o.end().key("indices").arr();
    for (int j = 0; j < grid; ++j) {
        for (int i = 0; i < grid; ++i) {
            const int v = j * (grid + 1) + i;
            o.num(v).num(v + 1).num(v + grid + 2).num(v).num(v + grid + 2).num(v + grid + 1);
        }
    }
    o.end().end();
}

std::string make_document() {
    Random rng{20240611};
    Out o;
    o.obj().key("features").arr();
    std::string last_sketch, last_solid;
    int other_turn = 0;
    for (int n = 0; n < feature_count; ++n) {
        const std::string feature_id = id("f", n);
        o.obj().key("id").str(feature_id);
        if (n == feature_count / 2) {
            o.key("name").str("MeshtoSolid1").key("type").str("meshSolid").key("mesh").str("m1").end();
            continue;
        }
        switch (n % 10) {
            case 0:
            case 3:
            case 6: sketch(o, rng, n); last_sketch = feature_id; break;
            case 1: extrude(o, rng, n, last_sketch); last_solid = feature_id; break;
            case 4: revolve(o, rng, n, last_sketch); last_solid = feature_id; break;
            case 2: edges(o, rng, "fillet", "Fillet", "radius", n); break;
            case 5: edges(o, rng, "chamfer", "Chamfer", "distance", n); break;
            case 7: hole(o, rng, n, last_sketch); break;
            default: other(o, rng, n, other_turn++, last_solid); break;
        }
        if (n % 37 == 36) o.key("suppressed").flag(true);
        o.end();
    }
    o.end().key("meshes").arr();
    mesh(o);
    o.end().end();
    return std::move(o.text);
}

const std::string& document() {
    static const std::string text = make_document();
    return text;
}

void report(benchmark::State& state, std::size_t bytes) {
    state.counters["MB"] = benchmark::Counter(static_cast<double>(bytes) / 1e6 * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(bytes) + " bytes");
}

void BM_plovex_read_document(benchmark::State& state) {
    const std::string& text = document();
    // the document must read in full, or the figure means nothing
    auto check = model::read_document(text);
    if (!check) {
        state.SkipWithError(("the document did not read: " + check.error()).c_str());
        return;
    }
    if (check->features.size() != feature_count || check->meshes.size() != 1 ||
        check->meshes[0].indices.size() != 3 * triangle_count) {
        state.SkipWithError("the document read to the wrong content");
        return;
    }
    for (auto _ : state) {
        auto doc = model::read_document(text);
        benchmark::DoNotOptimize(doc);
    }
    report(state, text.size());
}

void BM_nlohmann_json_parse(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    report(state, text.size());
}

// simdjson needs padding after the text; the padded copy is made once, and the parser keeps its
// buffers between documents, as a program reading many documents would use it.
void BM_simdjson_dom_parse(benchmark::State& state) {
    const simdjson::padded_string text(document());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        const auto error = parser.parse(text).get(doc);
        if (error) {
            state.SkipWithError(simdjson::error_message(error));
            return;
        }
        benchmark::DoNotOptimize(doc);
    }
    report(state, text.size());
    state.SetLabel(std::to_string(text.size()) + " bytes, " + simdjson::get_active_implementation()->name());
}

}  // namespace

BENCHMARK(BM_plovex_read_document)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_nlohmann_json_parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_simdjson_dom_parse)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
