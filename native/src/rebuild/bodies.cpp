// The body list with the origin of every body, and the measurements of shapes (see context.h).
#include <numeric>

#include "rebuild/context.h"

namespace rebuild {

// A new body gets an empty origin, so it traces back to no body that was present at begin_feature.
void Bodies::append(occt::Shape shape) {
    shapes_.push_back(std::move(shape));
    origins_.emplace_back();
}

void Bodies::insert(std::size_t i, occt::Shape shape) {
    shapes_.insert(shapes_.begin() + static_cast<std::ptrdiff_t>(i), std::move(shape));
    // Inserting into both vectors at the same index keeps each origin beside its shape.
    origins_.insert(origins_.begin() + static_cast<std::ptrdiff_t>(i), std::nullopt);
}

// The slot keeps its origin, so a changed body still traces back to the index it had when the
// feature began.
void Bodies::replace(std::size_t i, occt::Shape shape) { shapes_[i] = std::move(shape); }

void Bodies::erase(std::size_t i) {
    shapes_.erase(shapes_.begin() + static_cast<std::ptrdiff_t>(i));
    origins_.erase(origins_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Bodies::begin_feature() {
    origins_.resize(shapes_.size());
    // Each body's origin is its own index: three bodies get 0, 1, 2, and after erase(0) the
    // remaining two read 1, 2.
    for (std::size_t i = 0; i < origins_.size(); ++i) origins_[i] = i;
}

namespace {

// The cached measurement of the shape, made by `measure` on first use; a failure is kept as none.
template <class T, class Measure>
const T* once(std::map<int, std::optional<T>>& known, const occt::Shape& shape, Measure measure) {
    // The cache is keyed by shape id; a failed measure leaves the entry present but empty, so it
    // is never retried.
    auto [it, added] = known.try_emplace(shape.id());
    if (added) {
        if (auto value = measure(); value) it->second = std::move(*value);
    }
    return it->second ? &*it->second : nullptr;
}

}  // namespace

const occt::MassProps* Measures::mass(const occt::Shape& shape) {
    return once(mass_, shape, [&] { return shape.mass_props(); });
}

const occt::Box* Measures::box(const occt::Shape& shape) {
    return once(boxes_, shape, [&] { return shape.bbox(); });
}

void Measures::carry(const Measures& from, const occt::Shape& source, const occt::Shape& target) {
    // Cached failures are carried as well as values.
    if (auto it = from.mass_.find(source.id()); it != from.mass_.end()) mass_.insert_or_assign(target.id(), it->second);
    if (auto it = from.boxes_.find(source.id()); it != from.boxes_.end())
        boxes_.insert_or_assign(target.id(), it->second);
}

std::vector<occt::Shape> Bodies::take() {
    // The origins are cleared together with the shapes that are handed over.
    origins_.clear();
    return std::move(shapes_);
}

}  // namespace rebuild
