// Cleaning, topology and one Catmull-Clark step of a form cage.
#include "form/cage.h"

#include <algorithm>

namespace form {

namespace {

// Index of v's first occurrence in face, or face.size() when v is absent.
P3 add(const P3& a, const P3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
P3 mul(const P3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }

std::size_t position(const std::vector<std::size_t>& face, std::size_t v) {
    return static_cast<std::size_t>(std::ranges::find(face, v) - face.begin());
}

}  // namespace

// An index past the vertex list fails the whole call, even when it sits in a face that would be
// dropped. Each face first loses consecutive repeats, then trailing copies of its first index: [0,
// 1, 1, 2, 0] becomes [0, 1, 2], while [0, 1, 0] shrinks to [0, 1] and is dropped. Crease ends are
// not checked against the vertex list.
Expected<Cage> clean(const std::vector<P3>& verts, const std::vector<std::vector<std::size_t>>& faces,
                     const std::vector<std::array<std::size_t, 2>>& creases) {
    Cage cage;
    cage.verts = verts;
    for (const auto& face : faces) {
        std::vector<std::size_t> kept;
        for (std::size_t v : face) {
            if (v >= verts.size()) return std::unexpected(std::string(kMissingVertex));
            if (kept.empty() || kept.back() != v) kept.push_back(v);
        }
        while (kept.size() >= 2 && kept.front() == kept.back()) kept.pop_back();
        if (kept.size() >= 3) cage.faces.push_back(std::move(kept));
    }
    if (cage.faces.empty()) return std::unexpected(std::string(kNoFaces));
    for (const auto& [a, b] : creases) cage.creases.insert(edge_key(a, b));
    return cage;
}

// The result points at `cage`, so the cage must outlive it and stay unchanged. Vertex kinds are
// computed last because classify reads sharp(), faces_on() and neighbours(), and those need the
// edges and the adjacency built first.
Expected<Topo> Topo::build(const Cage& cage) {
    Topo t;
    t.cage_ = &cage;
    const std::size_t n = cage.verts.size();
    t.vert_faces_.resize(n);
    // Every face side as (edge, face), sorted: runs of one edge with its faces in face order.
    std::vector<std::pair<EdgeKey, std::size_t>> sides;
    for (std::size_t f = 0; f < cage.faces.size(); ++f) {
        const auto& face = cage.faces[f];
        for (std::size_t i = 0; i < face.size(); ++i) {
            sides.emplace_back(edge_key(face[i], face[(i + 1) % face.size()]), f);
            // A vertex repeated in a face lists that face twice.
            t.vert_faces_[face[i]].push_back(f);
        }
    }
    // Sorting groups each edge's sides together and orders edges by key, so edge ids follow key
    // order and faces within a run are ascending.
    std::ranges::sort(sides);
    for (std::size_t i = 0; i < sides.size(); ++i) {
        if (i == 0 || sides[i].first != sides[i - 1].first) {
            t.edges_.push_back({sides[i].first});
        } else if (t.edges_.back().count == 2) {
            return std::unexpected(std::string(kNonManifold));
        }
        auto& edge = t.edges_.back();
        edge.slots[edge.count++] = sides[i].second;
    }
    t.sharp_.resize(t.edges_.size());
    t.adj_start_.assign(n + 1, 0);
    for (std::size_t e = 0; e < t.edges_.size(); ++e) {
        const auto& edge = t.edges_[e];
        t.sharp_[e] = edge.count == 1 || cage.creases.contains(edge.key);
        // This builds a compressed adjacency. Each edge counts one at both of its ends, stored one
        // place ahead, so the prefix sum below turns counts into start offsets. For edges (0,1)
        // and (1,2), the counts [0,1,2,1] become [0,1,3,4].
        ++t.adj_start_[edge.key.first + 1];
        ++t.adj_start_[edge.key.second + 1];
    }
    for (std::size_t v = 0; v < n; ++v) t.adj_start_[v + 1] += t.adj_start_[v];
    t.adj_.resize(t.adj_start_[n]);
    // Write cursors start at each vertex's offset, so a vertex's entries come out in edge-id
    // order.
    std::vector<std::size_t> fill(t.adj_start_.begin(), t.adj_start_.end() - 1);
    for (std::size_t e = 0; e < t.edges_.size(); ++e) {
        const auto [a, b] = t.edges_[e].key;
        t.adj_[fill[a]++] = {b, e};
        t.adj_[fill[b]++] = {a, e};
    }
    t.kinds_.reserve(n);
    for (std::size_t v = 0; v < n; ++v) t.kinds_.push_back(t.classify(v));
    return t;
}

std::size_t Topo::edge_id(std::size_t a, std::size_t b) const {
    // A vertex index past the vertex count has no range and gives kNoEdge. The search is linear in
    // a's degree.
    if (a + 1 >= adj_start_.size()) return kNoEdge;
    for (std::size_t i = adj_start_[a]; i < adj_start_[a + 1]; ++i)
        if (adj_[i].first == b) return adj_[i].second;
    return kNoEdge;
}

// Each face around v adds v's neighbours on both sides, without repeats, in first-seen order. The
// count is the ring size m used by subdivide.
std::vector<std::size_t> Topo::neighbours(std::size_t v) const {
    std::vector<std::size_t> out;
    const auto push = [&](std::size_t w) {
        if (std::ranges::find(out, w) == out.end()) out.push_back(w);
    };
    for (std::size_t f : vert_faces_[v]) {
        const auto& face = cage_->faces[f];
        const std::size_t n = face.size(), i = position(face, v);
        push(face[(i + n - 1) % n]);
        push(face[(i + 1) % n]);
    }
    return out;
}

// Three or more sharp edges make a corner. So does a border vertex with one face occurrence, such
// as a corner of a lone quad, whose two sharp border edges would otherwise make it a curve.
// Exactly two sharp edges make a curve with those two neighbours; fewer leave the vertex smooth.
VClass Topo::classify(std::size_t v) const {
    std::vector<std::size_t> sharp_to;
    bool boundary = false;
    for (std::size_t w : neighbours(v)) {
        if (sharp(v, w)) sharp_to.push_back(w);
        if (faces_on(v, w).size() == 1) boundary = true;
    }
    if (sharp_to.size() >= 3 || (boundary && vert_faces_[v].size() == 1)) return {VKind::corner};
    if (sharp_to.size() == 2) return {VKind::curve, sharp_to[0], sharp_to[1]};
    return {};
}

// Counts the faces reached from f by crossing smooth edges around v in both directions, f
// included. A walk stops at a sharp edge or at an edge with no other face. Reaching f again means
// a closed fan, answered with all faces at v. The count guard ends walks that never close, and a
// vertex not in f gives 1.
int Topo::sector(std::size_t f, std::size_t v) const {
    const auto& first = cage_->faces[f];
    if (std::ranges::find(first, v) == first.end()) return 1;
    const int total = static_cast<int>(vert_faces_[v].size());
    int count = 1;
    for (int towards_next = 1; towards_next >= 0; --towards_next) {
        std::size_t current = f;
        const std::size_t n = first.size(), i = position(first, v);
        std::size_t w = towards_next ? first[(i + 1) % n] : first[(i + n - 1) % n];
        while (true) {
            if (sharp(v, w)) break;
            const auto on_edge = faces_on(v, w);
            const auto other = std::ranges::find_if(on_edge, [&](std::size_t g) { return g != current; });
            if (other == on_edge.end()) break;
            const std::size_t g = *other;
            if (g == f) return total;
            ++count;
            const auto& face = cage_->faces[g];
            const std::size_t m = face.size(), j = position(face, v);
            if (j == m) break;
            const std::size_t prev = face[(j + m - 1) % m], next = face[(j + 1) % m];
            // Of v's two neighbours in g, one is across the edge just crossed; step to the other.
            w = prev == w ? next : prev;
            current = g;
            if (count > total) break;
        }
    }
    return count;
}

// Curves and corners count only their sector, doubled, plus 2 at a corner. A curve vertex with two
// faces on each side has sector 2 and valence 4; a corner on one face gets 2·1 + 2 = 4.
int Topo::valence(std::size_t f, std::size_t v) const {
    switch (kinds_[v].kind) {
        case VKind::smooth: return static_cast<int>(vert_faces_[v].size());
        case VKind::curve: return 2 * sector(f, v);
        case VKind::corner: return 2 * sector(f, v) + 2;
    }
    return 0;
}

Expected<bool> irregular(const Cage& cage) {
    auto topo = Topo::build(cage);
    if (!topo) return std::unexpected(std::move(topo.error()));
    for (std::size_t f = 0; f < cage.faces.size(); ++f) {
        for (std::size_t v : cage.faces[f]) {
            if (topo->valence(f, v) != 4) return true;
        }
    }
    return false;
}

Expected<Cage> subdivide(const Cage& cage) {
    auto built = Topo::build(cage);
    if (!built) return std::unexpected(std::move(built.error()));
    const Topo& topo = *built;
    const auto& P = cage.verts;
    const std::size_t n = P.size();

    std::vector<P3> face_points;
    face_points.reserve(cage.faces.size());
    for (const auto& face : cage.faces) {
        P3 sum{};
        for (std::size_t v : face) sum = add(sum, P[v]);
        face_points.push_back(mul(sum, 1.0 / static_cast<double>(face.size())));
    }

    Cage out;
    out.verts.reserve(n + topo.edge_faces().size() + cage.faces.size());
    for (std::size_t v = 0; v < n; ++v) {
        const VClass& k = topo.kind(v);
        const auto& around = topo.vert_faces()[v];
        // Isolated and corner vertices stay where they are. A curve vertex moves to (P[a] + 6·P[v]
        // + P[b]) / 8.
        if (around.empty() || k.kind == VKind::corner) {
            out.verts.push_back(P[v]);
        } else if (k.kind == VKind::curve) {
            out.verts.push_back(mul(add(add(P[k.a], mul(P[v], 6)), P[k.b]), 1.0 / 8));
        } else {
            // Uses ((m − 3)·P + Q + 2·R) / m, where m is the number of distinct neighbours, Q the
            // average face point around v (counted per occurrence) and R the average edge
            // midpoint. For m = 4 this gives (P + Q + 2·R) / 4.
            const auto ring = topo.neighbours(v);
            const double m = static_cast<double>(ring.size());
            P3 q{}, r{};
            for (std::size_t f : around) q = add(q, face_points[f]);
            q = mul(q, 1.0 / static_cast<double>(around.size()));
            for (std::size_t w : ring) r = add(r, mul(add(P[v], P[w]), 0.5));
            r = mul(r, 1.0 / m);
            out.verts.push_back(mul(add(add(mul(P[v], m - 3), q), mul(r, 2)), 1.0 / m));
        }
    }
    // Old vertices keep their indices. Edge point e goes to first_edge_point + e, and face point f
    // to first_face_point + f.
    const std::size_t first_edge_point = out.verts.size();
    for (const auto& edge : topo.edge_faces()) {
        const auto [a, b] = edge.key;
        const auto on_edge = edge.faces();
        // Sharp and single-face edges take the midpoint; other edges average both ends with their
        // two face points.
        if (topo.sharp(a, b) || on_edge.size() < 2) {
            out.verts.push_back(mul(add(P[a], P[b]), 0.5));
        } else {
            out.verts.push_back(mul(add(add(P[a], P[b]), add(face_points[on_edge[0]], face_points[on_edge[1]])), 0.25));
        }
    }
    const std::size_t first_face_point = out.verts.size();
    out.verts.insert(out.verts.end(), face_points.begin(), face_points.end());

    const auto edge_point = [&](std::size_t a, std::size_t b) { return first_edge_point + topo.edge_id(a, b); };
    out.faces.reserve(cage.faces.size() * 4);
    // A face of k corners makes k quads, each running corner, edge point toward the next corner,
    // face point, then edge point from the previous corner. This keeps the face's winding.
    for (std::size_t f = 0; f < cage.faces.size(); ++f) {
        const auto& c = cage.faces[f];
        const std::size_t k = c.size();
        for (std::size_t i = 0; i < k; ++i) {
            const std::size_t next = c[(i + 1) % k], prev = c[(i + k - 1) % k];
            out.faces.push_back({c[i], edge_point(c[i], next), first_face_point + f, edge_point(prev, c[i])});
        }
    }
    // A crease that is a real edge becomes two half creases through its edge point; other pairs
    // are dropped.
    for (const auto& key : cage.creases) {
        const std::size_t e = topo.edge_id(key.first, key.second);
        if (e == Topo::kNoEdge) continue;
        out.creases.insert(edge_key(key.first, first_edge_point + e));
        out.creases.insert(edge_key(first_edge_point + e, key.second));
    }
    return out;
}

}  // namespace form
