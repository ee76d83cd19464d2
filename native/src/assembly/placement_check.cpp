// Placements checked and made rigid: the orthonormality test, the polar factor by the
// Newton-Schulz iteration (from within 1e-6 of a rotation it reaches the last bits in two or three
// steps) and the refusal texts.
#include "assembly/placement_check.h"

#include <cmath>

#include "rebuild/checks.h"

namespace assembly {

namespace {

using M3 = std::array<std::array<double, 3>, 3>;

M3 rotation_of(const std::array<double, 12>& m) {
    return {{{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}}};
}

// RᵀR - I, the departure of the columns from orthonormal.
M3 gram_error(const M3& r) {
    M3 e{};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            e[a][b] = r[0][a] * r[0][b] + r[1][a] * r[1][b] + r[2][a] * r[2][b] - (a == b ? 1.0 : 0.0);
    return e;
}

double largest(const M3& e) {
    double most = 0;
    for (const auto& row : e)
        for (double v : row) most = std::max(most, std::abs(v));
    return most;
}

double determinant(const M3& r) {
    return r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) - r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
           r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
}

}  // namespace

PlacementFault placement_fault(const std::array<double, 12>& m) {
    for (double v : m)
        if (!std::isfinite(v)) return PlacementFault::not_rigid;
    const M3 r = rotation_of(m);
    if (largest(gram_error(r)) > kRigidSlack || determinant(r) <= 0) return PlacementFault::not_rigid;
    if (std::abs(m[3]) > rebuild::kMaxLength || std::abs(m[7]) > rebuild::kMaxLength ||
        std::abs(m[11]) > rebuild::kMaxLength)
        return PlacementFault::too_far;
    return PlacementFault::none;
}

std::optional<std::array<double, 12>> nearest_rigid(const std::array<double, 12>& m) {
    if (placement_fault(m) != PlacementFault::none) return std::nullopt;
    M3 r = rotation_of(m);
    // R ← R (3I - RᵀR) / 2 = R - R E / 2 with E = RᵀR - I; each step squares the error.
    for (int step = 0; step < 6; ++step) {
        const M3 e = gram_error(r);
        if (largest(e) == 0) break;
        M3 next = r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) next[i][j] -= 0.5 * (r[i][0] * e[0][j] + r[i][1] * e[1][j] + r[i][2] * e[2][j]);
        r = next;
    }
    std::array<double, 12> out = m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[static_cast<std::size_t>(4 * i + j)] = r[i][j];
    return out;
}

std::string placement_refusal(PlacementFault fault, std::string_view name, std::size_t index) {
    const std::string who = name.empty() ? "instance " + std::to_string(index + 1) : std::string(name);
    if (fault == PlacementFault::too_far)
        return "the placement of " + who + " is out of range (at most " +
               std::to_string(static_cast<long long>(rebuild::kMaxLength)) + " mm from the origin)";
    return "the placement of " + who + " is not a rigid motion";
}

}  // namespace assembly
