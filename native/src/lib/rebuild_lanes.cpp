// The rebuild lanes (see rebuild_lanes.h). Jobs enter on the main thread and leave on a worker.
#include "lib/rebuild_lanes.h"

#include <utility>

namespace lib {

void RebuildLanes::enter(const std::string& lane, std::shared_ptr<rebuild::Cancel> cancel) {
    std::shared_ptr<rebuild::Cancel> replaced;
    {
        std::lock_guard lock(mutex_);
        auto& slot = newest_[lane];
        replaced = std::exchange(slot, std::move(cancel));
    }
    if (replaced) replaced->cancel(replaced_text_);
}

void RebuildLanes::leave(const std::string& lane, const rebuild::Cancel* cancel) {
    std::lock_guard lock(mutex_);
    if (auto it = newest_.find(lane); it != newest_.end() && it->second.get() == cancel) newest_.erase(it);
}

std::size_t RebuildLanes::size() const {
    std::lock_guard lock(mutex_);
    return newest_.size();
}

RebuildLanes& rebuild_lanes() {
    static RebuildLanes lanes;
    return lanes;
}

}  // namespace lib
