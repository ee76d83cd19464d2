// The assembly requests: the body read by the project's JSON reader, the parts rebuilt once, and
// the three kinds. An instance's bodies are its part's bodies placed under a location, sharing
// their shape, so many instances of one part cost little more than one. Every shape a request makes
// (the placed bodies, the compound, common parts) is an occt::Shape and goes when the request
// answers.
#include "assembly/request.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>

#include "assembly/limits.h"
#include "assembly/placement_check.h"
#include "lib/export_colours.h"
#include "lib/export_file.h"
#include "lib/export_formats.h"
#include "lib/parse.h"
#include "model/fields.h"
#include "model/json_reader.h"
#include "model/json_writer.h"
#include "rebuild/replay.h"
#include "rebuild/scene.h"

namespace assembly {

// Declared ahead of the field tables so that reading a Req's parts and insts, and an Inst's m, can
// reach these readers; they are defined further down.
void read_value(model::json::Reader& r, Part& out);
void read_value(model::json::Reader& r, Inst& out);
void read_value(model::json::Reader& r, Rows& out);

namespace {

using model::fields::defaulted;
using model::fields::required;

// A part must bring its document; a missing name, names or colors is left empty.
constexpr model::fields::Field<Part> part_rows[] = {
    required<&Part::doc>("doc"),
    defaulted<&Part::name>("name"),
    defaulted<&Part::names>("names"),
    defaulted<&Part::colors>("colors"),
};
// An instance needs its part index and its placement. Its name may be absent, and a refused
// placement then names the instance by its place in the request.
constexpr model::fields::Field<Inst> inst_rows[] = {
    required<&Inst::part>("part"),
    defaulted<&Inst::name>("name"),
    required<&Inst::m>("m"),
};
// Only parts and insts are required. The views matter only to a projection, and path and name only
// to an export, so each kind reads what it uses from one shared record.
constexpr model::fields::Field<Req> req_rows[] = {
    required<&Req::parts>("parts"), required<&Req::insts>("insts"), defaulted<&Req::views>("views"),
    defaulted<&Req::path>("path"),  defaulted<&Req::name>("name"),
};
constexpr auto part_table = model::fields::table("struct Part", part_rows);
constexpr auto inst_table = model::fields::table("struct Inst", inst_rows);
constexpr auto req_table = model::fields::table("struct Req", req_rows);

// Counts every Boolean the interference checks start, across all requests. It is relaxed because
// requests may run at once and the count orders nothing else.
std::atomic<std::uint64_t> booleans{0};

// An empty kernel message becomes "kernel error", so no error answer is ever blank.
std::string kernel_text(const std::string& error) { return error.empty() ? std::string("kernel error") : error; }

// A body of an instance, placed in the assembly, with its box.
struct Placed {
    occt::Shape shape;
    occt::Box box;
};

// Closed boxes with 1e-6 of slack on each axis, so boxes that only touch count as overlapping. For
// example, p.max.x = 10 and q.min.x = 10.0000005 still pass the x test.
bool overlap(const occt::Box& p, const occt::Box& q) {
    constexpr double slack = 1e-6;
    return p.min.x <= q.max.x + slack && q.min.x <= p.max.x + slack && p.min.y <= q.max.y + slack &&
           q.min.y <= p.max.y + slack && p.min.z <= q.max.z + slack && q.min.z <= p.max.z + slack;
}

// A null stop never asks to stop.
bool stopping(const rebuild::Stop* stop) { return stop && stop->requested(); }

// A kernel failure, or the stop's reason when the job was stopped meanwhile (the kernel then
// answers only that it stopped).
std::string failure(const std::string& error, const rebuild::Stop* stop) {
    return stopping(stop) ? stop->reason() : kernel_text(error);
}

// The solid bodies of each part: a surface body has no solid, though the kernel measures a volume
// inside its shell. Measured once per part, however many instances place it.
std::vector<std::vector<const occt::Shape*>> solid_bodies(const std::vector<rebuild::Model>& models) {
    // Indexed by part, in the order of req.parts; a part with no solid bodies keeps an empty list.
    std::vector<std::vector<const occt::Shape*>> out(models.size());
    for (std::size_t k = 0; k < models.size(); ++k) {
        for (const occt::Shape& body : models[k].shapes) {
            auto solids = body.solid_count();
            // A body whose solid count cannot be read, or is zero, is left out.
            if (!solids || *solids == 0) continue;
            auto props = body.mass_props();
            // A volume counts by its magnitude, so a negative measured volume passes like a
            // positive one. Anything under 1e-9, or unmeasurable, is left out.
            if (!props || std::abs(props->volume) < 1e-9) continue;
            out[k].push_back(&body);
        }
    }
    return out;
}

// The solid bodies of every instance, placed (sharing their part's shape); an instance whose part
// index names no part has none.
std::expected<std::vector<std::vector<Placed>>, std::string> placed_solids(const Req& req,
                                                                           const std::vector<rebuild::Model>& models,
                                                                           const rebuild::Stop* stop) {
    // Measured per part, before any instance is placed.
    const auto solids = solid_bodies(models);
    std::vector<std::vector<Placed>> out(req.insts.size());
    for (std::size_t i = 0; i < req.insts.size(); ++i) {
        // The stop is looked at between instances, not between the bodies of one instance.
        if (stopping(stop)) return std::unexpected(stop->reason());
        const Inst& inst = req.insts[i];
        // The empty list stays at index i, so the entries of out keep the indices of req.insts and
        // a Hit's a and b are instance indices.
        if (inst.part >= models.size()) continue;
        for (const occt::Shape* body : solids[inst.part]) {
            // One failed placement ends the whole check with the kernel's text, or with the stop's
            // reason.
            auto moved = body->placed(inst.m.v);
            if (!moved) return std::unexpected(failure(moved.error(), stop));
            auto box = moved->bbox();
            // A placed body without a box cannot be screened and is skipped.
            if (!box) continue;
            out[i].push_back({std::move(*moved), *box});
        }
    }
    return out;
}

// The pairs of bodies whose boxes overlap: the Booleans the check will run.
std::size_t overlapping_pairs(const std::vector<std::vector<Placed>>& placed) {
    // Counts body pairs only between different instances i < j; bodies of the same instance are
    // never paired. Instances of 2 and 3 bodies whose boxes all overlap give 6.
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            for (const Placed& p : placed[i])
                for (const Placed& q : placed[j]) pairs += overlap(p.box, q.box) ? 1 : 0;
    return pairs;
}

// The faces the projection would hand the hidden-line removal, every instance's counted.
std::expected<std::size_t, std::string> projected_faces(const Req& req, const std::vector<rebuild::Model>& models) {
    // Counts the faces of every body, surfaces included, once per part. Each instance then adds
    // its part's count, so a 120-face part placed 3 times gives 360.
    std::vector<std::size_t> per_part(models.size(), 0);
    for (std::size_t k = 0; k < models.size(); ++k) {
        for (const occt::Shape& body : models[k].shapes) {
            auto faces = body.face_count();
            if (!faces) return std::unexpected(kernel_text(faces.error()));
            per_part[k] += static_cast<std::size_t>(*faces);
        }
    }
    std::size_t total = 0;
    // An instance with an out-of-range part adds nothing.
    for (const Inst& inst : req.insts)
        if (inst.part < models.size()) total += per_part[inst.part];
    return total;
}

// Refuses an oversized projection from face counts alone, before any body is placed.
std::expected<std::string, std::string> project(const Req& req, const std::vector<rebuild::Model>& models,
                                                const rebuild::Stop* stop) {
    auto faces = projected_faces(req, models);
    if (!faces) return std::unexpected(faces.error());
    if (auto refused = refuse_faces(*faces)) return std::unexpected(*refused);
    // Unlike the interference check, this places every body, surface bodies as well as solids.
    std::vector<occt::Shape> bodies;
    for (const Inst& inst : req.insts) {
        if (stopping(stop)) return std::unexpected(stop->reason());
        if (inst.part >= models.size()) continue;
        for (const occt::Shape& body : models[inst.part].shapes) {
            auto moved = body.placed(inst.m.v);
            if (!moved) return std::unexpected(failure(moved.error(), stop));
            bodies.push_back(std::move(*moved));
        }
    }
    // Instances whose part index is out of range, or parts without bodies, can leave nothing to
    // project.
    if (bodies.empty()) return std::unexpected(std::string("the assembly has no bodies"));
    // A single body is projected as it is; two or more are first joined into one compound.
    occt::Result whole = bodies.size() == 1 ? occt::Result(bodies[0]) : occt::compound(bodies);
    if (!whole) return std::unexpected(kernel_text(whole.error()));
    rebuild::Measures measures;
    // The deflection follows the size of the placed scene, so a larger assembly is projected with
    // a coarser tolerance.
    const double deflection = lib::projection_deflection(rebuild::scene_size(bodies, measures));
    // Passed only when there is a stop; the lambda holds just the pointer and is used only while
    // project_shape runs.
    const std::function<bool()> asked = [stop] { return stopping(stop); };
    try {
        std::vector<lib::ViewOut> views = lib::project_shape(*whole, req.views, deflection, 0, stop ? &asked : nullptr);
        // Checked again after the projection returns, so a projection cut short by the stop
        // answers with the reason rather than the views gathered so far.
        if (stopping(stop)) return std::unexpected(stop->reason());
        return lib::write_views(views);
    } catch (const std::exception& e) {
        return std::unexpected(failure(e.what(), stop));
    }
}

// Writes [{"a":0,"b":2,"volume":...},...]. A comma goes before every element but the first, which
// is detected by out holding only "[".
std::string write_hits(const std::vector<Hit>& hits) {
    std::string out = "[";
    for (const Hit& h : hits) {
        if (out.size() > 1) out += ',';
        out += "{\"a\":" + std::to_string(h.a) + ",\"b\":" + std::to_string(h.b) + ",\"volume\":";
        model::json::append_number(out, h.volume);
        out += '}';
    }
    return out + ']';
}

}  // namespace

// Exactly 12 numbers. A short array fails with the count read so far; a long one fails with the
// whole length, counted from the elements left.
void read_value(model::json::Reader& r, Rows& out) {
    static constexpr std::string_view wanted = "an array of length 12";
    r.begin_array(wanted);
    for (std::size_t i = 0; i < out.v.size(); ++i) {
        if (!r.next_element()) model::fail_length(r, i, wanted);
        model::read_value(r, out.v[i]);
    }
    if (r.next_element()) model::fail_length(r, out.v.size() + model::count_rest(r), model::elements_in_sequence(12));
}

void read_value(model::json::Reader& r, Part& out) { model::fields::read_record(r, out, part_table); }
void read_value(model::json::Reader& r, Inst& out) { model::fields::read_record(r, out, inst_table); }

// Only the reader's ReadError becomes "bad assembly request: ". Each placement is then replaced by
// its nearest rigid motion, and the first one that has none ends the reading.
std::expected<Req, std::string> read_request(std::string_view body) {
    try {
        model::json::Reader r(body);
        Req req;
        model::fields::read_record(r, req, req_table);
        // Text after the request's record is refused.
        r.expect_end();
        for (std::size_t i = 0; i < req.insts.size(); ++i) {
            Rows& m = req.insts[i].m;
            auto rigid = nearest_rigid(m.v);
            // The fault is worked out again here only to choose the wording of the refusal. i is
            // the zero-based index into insts.
            if (!rigid) return std::unexpected(placement_refusal(placement_fault(m.v), req.insts[i].name, i));
            m.v = *rigid;
        }
        return req;
    } catch (const model::json::ReadError& e) {
        return std::unexpected("bad assembly request: " + e.text());
    }
}

// Parts are parsed and rebuilt in request order; the first document that fails to parse ends the
// rebuilding with its error.
std::expected<std::vector<rebuild::Model>, std::string> models(const Req& req, const rebuild::Stop* stop) {
    std::vector<rebuild::Model> out;
    out.reserve(req.parts.size());
    for (const Part& part : req.parts) {
        auto doc = lib::parse(part.doc);
        if (!doc) return std::unexpected(doc.error());
        out.push_back(rebuild::rebuild_depth(*doc, 0, stop));
        // a part stopped half built is no part to place
        if (stopping(stop)) return std::unexpected(stop->reason());
    }
    return out;
}

// The refusal counts exactly the body pairs the loops below intersect, so an oversized check is
// refused before any Boolean runs.
std::expected<std::vector<Hit>, std::string> interference(const Req& req, const std::vector<rebuild::Model>& models,
                                                          const rebuild::Stop* stop) {
    auto placed = placed_solids(req, models, stop);
    if (!placed) return std::unexpected(placed.error());
    if (auto refused = refuse_pairs(overlapping_pairs(*placed))) return std::unexpected(*refused);
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < placed->size(); ++i) {
        for (std::size_t j = i + 1; j < placed->size(); ++j) {
            // Sums the common volume over every body pair of this instance pair, so one Hit covers
            // all of their bodies.
            double total = 0;
            for (const Placed& p : (*placed)[i]) {
                for (const Placed& q : (*placed)[j]) {
                    if (!overlap(p.box, q.box)) continue;
                    // The stop is looked at before each Boolean, the costly step.
                    if (stopping(stop)) return std::unexpected(stop->reason());
                    // Counted before the Boolean runs, so failed Booleans are counted too.
                    booleans.fetch_add(1, std::memory_order_relaxed);
                    auto common = p.shape.boolean(q.shape, occt::kIntersect);
                    if (!common) return std::unexpected(failure(common.error(), stop));
                    auto props = common->mass_props();
                    if (!props) return std::unexpected(failure(props.error(), stop));
                    total += std::abs(props->volume);
                }
            }
            // Instance pairs whose common volume is 1e-6 or less are not reported. Because j > i,
            // a < b holds in every Hit.
            if (total > 1e-6) hits.push_back({i, j, total});
        }
    }
    return hits;
}

