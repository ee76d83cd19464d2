// Corner, edge and interior points of an all-quad cage and the 16 poles of each of its quads.
#include "form/patches.h"

#include <cmath>

namespace form {

namespace {

P3 add(const P3& a, const P3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
P3 sub(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
P3 mul(const P3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
double dot(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
P3 cross(const P3& a, const P3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

std::size_t position(const std::vector<std::size_t>& face, std::size_t v) {
    for (std::size_t i = 0; i < face.size(); ++i)
        if (face[i] == v) return i;
    return face.size();
}

// Computes every corner point and both edge points of each edge once, then flattens edge points at
// irregular smooth vertices. patch_poles only reads them.
class Points {
public:
    explicit Points(const Topo& topo) : topo_(topo), cage_(topo.cage()) {
        const std::size_t n = cage_.verts.size();
        corners_.resize(n);
        // The order is corners, then edge points, then projection, because project reads both
        // corners_ and edges_.
        for (std::size_t v = 0; v < n; ++v) corners_[v] = corner(v);
        edges_.resize(2 * topo_.edge_faces().size());
        for (const auto& entry : topo_.edge_faces()) {
            const auto [a, b] = entry.key;
            edges_[slot(a, b)] = edge(a, b);
            edges_[slot(b, a)] = edge(b, a);
        }
        for (std::size_t v = 0; v < n; ++v) project(v);
    }

    const P3& corner_at(std::size_t v) const { return corners_[v]; }
    const P3& edge_at(std::size_t v, std::size_t w) const { return edges_[slot(v, w)]; }

    // The interior point of quad f at its corner position i.
    P3 interior(std::size_t f, std::size_t i) const {
        const auto& q = cage_.faces[f];
        const auto& P = cage_.verts;
        const std::size_t v = q[i % 4], e2 = q[(i + 1) % 4], d = q[(i + 2) % 4], e1 = q[(i + 3) % 4];
        const double valence = topo_.valence(f, v);
        // Weights valence·v + 2·(e1 + e2) + d over valence + 5, with e1 and e2 the corner's edge
        // neighbours and d the opposite corner. At valence 4 this is (4v + 2e1 + 2e2 + d) / 9.
        return mul(add(add(mul(P[v], valence), mul(add(P[e1], P[e2]), 2)), P[d]), 1.0 / (valence + 5));
    }

private:
    // The edge point of edge (v, w) next to v: two per edge, the smaller end's first.
    std::size_t slot(std::size_t v, std::size_t w) const { return 2 * topo_.edge_id(v, w) + (v < w ? 0 : 1); }

    P3 interior_at(std::size_t f, std::size_t v) const {
        const std::size_t i = position(cage_.faces[f], v);
        return interior(f, i == cage_.faces[f].size() ? 0 : i);
    }

    P3 corner(std::size_t v) const {
        const auto& P = cage_.verts;
        const auto& around = topo_.vert_faces()[v];
        const VClass& k = topo_.kind(v);
        // Isolated and corner vertices keep their position. A curve vertex takes (P[a] + 4·P[v] +
        // P[b]) / 6, and a smooth vertex averages its interior points over each face occurrence.
        if (around.empty() || k.kind == VKind::corner) return P[v];
        if (k.kind == VKind::curve) return mul(add(add(P[k.a], mul(P[v], 4)), P[k.b]), 1.0 / 6);
        P3 sum{};
        for (std::size_t f : around) sum = add(sum, interior_at(f, v));
        return mul(sum, 1.0 / static_cast<double>(around.size()));
    }

    P3 edge(std::size_t v, std::size_t w) const {
        const auto& P = cage_.verts;
        // Along a sharp edge from a curve or corner vertex, the point sits a third of the way
        // along. Otherwise it averages v's interior points in the faces on the edge.
        if (topo_.sharp(v, w) && topo_.kind(v).kind != VKind::smooth) return mul(add(mul(P[v], 2), P[w]), 1.0 / 3);
        const auto on_edge = topo_.faces_on(v, w);
        P3 sum{};
        for (std::size_t f : on_edge) sum = add(sum, interior_at(f, v));
        return mul(sum, 1.0 / static_cast<double>(on_edge.size()));
    }

    // An irregular smooth vertex away from sharp edges: its edge points into its tangent plane.
    void project(std::size_t v) {
        const auto& around = topo_.vert_faces()[v];
        // Only smooth vertices with faces, no sharp edge and other than four face occurrences are
        // projected.
        if (topo_.kind(v).kind != VKind::smooth || around.empty() || around.size() == 4) return;
        const auto ring = topo_.neighbours(v);
        for (std::size_t w : ring)
            if (topo_.sharp(v, w)) return;
        const P3& c = corners_[v];
        // The normal sums, over each face at v, the cross product of the vectors from the corner
        // point to the edge points toward the next and previous vertex. A length below 1e-12
        // leaves the points as they are.
        P3 normal{};
        for (std::size_t f : around) {
            const auto& face = cage_.faces[f];
            const std::size_t m = face.size(), i = position(face, v);
            const P3 to_next = sub(edge_at(v, face[(i + 1) % m]), c);
            const P3 to_prev = sub(edge_at(v, face[(i + m - 1) % m]), c);
            normal = add(normal, cross(to_next, to_prev));
        }
        const double length = std::sqrt(dot(normal, normal));
        if (length < 1e-12) return;
        normal = mul(normal, 1 / length);
        for (std::size_t w : ring) {
            P3& q = edges_[slot(v, w)];
            // Removes the offset along the unit normal, leaving each edge point in the plane
            // through the corner point.
            q = sub(q, mul(normal, dot(sub(q, c), normal)));
        }
    }

    const Topo& topo_;
    const Cage& cage_;
    std::vector<P3> corners_;
    std::vector<P3> edges_;
};

bool all_quads(const Cage& cage) {
    for (const auto& face : cage.faces)
        if (face.size() != 4) return false;
    return true;
}

}  // namespace

// A cage with a non-quad face, or any quad corner of effective valence other than 4, gets two
// Catmull-Clark steps; other cages are used as given. The number returned is the count of steps
// taken.
Expected<Refined> refine(Cage cage) {
    bool twice = !all_quads(cage);
    if (!twice) {
        auto odd = irregular(cage);
        // A non-manifold cage fails here.
        if (!odd) return std::unexpected(std::move(odd.error()));
        twice = *odd;
    }
    if (!twice) {
        if (cage.faces.size() > kMostPatches) return std::unexpected(std::string(kTooManyPatches));
        return Refined{std::move(cage), 0};
    }
    // Two steps make 4k quads of a face of k corners.
    std::size_t patches = 0;
    // The limit is checked before any subdividing: a triangle counts 12 patches, a pentagon 20.
    for (const auto& face : cage.faces) patches += 4 * face.size();
    if (patches > kMostPatches) return std::unexpected(std::string(kTooManyPatches));
    for (int step = 0; step < 2; ++step) {
        auto next = subdivide(cage);
        if (!next) return std::unexpected(std::move(next.error()));
        cage = std::move(*next);
    }
    return Refined{std::move(cage), 2};
}

// Needs an all-quad cage. Pole (i, j) is p[4i + j], with i running from corner 0 toward 1 and j
// from corner 0 toward 3. Corners sit at the ends, the edge point next to each corner along both
// of its edges, and interior points in the middle 2×2.
std::vector<Poles> patch_poles(const Topo& topo) {
    const Points points(topo);
    const Cage& cage = topo.cage();
    std::vector<Poles> out;
    out.reserve(cage.faces.size());
    for (std::size_t f = 0; f < cage.faces.size(); ++f) {
        const auto& q = cage.faces[f];
        Poles p;
        const auto at = [&](int i, int j) -> P3& { return p[static_cast<std::size_t>(4 * i + j)]; };
        at(0, 0) = points.corner_at(q[0]);
        at(3, 0) = points.corner_at(q[1]);
        at(3, 3) = points.corner_at(q[2]);
        at(0, 3) = points.corner_at(q[3]);
        at(1, 0) = points.edge_at(q[0], q[1]);
        at(2, 0) = points.edge_at(q[1], q[0]);
        at(3, 1) = points.edge_at(q[1], q[2]);
        at(3, 2) = points.edge_at(q[2], q[1]);
        at(2, 3) = points.edge_at(q[2], q[3]);
        at(1, 3) = points.edge_at(q[3], q[2]);
        at(0, 2) = points.edge_at(q[3], q[0]);
        at(0, 1) = points.edge_at(q[0], q[3]);
        at(1, 1) = points.interior(f, 0);
        at(2, 1) = points.interior(f, 1);
        at(2, 2) = points.interior(f, 2);
        at(1, 2) = points.interior(f, 3);
        out.push_back(p);
    }
    return out;
}

}  // namespace form
