// Bridge operation of display meshes: the kernel's blob adopted into an owning MeshBlob.
#include "bridge/mesh.h"

#include "bridge/error.h"
#include "plovex_occt.h"

namespace occt {

void MeshBlob::Release::operator()(unsigned char* p) const noexcept { px_buffer_free(p); }

Expected<MeshBlob> tessellate(const Shape& shape, double lin, double ang) {
    unsigned char* blob = nullptr;
    std::size_t size = 0;
    if (px_tessellate(shape.id(), &blob, &size, lin, ang) != 1) return std::unexpected(last_error());
    return MeshBlob(blob, size);
}

}  // namespace occt
