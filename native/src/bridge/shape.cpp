// The owning handle: its copy registers a second id, its destruction frees its id.
#include "bridge/shape.h"

#include <utility>

#include "bridge/error.h"
#include "plovex_occt.h"

namespace occt {

// The kernel registers a new id for the same shape, so each handle frees only its own.
Shape::Shape(const Shape& other) : id_(px_copy(other.id_)) {}

Shape& Shape::operator=(const Shape& other) {
    if (this != &other) {
        // The new id is taken before the old one is freed.
        const int copy = px_copy(other.id_);
        release();
        id_ = copy;
    }
    return *this;
}

// The moved-from handle keeps 0, which release() skips.
Shape::Shape(Shape&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

Shape& Shape::operator=(Shape&& other) noexcept {
    if (this != &other) {
        release();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Shape::~Shape() { release(); }

// Id 0 marks an empty handle, never freed.
void Shape::release() noexcept {
    if (id_ != 0) px_free(id_);
    id_ = 0;
}

// Id 0 is the kernel's failure; any other id is adopted and freed by the handle.
Result wrap(int id) {
    if (id == 0) return std::unexpected(last_error());
    return Shape::adopt(id);
}

}  // namespace occt
