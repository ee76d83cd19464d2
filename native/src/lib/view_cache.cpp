// The cache of projected drawing views (see view_cache.h).
#include "lib/view_cache.h"

#include <cstring>

namespace lib {

namespace {

// Bit patterns are compared, not values: 0.0 and -0.0 are different keys, and a NaN matches the
// same NaN.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool same_vec(const model::Vec3& a, const model::Vec3& b) {
    return same_bits(a[0], b[0]) && same_bits(a[1], b[1]) && same_bits(a[2], b[2]);
}

bool same_key(const ViewKey& a, const ViewKey& b) {
    if (a.geometry != b.geometry || !same_bits(a.deflection, b.deflection)) return false;
    if (!same_vec(a.view.dir, b.view.dir) || !same_vec(a.view.x, b.view.x)) return false;
    // A key with a section never matches one without; two keys without a section match whatever
    // else their section fields hold.
    if (a.view.section.has_value() != b.view.section.has_value()) return false;
    return !a.view.section || same_vec(a.view.section->origin, b.view.section->origin);
}

// The entry's weight against the point limit: the points of all its polylines.
std::size_t points_of(const ViewOut& view) {
    std::size_t points = 0;
    for (const occt::ViewPolyline& line : view.lines) points += line.points.size();
    return points;
}

}  // namespace

// A linear search; a hit moves the entry to the front without copying it and returns a copy of its
// view.
std::optional<ViewOut> ViewCache::find(const ViewKey& key) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!same_key(it->key, key)) continue;
        entries_.splice(entries_.begin(), entries_, it);
        ++hits_;
        return entries_.front().view;
    }
    return std::nullopt;
}

// An entry of an equal key is replaced, not doubled; the new one goes to the front as the most
// recently used.
void ViewCache::store(const ViewKey& key, const ViewOut& view) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (same_key(it->key, key)) {
            entries_.erase(it);
            break;
        }
    entries_.push_front({key, view, points_of(view)});
    evict();
}

// Runs under store's lock; drops from the back, the least recently used, until both limits hold,
// so a single view of 40 million points is dropped as soon as it is stored.
void ViewCache::evict() {
    std::size_t points = 0;
    for (const Entry& e : entries_) points += e.points;
    while (!entries_.empty() && (entries_.size() > most_entries_ || points > most_points_)) {
        points -= entries_.back().points;
        entries_.pop_back();
    }
}

std::uint64_t ViewCache::hits() const {
    std::lock_guard lock(mutex_);
    return hits_;
}

std::size_t ViewCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void ViewCache::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

ViewCache& view_cache() {
    // 32 << 20 is 33 554 432 points.
    static ViewCache cache(256, std::size_t(32) << 20);
    return cache;
}

}  // namespace lib
