// Drawing views of a part: the project_views job replays the kernel document, gathers its bodies
// into one shape and projects that shape once per requested view. project_shape is the projection
// itself, for any shape (the assembly's views call it with their own).
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/hlr.h"
#include "model/values.h"

namespace lib {

// A section view cuts at the plane through `origin` whose normal is the view's direction.
struct SectionReq {
    model::Vec3 origin{};
};

// One requested view: `dir` points from the model at the viewer, `x` becomes the view's +x axis
// (made perpendicular to `dir`); neither need be of unit length.
struct ViewReq {
    model::Vec3 dir{};
    model::Vec3 x{};
    std::optional<SectionReq> section;
};

// One view's answer: its lines, or (lines empty) why it could not be projected.
struct ViewOut {
    std::vector<occt::ViewPolyline> lines;
    std::optional<std::string> error;
};

void read_value(model::json::Reader& r, SectionReq& out);
void read_value(model::json::Reader& r, ViewReq& out);

// The view requests of a command, or the JSON reader's message with its position.
std::expected<std::vector<ViewReq>, std::string> read_views(std::string_view json);
// [{"lines": [[kind, [[x, y], ...]], ...], "error": text or null}, ...]
std::string write_views(std::span<const ViewOut> views);

// The chord deflection of the views of one model: 0.0006 of its size clamped to 0.002..0.5 mm,
// halved.
double projection_deflection(double scene_size);

// One answer per view, in order; a view that cannot be projected carries its error, the others are
// not affected. The views are projected on up to `workers` threads at once (0: one per core); the
// answer does not depend on how many. `stop` (may be null; safe to call from any thread) is the
// job's stop test, set on every thread that projects: once it answers true, the projection running
// fails and no further view starts.
std::vector<ViewOut> project_shape(const occt::Shape& shape, std::span<const ViewReq> views, double deflection,
                                   unsigned workers = 0, const std::function<bool()>* stop = nullptr);

// The job's body: the document replayed (failing features do not stop it) and all its bodies
// projected; or the error of the whole command. Views already projected from the same geometry come
// from the view cache (lib/view_cache.h) and only the others are projected.
std::expected<std::vector<ViewOut>, std::string> project_views_sync(std::string_view doc, std::string_view views);

// How many views were projected (cache hits not counted) since the process started; for tests and
// benchmarks.
std::uint64_t view_projections();

}  // namespace lib
