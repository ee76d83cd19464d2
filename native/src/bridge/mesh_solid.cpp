// Bridge operation of mesh to solid: the two number lists checked for whole triples and handed to
// the kernel with their triple counts.
#include <climits>
#include <string>

#include "bridge/shape.h"
#include "plovex_occt.h"

namespace occt {

Result mesh_to_solid(std::span<const float> positions, std::span<const std::uint32_t> indices) {
    if (positions.size() % 3 != 0) return std::unexpected(std::string("mesh positions are not whole x, y, z triples"));
    if (indices.size() % 3 != 0) return std::unexpected(std::string("mesh indices are not whole triangles"));
    const std::size_t nv = positions.size() / 3, nt = indices.size() / 3;
    if (nv > INT_MAX || nt > INT_MAX) return std::unexpected(std::string("mesh is too large"));
    return wrap(px_mesh_to_solid(static_cast<int>(nv), positions.data(), static_cast<int>(nt), indices.data()));
}

}  // namespace occt
