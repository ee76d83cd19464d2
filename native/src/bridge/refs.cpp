// Bridge queries that find references on a shape again. The kernel answers "found nothing" and
// "failed" with the same value; a failure with an empty error text is the first, one with a text
// the second.
#include <algorithm>

#include "bridge/error.h"
#include "bridge/shape.h"
#include "plovex_occt.h"

namespace occt {

namespace {

// After a failing query: none when the kernel only found nothing, else its error text.
template <class T>
Expected<std::optional<T>> nothing_found_or_error() {
    // Tests the kernel's raw text, because last_error substitutes "kernel error" for an empty one.
    // Must run straight after the failing call.
    if (*px_last_error() == '\0') return std::optional<T>();
    return std::unexpected(last_error());
}

}  // namespace

Expected<std::optional<Vec3>> Shape::snap_ref(RefKind kind, const Vec3& point, const Vec3& direction,
                                              double radius) const {
    const double p[3] = {point.x, point.y, point.z};
    const double d[3] = {direction.x, direction.y, direction.z};
    double out[3];
    // Only face is told apart: any other kind is sent as 0. Success is a return of exactly 1.
    if (px_snap_ref(id_, kind == RefKind::face ? 1 : 0, p, d, out, radius) != 1) return nothing_found_or_error<Vec3>();
    return Vec3{out[0], out[1], out[2]};
}

Expected<std::optional<RefRecord>> Shape::ref_geom(RefKind kind, const Vec3& point) const {
    const double p[3] = {point.x, point.y, point.z};
    RefRecord record;
    // Unlike snap_ref, the kind goes as its underlying int.
    if (px_ref_geom(id_, static_cast<int>(kind), p, record.data()) != 1) return nothing_found_or_error<RefRecord>();
    return record;
}

Expected<std::optional<Vec3>> Shape::find_plane_face(const Vec3& point, const Vec3& normal) const {
    const double p[3] = {point.x, point.y, point.z};
    const double n[3] = {normal.x, normal.y, normal.z};
    double out[3];
    // Here the kernel answers 0 on success, not 1.
    if (px_find_plane_face(id_, p, n, out) != 0) return nothing_found_or_error<Vec3>();
    return Vec3{out[0], out[1], out[2]};
}

Expected<std::optional<Vec3>> Shape::find_pick(RefKind kind, const Vec3& point, const Vec3& direction,
                                               PickDirection sense, double radius) const {
    const double p[3] = {point.x, point.y, point.z};
    const double d[3] = {direction.x, direction.y, direction.z};
    double out[3];
    if (px_find_pick(id_, static_cast<int>(kind), p, d, static_cast<int>(sense), radius, out) != 1)
        return nothing_found_or_error<Vec3>();
    return Vec3{out[0], out[1], out[2]};
}

// Pairs run up to the shorter span; extra points or directions are ignored. The call can return
// fewer answers than pairs.
std::vector<Expected<std::optional<Vec3>>> Shape::find_picks(RefKind kind, std::span<const Vec3> points,
                                                             std::span<const Vec3> directions, PickDirection sense,
                                                             double radius) const {
    const std::size_t n = std::min(points.size(), directions.size());
    std::vector<double> p, d, out(3 * n);
    p.reserve(3 * n);
    d.reserve(3 * n);
    for (std::size_t i = 0; i < n; ++i) {
        p.insert(p.end(), {points[i].x, points[i].y, points[i].z});
        d.insert(d.end(), {directions[i].x, directions[i].y, directions[i].z});
    }
    // Starts at -1, so any entry the kernel leaves unmarked counts as a failure.
    std::vector<int> found(n, -1);
    const bool done = px_find_picks(id_, static_cast<int>(kind), static_cast<int>(n), p.data(), d.data(),
                                    static_cast<int>(sense), radius, out.data(), found.data()) == 1;
    // Read once, right after the single kernel call, and shared by every failed entry.
    const std::string error = done ? std::string() : last_error();
    std::vector<Expected<std::optional<Vec3>>> answers;
    answers.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Example: found {1, 0, -1, 1} gives a point, a none, then none or the error, and nothing
        // after.
        if (found[i] == 1) {
            answers.emplace_back(Vec3{out[3 * i], out[3 * i + 1], out[3 * i + 2]});
        } else if (found[i] == 0) {
            answers.emplace_back(std::optional<Vec3>());
        } else {
            // A failure without a text found nothing, as with find_pick.
            if (error.empty()) answers.emplace_back(std::optional<Vec3>());
            else answers.emplace_back(std::unexpected(error));
            // Stops at the first failure, so later pairs get no answer.
            break;
        }
    }
    return answers;
}

}  // namespace occt
