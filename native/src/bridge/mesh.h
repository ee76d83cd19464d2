// Display meshes on the bridge: a shape meshed into the kernel's mesh blob (its layout is the
// kernel's, documented with px_tessellate), held in the buffer the kernel allocated until the
// MeshBlob goes.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "bridge/shape.h"

namespace occt {

class MeshBlob {
public:
    std::span<const unsigned char> bytes() const { return {data_.get(), size_}; }

private:
    friend Expected<MeshBlob> tessellate(const Shape& shape, double lin, double ang);
    struct Release {
        void operator()(unsigned char* p) const noexcept;
    };
    MeshBlob(unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    std::unique_ptr<unsigned char, Release> data_;
    std::size_t size_ = 0;
};

// The shape meshed with an absolute linear deflection `lin` (mm) and an angular deflection `ang`
// (radians).
Expected<MeshBlob> tessellate(const Shape& shape, double lin, double ang);

}  // namespace occt