// The models' shapes are moved out into the parts, so the models must not be used afterwards.
std::expected<void, std::string> export_step(const Req& req, std::vector<rebuild::Model>& models) {
    std::vector<occt::AssemblyPart> parts;
    bool any = false;
    for (std::size_t k = 0; k < req.parts.size(); ++k) {
        const Part& part = req.parts[k];
        occt::AssemblyPart out;
        out.bodies = std::move(models[k].shapes);
        out.name = part.name.empty() ? std::string("Part") : part.name;
        for (std::size_t i = 0; i < out.bodies.size(); ++i) {
            // A missing or empty body name falls back to its one-based place: for three bodies
            // with names ["", "Pin"], the result is Body1, Pin, Body3.
            const bool named = i < part.names.size() && !part.names[i].empty();
            out.names.push_back(named ? part.names[i] : "Body" + std::to_string(i + 1));
        }
        out.colours = part.colors;
        any = any || !out.bodies.empty();
        parts.push_back(std::move(out));
    }
    // Refused only when no part has a body at all.
    if (!any) return std::unexpected(std::string("nothing to export"));
    std::vector<occt::AssemblyInstance> instances;
    for (const Inst& inst : req.insts) {
        // an index beyond the parts stays beyond them: it is held at the largest int, never wrapped
        const int part = static_cast<int>(std::min<std::size_t>(inst.part, INT_MAX));
        instances.push_back({part, inst.name, inst.m.v});
    }
    // An empty name is passed as none rather than as an empty string.
    const std::optional<std::string> name = req.name.empty() ? std::nullopt : std::optional(req.name);
    // The export is written to the temporary path the callback receives. The path, and the STEP
    // format's failure text, go to lib::write_export.
    return lib::write_export(req.path, lib::step_format().failed, [&](const std::string& temp) {
        return occt::export_assembly(parts, instances, name, temp);
    });
}

