// A subdivision control cage and its topology: the cleaning of a stored cage, the sharp edges and
// the kind of every vertex (smooth, on a crease curve, or a corner), the effective valence of a
// quad's corner, and one Catmull-Clark step. The preview of the workbench builds the same patches
// from the same rules, so every weight and order here is fixed.
#pragma once

#include <array>
#include <cstddef>
#include <expected>
#include <map>
#include <set>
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
    // The faces on each edge, in face order; the map's order is the edge order of a refinement step.
    const std::map<EdgeKey, std::vector<std::size_t>>& edge_faces() const { return edge_faces_; }
    bool sharp(std::size_t a, std::size_t b) const { return sharp_.contains(edge_key(a, b)); }
    const std::vector<std::size_t>* faces_on(std::size_t a, std::size_t b) const;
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
    std::map<EdgeKey, std::vector<std::size_t>> edge_faces_;
    std::set<EdgeKey> sharp_;
    std::vector<VClass> kinds_;
};

// Whether some quad corner has an effective valence other than 4 (all faces quads).
Expected<bool> irregular(const Cage& cage);
// One Catmull-Clark step: old vertices moved, then edge points in edge order, then face points.
Expected<Cage> subdivide(const Cage& cage);

}  // namespace form
