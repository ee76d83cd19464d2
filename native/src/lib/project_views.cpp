// The project_views job and the projection of one shape into drawing views.
#include "lib/project_views.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <optional>
#include <system_error>
#include <thread>

#include "bridge/stop.h"
#include "lib/export_model.h"
#include "lib/parse.h"
#include "lib/view_cache.h"
#include "model/fields.h"
#include "model/json_writer.h"
#include "rebuild/replay.h"
#include "rebuild/scene.h"

namespace lib {

namespace {

using model::fields::required;

// The request records: a section needs "origin", a view needs "dir" and "x" and may carry a
// "section".
constexpr model::fields::Field<SectionReq> section_rows[] = {
    required<&SectionReq::origin>("origin"),
};
constexpr model::fields::Field<ViewReq> view_rows[] = {
    required<&ViewReq::dir>("dir"),
    required<&ViewReq::x>("x"),
    model::fields::optional<&ViewReq::section>("section"),
};
constexpr auto section_table = model::fields::table("struct SectionReq", section_rows, false);
constexpr auto view_table = model::fields::table("struct ViewReq", view_rows, false);

// Lines of kHiddenKind are dropped from a section's outline and the rest are relabelled
// kSectionKind.
constexpr std::uint32_t kHiddenKind = 3;
constexpr std::uint32_t kSectionKind = 4;

// A view's direction scaled by a power of two (which keeps its direction exactly) so that its
// largest component is near 1: the kernel squares the components.
occt::Vec3 vec(const model::Vec3& v) {
    const double most = std::max({std::abs(v[0]), std::abs(v[1]), std::abs(v[2])});
    // ilogb gives the binary exponent: a largest component of 1000 has exponent 9, so every
    // component is multiplied by 2^-9 and 1000 becomes about 1.95; a zero vector or a non-finite
    // largest component gets scale 0.
    const int scale = most > 0 && std::isfinite(most) ? -std::ilogb(most) : 0;
    return {std::ldexp(v[0], scale), std::ldexp(v[1], scale), std::ldexp(v[2], scale)};
}
occt::Vec3 negated(const model::Vec3& v) {
    const occt::Vec3 d = vec(v);
    return {-d.x, -d.y, -d.z};
}

// A view answer with no lines and the given error.
ViewOut failed(std::string error) { return {{}, std::move(error)}; }

bool finite(const model::Vec3& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// What makes the view impossible to project, in words naming the view (numbered from 1) and the
// value; none for a view the kernel can project.
std::optional<std::string> view_fault(const ViewReq& view, std::size_t number) {
    // Views are named from 1: the request at index 0 is "view 1".
    const std::string which = "view " + std::to_string(number) + ": ";
    if (!finite(view.dir)) return which + "its direction is not a finite number";
    if (!finite(view.x)) return which + "its x direction is not a finite number";
    // The checks run on the scaled vectors, so the products in the cross product stay near 1 even
    // for inputs such as 1e300.
    const occt::Vec3 d = vec(view.dir), x = vec(view.x);
    if (d.x == 0 && d.y == 0 && d.z == 0) return which + "its direction has zero length";
    if (x.x == 0 && x.y == 0 && x.z == 0) return which + "its x direction has zero length";
    const double dl = std::hypot(d.x, d.y, d.z), xl = std::hypot(x.x, x.y, x.z);
    const double cx = d.y * x.z - d.z * x.y, cy = d.z * x.x - d.x * x.z, cz = d.x * x.y - d.y * x.x;
    // The cross product's length is |d||x| times the sine of their angle, so a sine of at most
    // 1e-9 refuses parallel and opposite directions alike: dir (0,0,1) with x (0,0,-2) is refused.
    if (std::hypot(cx, cy, cz) <= 1e-9 * dl * xl) return which + "its x direction lies along its direction";
    if (view.section && !finite(view.section->origin)) return which + "its section origin is not a finite number";
    return std::nullopt;
}

ViewOut project_section(const occt::Shape& shape, const ViewReq& view, double deflection) {
    const model::Vec3& o = view.section->origin;
    // The origin is a point, so it is passed unscaled; only the directions go through vec.
    const occt::Vec3 origin{o[0], o[1], o[2]}, dir = vec(view.dir), x = vec(view.x);
    // The part behind the plane, seen from the viewer's side.
    const occt::Result kept = shape.halfspace(origin, negated(view.dir));
    if (!kept) return failed(kept.error());
    auto lines = kept->hlr(dir, x, deflection);
    if (!lines) return failed(lines.error());
    ViewOut out{std::move(*lines), std::nullopt};
    // The cut face's outline is a bonus: when it cannot be made the view keeps what it has.
    const occt::Result face = shape.section_face(origin, dir);
    if (!face) return out;
    auto boundary = face->hlr(dir, x, deflection);
    if (!boundary) return out;
    for (occt::ViewPolyline& line : *boundary) {
        if (line.kind == kHiddenKind) continue;
        line.kind = kSectionKind;
        out.lines.push_back(std::move(line));
    }
    return out;
}

// Counts views that passed view_fault and reached the kernel, successful or not; a relaxed counter
// read by view_projections.
std::atomic<std::uint64_t> projections{0};

ViewOut project_view(const occt::Shape& shape, const ViewReq& view, std::size_t index, double deflection) {
    if (auto fault = view_fault(view, index + 1)) return failed(std::move(*fault));
    projections.fetch_add(1, std::memory_order_relaxed);
    if (view.section) return project_section(shape, view, deflection);
    auto lines = shape.hlr(vec(view.dir), vec(view.x), deflection);
    if (!lines) return failed(lines.error());
    return {std::move(*lines), std::nullopt};
}

}  // namespace

void read_value(model::json::Reader& r, SectionReq& out) { model::fields::read_record(r, out, section_table); }
void read_value(model::json::Reader& r, ViewReq& out) { model::fields::read_record(r, out, view_table); }

// expect_end refuses text after the array; any read error comes back as its text.
std::expected<std::vector<ViewReq>, std::string> read_views(std::string_view json) {
    try {
        model::json::Reader r(json);
        std::vector<ViewReq> views;
        model::read_value(r, views);
        r.expect_end();
        return views;
    } catch (const model::json::ReadError& e) {
        return std::unexpected(e.text());
    }
}

// Writes [{"lines":[[kind,[[x,y],...]],...],"error":null or text},...], one object per view in
// order with float32 coordinates; out.size() > 1 tells that a view was already written after the
// opening bracket.
std::string write_views(std::span<const ViewOut> views) {
    using model::json::append_float32;
    std::string out = "[";
    for (const ViewOut& view : views) {
        if (out.size() > 1) out += ',';
        out += "{\"lines\":[";
        bool first_line = true;
        for (const occt::ViewPolyline& line : view.lines) {
            if (!first_line) out += ',';
            first_line = false;
            out += '[' + std::to_string(line.kind) + ",[";
            bool first_point = true;
            for (const auto& p : line.points) {
                if (!first_point) out += ',';
                first_point = false;
                out += '[';
                append_float32(out, p[0]);
                out += ',';
                append_float32(out, p[1]);
                out += ']';
            }
            out += "]]";
        }
        out += "],\"error\":";
        if (view.error) model::json::append_string(out, *view.error);
        else out += "null";
        out += '}';
    }
    out += ']';
    return out;
}

// Uses the same tolerance stl_deflection gives for a scene of that size.
double projection_deflection(double scene_size) { return stl_deflection(scene_size); }

std::uint64_t view_projections() { return projections.load(std::memory_order_relaxed); }

std::vector<ViewOut> project_shape(const occt::Shape& shape, std::span<const ViewReq> views, double deflection,
                                   unsigned workers, const std::function<bool()>* stop) {
    // Views skipped after a stop keep a default-constructed ViewOut.
    std::vector<ViewOut> out(views.size());
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    // workers 0 means one per core, and never more than the views: with no views this becomes 0
    // and the serial loop returns an empty result.
    workers = static_cast<unsigned>(std::min<std::size_t>(workers, views.size()));
    const auto stopped = [stop] { return stop && (*stop)(); };
    if (workers <= 1) {
        for (std::size_t i = 0; i < views.size() && !stopped(); ++i)
            out[i] = project_view(shape, views[i], i, deflection);
        return out;
    }
    // The hidden-line removal of one view reads the shared shape and builds everything it works on
    // for itself, so the views go to worker threads that take the next one in turn; each answer
    // lands in its view's place. A kernel exception in a worker reaches the caller from get().
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // fetch_add hands each index to exactly one thread; the stop is asked before taking the
        // next index, so a view already taken is finished.
        for (std::size_t i; !stopped() && (i = next.fetch_add(1)) < views.size();)
            out[i] = project_view(shape, views[i], i, deflection);
    };
    // the workers ask the job's stop as the calling thread does
    auto stoppable_work = [&] {
        std::optional<occt::StopScope> scope;
        if (stop) scope.emplace(*stop);
        work();
    };
    std::vector<std::future<void>> running;
    try {
        // The calling thread is the first worker, so only workers - 1 threads are started.
        for (unsigned w = 1; w < workers; ++w) running.push_back(std::async(std::launch::async, stoppable_work));
    } catch (const std::system_error&) {
        // at the thread limit: the workers started and this thread draw every view between them
    }
    std::exception_ptr broke;
    try {
        work();
    } catch (...) {
        broke = std::current_exception();
        // After a failure the index is set past the end so the other threads take no more views;
        // the first exception caught is the one rethrown.
        next = views.size();
    }
    // Every future is waited for before returning or rethrowing, since the workers write into out
    // and read shape and views by reference.
    for (auto& r : running) {
        try {
            r.get();
        } catch (...) {
            if (!broke) broke = std::current_exception();
            next = views.size();
        }
    }
    if (broke) std::rethrow_exception(broke);
    return out;
}

std::expected<std::vector<ViewOut>, std::string> project_views_sync(std::string_view doc, std::string_view views) {
    auto parsed = parse(doc);
    if (!parsed) return std::unexpected(parsed.error());
    auto requests = read_views(views);
    if (!requests) return std::unexpected(requests.error());
    rebuild::Model model = rebuild::rebuild_depth(*parsed, 0);
    if (model.shapes.empty()) return std::unexpected(std::string("the model has no bodies"));
    // The bodies are projected together, as one compound when there are several.
    occt::Result whole = model.shapes.size() == 1 ? occt::Result(model.shapes[0]) : occt::compound(model.shapes);
    if (!whole) return std::unexpected(whole.error());
    const double deflection = projection_deflection(rebuild::scene_size(model.shapes, model.measures));
    auto geometry = whole->fingerprint();
    // Without a fingerprint nothing is cached and every view is projected, faulty ones answered by
    // project_view itself.
    if (!geometry) return project_shape(*whole, *requests, deflection);

    std::vector<ViewOut> out(requests->size());
    std::vector<ViewReq> missing;
    std::vector<std::size_t> missing_at;
    // Faulty views are answered at once and never cached, cached views are reused, and the rest
    // are gathered with their places. Example: three views with only the second cached give
    // missing_at [0, 2].
    for (std::size_t i = 0; i < requests->size(); ++i) {
        if (auto fault = view_fault((*requests)[i], i + 1)) {
            out[i] = failed(std::move(*fault));
        } else if (auto cached = view_cache().find({*geometry, (*requests)[i], deflection})) {
            out[i] = std::move(*cached);
        } else {
            missing.push_back((*requests)[i]);
            missing_at.push_back(i);
        }
    }
    // No stop is passed here, so every missing view is projected.
    std::vector<ViewOut> projected = project_shape(*whole, missing, deflection);
    for (std::size_t k = 0; k < missing.size(); ++k) {
        // The answer is stored before it is moved into place; kernel errors are stored just like
        // drawn lines.
        view_cache().store({*geometry, missing[k], deflection}, projected[k]);
        out[missing_at[k]] = std::move(projected[k]);
    }
    return out;
}

}  // namespace lib
