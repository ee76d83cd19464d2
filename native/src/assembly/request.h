// Assembly requests: the workbench sends every visible component's kernel document once and every
// visible occurrence as a placed instance, with a kind: "project" (the hidden-line views of the
// placed parts, for an assembly drawing), "export" (one STEP file holding the assembly as an
// assembly) or "interference" (the common volume of every pair of instances). Each request
// rebuilds its parts once, places their bodies and answers a JSON text; it keeps nothing after it
// answers, so several may run at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/exchange.h"
#include "lib/project_views.h"
#include "rebuild/context.h"
#include "rebuild/stop.h"

namespace assembly {

// One component, sent once however many instances place it.
struct Part {
    std::string doc;
    std::string name;
    std::vector<std::string> names;
    std::vector<occt::Colour> colors;
};

// A placement as 3x4 rows: rotation rows with the translation as fourth column, exactly 12 numbers.
struct Rows {
    std::array<double, 12> v{};
};

// One placed occurrence: the index of its part (any index beyond the parts is out of range), its
// name and its placement.
struct Inst {
    std::size_t part = 0;
    std::string name;
    Rows m;
};

struct Req {
    std::vector<Part> parts;
    std::vector<Inst> insts;
    std::vector<lib::ViewReq> views;
    std::string path;
    std::string name;
};

// The request body with every placement made exactly rigid (assembly/placement_check.h), or "bad
// assembly request: " and the reader's message, or the refusal of the first placement that is no
// rigid motion ("the placement of Crank:1 is not a rigid motion").
std::expected<Req, std::string> read_request(std::string_view body);

// One model per part, in order, or the first part's error text. `stop` (may be null) bounds the
// parts' rebuilds: once it asks, the answer is its reason.
std::expected<std::vector<rebuild::Model>, std::string> models(const Req& req, const rebuild::Stop* stop = nullptr);

// Two instances whose bodies overlap: a < b, and the common volume in mm³.
struct Hit {
    std::size_t a = 0, b = 0;
    double volume = 0;
};
// A check with more overlapping pairs than assembly::kMostPairs is refused before any Boolean runs.
std::expected<std::vector<Hit>, std::string> interference(const Req& req, const std::vector<rebuild::Model>& models,
                                                          const rebuild::Stop* stop = nullptr);

// The STEP file of the assembly at req.path, written through the replacement of the file as every
// export is (lib/export_file.h); consumes the models' bodies.
std::expected<void, std::string> export_step(const Req& req, std::vector<rebuild::Model>& models);

// The answer text of a request, or its error text.
using Outcome = std::expected<std::string, std::string>;

// A kind of request: its name as the workbench sends it, what the time limit's message calls it
// ("the interference check took longer than 120 s") and how it answers from the request and its
// parts' models. Every request kind is one row of this table (request.cpp).
struct RequestKind {
    std::string_view name;
    std::string_view work;
    Outcome (*answer)(const Req& req, std::vector<rebuild::Model>& models, const rebuild::Stop* stop);
    // What the kind refuses in the request before any part is rebuilt; null: nothing.
    std::optional<std::string> (*refuse)(const Req& req) = nullptr;
};

// The kind of that name, or none.
const RequestKind* request_kind(std::string_view name);

// The answer text of a request of that kind, or its error text. An export with a colour outside
// 0..1 is refused before its parts are rebuilt ("the colour of body 2 of part Bracket has a
// component 1.5 outside 0..1"; a part without a name is named by its place, "part 3"). Once
// `stop` (may be null) asks for it, the parts' rebuilds, the placing, the Booleans and the
// projection end and the answer is the stop's reason; the kernel's own long operations ask it too
// while an occt::StopScope holding it lives on the calling thread (assembly::job sets both up). A
// projection of more faces than assembly::kMostProjectedFaces is refused before it starts.
std::expected<std::string, std::string> request(std::string_view kind_name, std::string_view body,
                                                const rebuild::Stop* stop = nullptr);

// How many Boolean operations the interference checks ran since the process started (for the
// benchmark, which reports them per pair tested).
std::uint64_t booleans_run();

}  // namespace assembly
