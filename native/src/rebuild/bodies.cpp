// The body list with the origin of every body, and the measurements of shapes (see context.h).
#include <numeric>

#include "rebuild/context.h"

#include "plovex_occt.h"

namespace rebuild {

void Bodies::append(occt::Shape shape) {
    shapes_.push_back(std::move(shape));
    origins_.emplace_back();
}

void Bodies::insert(std::size_t i, occt::Shape shape) {
    shapes_.insert(shapes_.begin() + static_cast<std::ptrdiff_t>(i), std::move(shape));
    origins_.insert(origins_.begin() + static_cast<std::ptrdiff_t>(i), std::nullopt);
}

void Bodies::replace(std::size_t i, occt::Shape shape) { shapes_[i] = std::move(shape); }

void Bodies::erase(std::size_t i) {
    shapes_.erase(shapes_.begin() + static_cast<std::ptrdiff_t>(i));
    origins_.erase(origins_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Bodies::begin_feature() {
    origins_.resize(shapes_.size());
    for (std::size_t i = 0; i < origins_.size(); ++i) origins_[i] = i;
}

const std::array<double, 5>* Measures::of(const occt::Shape& shape) {
    auto [it, added] = known_.try_emplace(shape.id());
    if (added) {
        std::array<double, 5> m;
        if (px_mass_props(shape.id(), m.data()) == 1) it->second = m;
    }
    return it->second ? &*it->second : nullptr;
}

std::vector<occt::Shape> Bodies::take() {
    origins_.clear();
    return std::move(shapes_);
}

}  // namespace rebuild
