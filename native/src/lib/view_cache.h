// The process-wide cache of projected drawing views. Re-entering a drawing asks for the same views
// of the same part again, and each view of a curved part can take a long time to project. An entry
// is keyed on the fingerprint of the geometry it was projected from (all the part's bodies), the
// view's direction, x axis and section origin, and the chord deflection, all compared bit for bit:
// a part whose geometry changed in any way, or a view that turned, projects again. The cache keeps
// a bounded number of views and of polyline points; the least recently used go first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>

#include "bridge/shape.h"
#include "lib/project_views.h"

namespace lib {

struct ViewKey {
    occt::Fingerprint geometry{};
    ViewReq view;
    double deflection = 0;
};

class ViewCache {
public:
    // At most `entries` views and `points` polyline points in all are kept.
    ViewCache(std::size_t entries, std::size_t points) : most_entries_(entries), most_points_(points) {}

    std::optional<ViewOut> find(const ViewKey& key);
    void store(const ViewKey& key, const ViewOut& view);

    // Views answered from the cache since the process started; for tests and benchmarks.
    std::uint64_t hits() const;
    std::size_t size() const;
    void clear();

private:
    struct Entry {
        ViewKey key;
        ViewOut view;
        std::size_t points = 0;
    };
    void evict();

    mutable std::mutex mutex_;
    std::list<Entry> entries_;  // most recently used first
    std::size_t most_entries_;
    std::size_t most_points_;
    std::uint64_t hits_ = 0;
};

// The cache every project_views job shares: 256 views, 32 million points (about 256 MB).
ViewCache& view_cache();

}  // namespace lib