namespace {

// Adapts project to the answer signature of the table; the models are only read.
Outcome answer_project(const Req& req, std::vector<rebuild::Model>& models, const rebuild::Stop* stop) {
    return project(req, models, stop);
}

// The first part whose colours an export would refuse.
std::optional<std::string> refuse_colours(const Req& req) {
    for (std::size_t k = 0; k < req.parts.size(); ++k) {
        const std::string& name = req.parts[k].name;
        const std::string owner = "part " + (name.empty() ? std::to_string(k + 1) : name);
        if (auto refused = lib::colour_refusal(req.parts[k].colors, owner)) return refused;
    }
    return std::nullopt;
}

Outcome answer_export(const Req& req, std::vector<rebuild::Model>& models, const rebuild::Stop* stop) {
    auto done = export_step(req, models);
    // Once the stop has asked, its reason replaces the export's own error, whatever that was.
    if (!done) return std::unexpected(stopping(stop) ? stop->reason() : done.error());
    return std::string("{}");
}

Outcome answer_interference(const Req& req, std::vector<rebuild::Model>& models, const rebuild::Stop* stop) {
    auto hits = interference(req, models, stop);
    if (!hits) return std::unexpected(hits.error());
    try {
        // An exception while writing the numbers becomes the error text.
        return write_hits(*hits);
    } catch (const std::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
}

// Only the export has a refuse step, so colours are checked before any part is rebuilt.
constexpr RequestKind kKinds[] = {
    {"project", "the projection of the assembly", answer_project},
    {"export", "the assembly export", answer_export, refuse_colours},
    {"interference", "the interference check", answer_interference},
};

}  // namespace

// A linear search of the table; an unknown name gives nullptr.
const RequestKind* request_kind(std::string_view name) {
    for (const RequestKind& kind : kKinds)
        if (kind.name == name) return &kind;
    return nullptr;
}

// The body is read and its placements checked before the kind is looked up, so a bad body is
// reported even for an unknown kind. The kind's refusal then comes before the costly rebuild.
std::expected<std::string, std::string> request(std::string_view kind_name, std::string_view body,
                                                const rebuild::Stop* stop) {
    auto req = read_request(body);
    if (!req) return std::unexpected(req.error());
    const RequestKind* kind = request_kind(kind_name);
    if (!kind) return std::unexpected("unknown assembly request " + std::string(kind_name));
    if (kind->refuse)
        if (auto refused = kind->refuse(*req)) return std::unexpected(std::move(*refused));
    auto built = models(*req, stop);
    if (!built) return std::unexpected(built.error());
    return kind->answer(*req, *built, stop);
}

std::uint64_t booleans_run() { return booleans.load(std::memory_order_relaxed); }

}  // namespace assembly
