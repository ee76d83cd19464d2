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

#include <simdjson.h>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "kernel_docs.h"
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
        // The state advances by a fixed odd step, and the result is then mixed by two
        // xor-shift-multiply rounds and a final xor-shift. Unsigned 64-bit wraparound is well
        // defined, so the sequence is the same on every platform.
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits of next() and scales them by 2^-53, giving a double in [0, 1) that is
    // exact in binary. All ones yields 1 - 2^-53, so the result never reaches 1.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // The result lies in [lo, hi). For example, lo = 60, hi = 200 and unit() = 0.5 give 130.
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Takes next() modulo n, giving 0 to n-1, so n must be positive. below(104) plus 52 gives hole
    // counts from 52 to 155.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // a dimension as a person types it: whole or one decimal
    double typed(double lo, double hi) { return std::round(between(lo, hi) * 10) / 10; }
};

// id("f", 12) gives "f12". It names features and sketch geometry such as o3, c10 and s7.
std::string id(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

// A feature's type and its fields.
struct Written {
    // fields is a run of JSON key-value pairs without enclosing braces, handed to kdoc::feature
    // with the type.
    std::string type, fields;
};

// A picked edge or face: a body and a point on it, with a direction for most edges.
std::string sub_ref(Random& rng, bool with_dir) {
    // The body index is 0, 1 or 2, and the point lies in a box of 160 by 160 by 40 around the
    // origin.
    const int body = rng.below(3);
    const kdoc::P3 p{rng.between(-80, 80), rng.between(-80, 80), rng.between(0, 40)};
    std::string out = R"({"body":)" + kdoc::num(body) + R"(,"p":)" + kdoc::p3(p);
    // The direction is a unit vector in the XY plane at a random angle. Each call draws one more
    // random number, which shifts everything drawn after it.
    if (with_dir) {
        const double a = rng.between(0, 6.283185307179586);
        out += R"(,"d":)" + kdoc::p3({std::cos(a), std::sin(a), 0});
    }
    return out + "}";
}

template <class WithDir>
std::string sub_refs(Random& rng, int count, WithDir with_dir) {
    std::vector<std::string> refs;
    for (int k = 0; k < count; ++k) refs.push_back(sub_ref(rng, with_dir(k)));
    return kdoc::list(refs);
}

// One solved line or arc; an arc runs counter-clockwise from a to b about c, through m.
struct Seg {
    // For a line only a and b are set; c, m and r keep their zero defaults.
    bool arc;
    double ax, ay, bx, by, cx = 0, cy = 0, mx = 0, my = 0, r = 0;
};

// The geometry entry gives an arc by centre, start, end and radius. The midpoint m is not used
// here; it appears only in the loop entries.
std::string seg_geom(const Seg& g, const std::string& geom_id) {
    return g.arc ? kdoc::arc(geom_id, {g.cx, g.cy}, {g.ax, g.ay}, {g.bx, g.by}, g.r)
                 : kdoc::line(geom_id, {g.ax, g.ay}, {g.bx, g.by});
}

// A region loop gives each arc by its endpoints and its midpoint m, not its centre. It keeps the
// segment order of segs.
std::vector<std::string> loop(const std::vector<Seg>& segs) {
    std::vector<std::string> entries;
    for (const Seg& g : segs)
        entries.push_back(g.arc ? kdoc::seg_arc({g.ax, g.ay}, {g.bx, g.by}, {g.mx, g.my})
                                : kdoc::seg_line({g.ax, g.ay}, {g.bx, g.by}));
    return entries;
}

// A plate outline with rounded corners, bolt holes, slots and a spline, with its solved curves,
// the regions the workbench found in them and the links of its entities.
Written sketch(Random& rng, int n) {
    // w and h are the plate size and f the corner radius. Each is a typed value with one decimal,
    // e.g. 137.4.
    const double w = rng.typed(60, 200), h = rng.typed(40, 150), f = rng.typed(2, 10);
    const double z = rng.typed(0, 30);

    // s is cos 45°, so the middle of a quarter arc lies s*f from its centre on both axes. For f =
    // 4 and centre (w-4, 4), the midpoint is (w-1.17, 1.17).
    const double s = std::sqrt(0.5);
    // The outline runs counter-clockwise: bottom edge, bottom-right arc, right edge and so on.
    // Each segment starts where the last one ends, closing at (f, 0).
    const std::vector<Seg> outline = {
        {false, f, 0, w - f, 0}, {true, w - f, 0, w, f, w - f, f, w - f + s * f, f - s * f, f},
        {false, w, f, w, h - f}, {true, w, h - f, w - f, h, w - f, h - f, w - f + s * f, h - f + s * f, f},
        {false, w - f, h, f, h}, {true, f, h, 0, h - f, f, h - f, f - s * f, h - f + s * f, f},
        {false, 0, h - f, 0, f}, {true, 0, f, f, 0, f, f, f - s * f, f - s * f, f},
    };
    struct Circle {
        double x, y, r;
    };
    std::vector<Circle> holes;
    // The holes are spaced evenly around an ellipse inset 2f from the plate edges. Each radius is
    // half a typed diameter of 1 to 4.
    const int hole_count = 52 + rng.below(104);
    for (int k = 0; k < hole_count; ++k) {
        const double a = 6.283185307179586 * k / hole_count;
        holes.push_back(
            {w / 2 + std::cos(a) * (w / 2 - 2 * f), h / 2 + std::sin(a) * (h / 2 - 2 * f), rng.typed(1, 4) / 2});
    }
    std::vector<std::vector<Seg>> slots;
    // There are 9 to 34 slots, centred evenly on an ellipse with half-axes w/4 and h/4. Each slot
    // is two sides offset r along the normal n, joined by half-circle arcs at its ends. Each arc's
    // midpoint is pushed r outward along ±u.
    const int slot_count = 9 + rng.below(26);
    for (int k = 0; k < slot_count; ++k) {
        const double a = rng.between(0, 6.283185307179586), t = 6.283185307179586 * k / slot_count;
        const double cx = w / 2 + std::cos(t) * w / 4, cy = h / 2 + std::sin(t) * h / 4;
        const double ux = std::cos(a), uy = std::sin(a), nx = -uy, ny = ux;
        const double half = rng.typed(2, 8) / 2;
        const double r = rng.typed(1, 3) / 2;
        const double x1 = cx - ux * half, y1 = cy - uy * half, x2 = cx + ux * half, y2 = cy + uy * half;
        slots.push_back({
            {false, x1 - nx * r, y1 - ny * r, x2 - nx * r, y2 - ny * r},
            {true, x2 - nx * r, y2 - ny * r, x2 + nx * r, y2 + ny * r, x2, y2, x2 + ux * r, y2 + uy * r, r},
            {false, x2 + nx * r, y2 + ny * r, x1 + nx * r, y1 + ny * r},
            {true, x1 + nx * r, y1 + ny * r, x1 - nx * r, y1 - ny * r, x1, y1, x1 - ux * r, y1 - uy * r, r},
        });
    }

    std::vector<std::string> geom;
    // Ids follow build order: o0 to o7 for the outline, c0 onward for the holes, then s(4k+e) for
    // edge e of slot k. Slot 2, edge 3 is therefore s11.
    for (std::size_t k = 0; k < outline.size(); ++k) geom.push_back(seg_geom(outline[k], id("o", static_cast<int>(k))));
    for (std::size_t k = 0; k < holes.size(); ++k)
        geom.push_back(kdoc::circle(id("c", static_cast<int>(k)), {holes[k].x, holes[k].y}, holes[k].r));
    for (std::size_t k = 0; k < slots.size(); ++k) {
        for (std::size_t e = 0; e < 4; ++e) geom.push_back(seg_geom(slots[k][e], id("s", static_cast<int>(4 * k + e))));
    }
    // This line is the "cl" that revolve later names as its axis.
    geom.push_back(kdoc::line("cl", {0, h / 2}, {w, h / 2}, true));
    // The spline has 6 to 15 fit points and two more poles than fit points. Both sets run across
    // the middle of the plate between 0.3w and 0.7w.
    const int spline_points = 6 + rng.below(10);
    std::vector<kdoc::P2> fit, poles;
    for (int k = 0; k < spline_points; ++k)
        fit.push_back({w * (0.3 + 0.4 * k / spline_points), h * (0.45 + 0.1 * std::sin(k))});
    for (int k = 0; k < spline_points + 2; ++k)
        poles.push_back({w * (0.3 + 0.4 * k / (spline_points + 2)), h * (0.45 + 0.12 * std::sin(k + 0.5))});
    geom.push_back(kdoc::spline("sp", fit, poles));

    // the plate with its holes and slots, then each hole and slot on its own
    std::vector<std::vector<std::string>> plate = {loop(outline)};
    // The first region's first loop is the outline. Each hole and slot follows as an inner loop,
    // in the same order as the geometry.
    for (const Circle& c : holes) plate.push_back({kdoc::seg_circle({c.x, c.y}, c.r)});
    for (const auto& slot : slots) plate.push_back(loop(slot));
    std::vector<std::string> regions = {kdoc::region(plate, w * h)};
    for (const Circle& c : holes)
        regions.push_back(kdoc::region({{kdoc::seg_circle({c.x, c.y}, c.r)}}, 3.141592653589793 * c.r * c.r, true));
    for (const auto& slot : slots) regions.push_back(kdoc::region({loop(slot)}, 0, true));

    // projected entities keep their source; the others are empty links
    std::vector<std::string> links;
    // links has one entry per geometry entry, in the same order. Entries with k % 5 == 0 carry a
    // source; the rest are "{}".
    for (std::size_t k = 0; k < geom.size(); ++k) {
        if (k % 5 != 0) {
            links.push_back("{}");
            continue;
        }
        const kdoc::P3 p{rng.between(0, w), rng.between(0, h), z};
        links.push_back(R"({"srcM":{"el":"edge","body":0,"p":)" + kdoc::p3(p) + R"(,"d":[1,0,0],"at":"mid"}})");
    }
    std::string extra = R"("hidden":false,"sketch":{"entities":)" + kdoc::list(links) + "}";
    // Only sketches with n % 3 == 0 get an attach point, e.g. n = 0, 3, 6, 30 but not 10 or 13.
    // The trailing comma joins it to the existing fields.
    if (n % 3 == 0) extra = R"("attach":{"point":)" + kdoc::p3({w / 3, h / 3, z}) + R"(,"normal":[0,0,1]},)" + extra;
    return {"sketch", kdoc::sketch_fields({{0, 0, z}, {1, 0, 0}, {0, 0, 1}}, geom, regions, extra)};
}

Written extrude(Random& rng, int n, const std::string& sketch_id) {
    // The distance is typed, from 2 to 40.
    const double distance = rng.typed(2, 40);
    return {"extrude", R"("sketch":)" + kdoc::quoted(sketch_id) + R"(,"regions":[0],"distance":)" +
                           kdoc::num(distance) + R"(,"distance2":0,"direction":)" +
                           kdoc::quoted(n % 4 == 0 ? "symmetric" : "one") +
                           R"(,"through":false,"reverse":false,"operation":)" + kdoc::quoted(n == 0 ? "new" : "join") +
                           R"(,"taper":0,"surface":false,"curves":[])"};
}

Written revolve(Random& rng, const std::string& sketch_id) {
    // Regions 1 and 2 are the first two holes, which always exist since a sketch has at least 52.
    // They are cut around the centre line "cl".
    const double angle = rng.typed(90, 360);
    return {"revolve", R"("sketch":)" + kdoc::quoted(sketch_id) + R"(,"regions":[1,2],"axis":"cl","angle":)" +
                           kdoc::num(angle) + R"(,"reverse":false,"operation":"cut","surface":false,"curves":[])"};
}

Written edges(Random& rng, std::string_view tag, std::string_view size_key) {
    // Picks 8 to 47 edges, every fourth without a direction. tag and size_key make this serve both
    // fillet/radius and chamfer/distance.
    const std::string picked = sub_refs(rng, 8 + rng.below(40), [](int k) { return k % 4 != 0; });
    const double size = rng.typed(0.5, 5);
    return {std::string(tag), R"("edges":)" + picked + "," + kdoc::quoted(size_key) + ":" + kdoc::num(size)};
}

Written hole(Random& rng, const std::string& sketch_id) {
    std::vector<std::string> positions;
    // There are 4 to 23 hole positions at z = 20. The counterbore, drill point and M8 tap fields
    // are the same every time.
    const int count = 4 + rng.below(20);
    for (int k = 0; k < count; ++k) positions.push_back(kdoc::p3({rng.between(0, 150), rng.between(0, 100), 20}));
    return {
        "hole",
        R"("body":0,"sketch":)" + kdoc::quoted(sketch_id) + R"(,"positions":)" + kdoc::list(positions) +
            R"(,"normal":[0,0,-1],"diameter":6.8,"depth":15,"through":false,"holeType":"counterbore","cbDiameter":11,)"
            R"("cbDepth":6.4,"csDiameter":13,"csAngle":90,"drillPoint":true,"tap":{"length":10,"modeled":false,)"
            R"("standard":"iso","size":"M8","series":"Coarse","cls":"6H","designation":"M8x1.25-6H","pitch":1.25,"major":8})"};
}

// The other kinds, in turn.
Written other(Random& rng, int turn, const std::string& feature_id) {
    // A one-element list naming the most recent solid, e.g. ["f41"].
    const std::string of = kdoc::list({kdoc::quoted(feature_id)});
    // turn counts only the calls to other, so the eight kinds follow one after another regardless
    // of n.
    switch (turn % 8) {
        case 0: {
            const int count1 = 2 + rng.below(6);
            const double spacing1 = rng.typed(5, 30);
            const double spacing2 = rng.typed(5, 30);
            return {"patternRect", R"("body":0,"features":)" + of + R"(,"dir1":[1,0,0],"count1":)" + kdoc::num(count1) +
                                       R"(,"spacing1":)" + kdoc::num(spacing1) +
                                       R"(,"dir2":[0,1,0],"count2":2,"spacing2":)" + kdoc::num(spacing2)};
        }
        case 1: {
            const int count = 3 + rng.below(10);
            return {"patternCirc", R"("body":0,"features":)" + of + R"(,"origin":[0,0,0],"axis":[0,0,1],"count":)" +
                                       kdoc::num(count) + R"(,"angle":360)"};
        }
        case 2: return {"mirror", R"("body":0,"origin":[0,0,0],"normal":[1,0,0],"merge":true,"features":)" + of};
        case 3: {
            const std::string faces = sub_refs(rng, 1, [](int) { return true; });
            const double thickness = rng.typed(0.5, 3);
            return {"shell", R"("faces":)" + faces + R"(,"thickness":)" + kdoc::num(thickness)};
        }
        case 4: {
            const double a = rng.between(0, 1);
            const double offset = rng.typed(1, 50);
            const kdoc::P3 p{rng.between(0, 100), rng.between(0, 100), 0};
            // The plane is raised by a and its normal is tilted a radians about X. For a = 0 it is
            // the XY plane.
            const kdoc::Plane moved{{0, 0, a}, {1, 0, 0}, {0, std::sin(a), std::cos(a)}};
            return {"workPlane", R"("method":"offset","base":)" + kdoc::plane(kdoc::kXY) + R"(,"offset":)" +
                                     kdoc::num(offset) + R"(,"plane":)" + kdoc::plane(moved) +
                                     R"(,"baseSrc":{"el":"face","body":0,"p":)" + kdoc::p3(p) +
                                     R"(,"d":[0,0,1]},"hidden":true)"};
        }
        case 5: {
            const kdoc::P3 shift{rng.typed(-50, 50), rng.typed(-50, 50), 0};
            const double angle = rng.typed(0, 90);
            return {"moveBody", R"("body":1,"translate":)" + kdoc::p3(shift) +
                                    R"(,"rotateAxis":[0,0,1],"rotateOrigin":[0,0,0],"angle":)" + kdoc::num(angle) +
                                    R"(,"copy":false)"};
        }
        case 6:
            return {"thread",
                    R"("body":0,"origin":[10,10,0],"axis":[0,0,1],"radius":4,"pitch":1.25,"length":12,)"
                    R"("external":false,"modeled":false,"designation":"M8x1.25-6H","standard":"iso","size":"M8",)"
                    R"("series":"Coarse","cls":"6H")"};
        default: {
            const std::string faces = sub_refs(rng, 4, [](int) { return false; });
            const double angle = rng.typed(1, 5);
            return {"draft", R"("faces":)" + faces + R"(,"pull":[0,0,1],"angle":)" + kdoc::num(angle) +
                                 R"(,"fixedOrigin":[0,0,0],"fixedNormal":[0,0,1])"};
        }
    }
}

// A wavy grid of (grid+1)² vertices, two triangles per square.
std::string mesh() {
    // There are 201 by 201 vertices spaced 0.37 apart, so 40,401 vertices and 121,203 floats. Each
    // z comes from a sine-cosine wave.
    std::vector<float> positions;
    for (int j = 0; j <= grid; ++j) {
        for (int i = 0; i <= grid; ++i) {
            const double x = i * 0.37, y = j * 0.37;
            positions.insert(positions.end(), {static_cast<float>(x), static_cast<float>(y),
                                               static_cast<float>(2 * std::sin(x * 0.3) * std::cos(y * 0.2))});
        }
    }
    std::vector<std::uint32_t> indices;
    for (std::uint32_t j = 0; j < grid; ++j) {
        for (std::uint32_t i = 0; i < grid; ++i) {
            // v is a square's lower-left corner. v+1 is right of it, v+grid+1 above it and
            // v+grid+2 diagonally across. For j = i = 0 the triangles are 0,1,202 and 0,202,201.
            const std::uint32_t v = j * (grid + 1) + i;
            indices.insert(indices.end(), {v, v + 1, v + grid + 2, v, v + grid + 2, v + grid + 1});
        }
    }
    return kdoc::mesh("m1", positions, indices);
}

std::string make_document() {
    // A fixed seed makes the text the same on every run. Adding, removing or reordering any rng
    // call changes every later value.
    Random rng{20240611};
    std::vector<std::string> features;
    // Both ids are always set before use: each block of ten starts with a sketch, and the first
    // solid comes at n = 1.
    std::string last_sketch, last_solid;
    int other_turn = 0;
    for (int n = 0; n < feature_count; ++n) {
        const std::string feature_id = id("f", n);
        // n = 150 becomes the meshSolid and draws no random numbers. Since 150 % 10 == 0 it takes
        // the place of that block's first sketch, so f151 extrudes f146.
        if (n == feature_count / 2) {
            features.push_back(kdoc::feature(feature_id, "meshSolid", R"("mesh":"m1")"));
            continue;
        }
        Written f;
        // Each block of ten holds three sketches (0, 3, 6), an extrude, a revolve, a fillet, a
        // chamfer, a hole, and two other kinds (8, 9).
        switch (n % 10) {
            case 0:
            case 3:
            case 6:
                f = sketch(rng, n);
                last_sketch = feature_id;
                break;
            case 1:
                f = extrude(rng, n, last_sketch);
                last_solid = feature_id;
                break;
            case 4:
                f = revolve(rng, last_sketch);
                last_solid = feature_id;
                break;
            case 2: f = edges(rng, "fillet", "radius"); break;
            case 5: f = edges(rng, "chamfer", "distance"); break;
            case 7: f = hole(rng, last_sketch); break;
            default: f = other(rng, other_turn++, last_solid); break;
        }
        // The fourth argument is true for n = 36, 73, 110 and every 37th after.
        features.push_back(kdoc::feature(feature_id, f.type, f.fields, n % 37 == 36));
    }
    // The mesh goes in the document's mesh list as "m1", which the meshSolid names.
    return kdoc::doc(features, {mesh()});
}

const std::string& document() {
    // Built once, on the first call, and shared by all three benchmarks so that they parse the
    // same bytes. Initialising a function-local static is thread-safe.
    static const std::string text = make_document();
    return text;
}

void report(benchmark::State& state, std::size_t bytes) {
    // kIsRate divides by the elapsed time, so bytes × iterations / 10^6 becomes MB per second. A
    // 40 MB document read 10 times in 2 s gives 200.
    state.counters["MB"] = benchmark::Counter(
        static_cast<double>(bytes) / 1e6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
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
    // Expects 300 features including the meshSolid, one mesh, and 3 × 80,000 = 240,000 indices.
    if (check->features.size() != feature_count || check->meshes.size() != 1 ||
        check->meshes[0].indices.size() != 3 * triangle_count) {
        state.SkipWithError("the document read to the wrong content");
        return;
    }
    for (auto _ : state) {
        // Each pass builds and frees a whole typed document. DoNotOptimize keeps the read from
        // being dropped.
        auto doc = model::read_document(text);
        benchmark::DoNotOptimize(doc);
    }
    report(state, text.size());
}

void BM_nlohmann_json_parse(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        // Parse throws on malformed text, which would end the run; the text is the same one the
        // reader has already checked.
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
        // get reports failure as an error code instead of throwing. The element refers into the
        // parser's buffers, which the next parse reuses.
        const auto error = parser.parse(text).get(doc);
        if (error) {
            state.SkipWithError(simdjson::error_message(error));
            return;
        }
        benchmark::DoNotOptimize(doc);
    }
    report(state, text.size());
    // Replaces report's label and adds the implementation simdjson chose at run time for this
    // processor.
    state.SetLabel(std::to_string(text.size()) + " bytes, " + simdjson::get_active_implementation()->name());
}

}  // namespace

// The benchmarks are registered in the order their results appear. Times are shown in
// milliseconds.
BENCHMARK(BM_plovex_read_document)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_nlohmann_json_parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_simdjson_dom_parse)->Unit(benchmark::kMillisecond);

// Supplies main, which parses the benchmark flags and runs all three.
BENCHMARK_MAIN();
