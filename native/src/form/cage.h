// A subdivision control cage and its topology: the cleaning of a stored cage, the sharp edges and
// the kind of every vertex (smooth, on a crease curve, or a corner), the effective valence of a
// quad's corner, and one Catmull-Clark step. The preview of the workbench builds the same patches
// from the same rules, so every weight and order here is fixed.
#pragma once

#include <array>
#include <cstddef>
#include <expected>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace form {

using P3 = std::array<double, 3>;
// An unordered edge, always held as (smaller index, larger index).
using EdgeKey = std::pair<std::size_t, std::size_t>;

inline EdgeKey edge_key(std::size_t a, std::size_t b) { return a < b ? EdgeKey{a, b} : EdgeKey{b, a}; }

template <class T>
using Expected = std::expected<T, std::string>;

inline constexpr std::string_view kMissingVertex = "form face uses a missing vertex";
inline constexpr std::string_view kNoFaces = "form has no faces";
inline constexpr std::string_view kNonManifold = "form has an edge shared by more than two faces";

struct Cage {
    std::vector<P3> verts;
    std::vector<std::vector<std::size_t>> faces;
    std::set<EdgeKey> creases;  // may name pairs that are no edge: those change nothing
};

// The stored cage cleaned: repeated neighbours and a closing repeat of the first index dropped,
// faces of fewer than three indices dropped, the creases normalised and deduplicated.
Expected<Cage> clean(const std::vector<P3>& verts, const std::vector<std::vector<std::size_t>>& faces,
                     const std::vector<std::array<std::size_t, 2>>& creases);

enum class VKind { smooth, curve, corner };

// A cage edge and the faces on it, in face order (a face twice when it runs along the edge twice).
struct EdgeFaces {
    EdgeKey key;
    std::array<std::size_t, 2> slots{};
    std::size_t count = 0;
    std::span<const std::size_t> faces() const { return {slots.data(), count}; }
};

struct VClass {
    VKind kind = VKind::smooth;
    std::size_t a = 0, b = 0;  // a curve's neighbours across its two sharp edges
};

class Topo {
public:
    // Fails when an edge has three or more faces.
    static Expected<Topo> build(const Cage& cage);

    const Cage& cage() const { return *cage_; }
    // The faces at each vertex, a face once per occurrence of the vertex in it.
    const std::vector<std::vector<std::size_t>>& vert_faces() const { return vert_faces_; }
    // Every edge in the order of its key: the edge order of a refinement step.
    const std::vector<EdgeFaces>& edge_faces() const { return edges_; }
    static constexpr std::size_t kNoEdge = static_cast<std::size_t>(-1);
    // The edge's place in edge_faces(), kNoEdge when a and b share no edge.
    std::size_t edge_id(std::size_t a, std::size_t b) const;
    bool sharp(std::size_t a, std::size_t b) const {
        const std::size_t e = edge_id(a, b);
        return e != kNoEdge && sharp_[e];
    }
    // The faces on the edge, none when there is no such edge.
    std::span<const std::size_t> faces_on(std::size_t a, std::size_t b) const {
        const std::size_t e = edge_id(a, b);
        return e == kNoEdge ? std::span<const std::size_t>{} : edges_[e].faces();
    }
    const VClass& kind(std::size_t v) const { return kinds_[v]; }

    std::vector<std::size_t> neighbours(std::size_t v) const;
    VClass classify(std::size_t v) const;
    // The number of faces in the smooth fan around v that holds face f.
    int sector(std::size_t f, std::size_t v) const;
    // The effective valence of corner v of quad f.
    int valence(std::size_t f, std::size_t v) const;

private:
    const Cage* cage_ = nullptr;
    std::vector<std::vector<std::size_t>> vert_faces_;
    std::vector<EdgeFaces> edges_;
    std::vector<bool> sharp_;
    // Each vertex's edges, (other end, edge id), vertex v's from adj_start_[v] to adj_start_[v + 1].
    std::vector<std::size_t> adj_start_;
    std::vector<std::pair<std::size_t, std::size_t>> adj_;
    std::vector<VClass> kinds_;
};

// Whether some quad corner has an effective valence other than 4 (all faces quads).
Expected<bool> irregular(const Cage& cage);
// One Catmull-Clark step: old vertices moved, then edge points in edge order, then face points.
Expected<Cage> subdivide(const Cage& cage);

}  // namespace form
