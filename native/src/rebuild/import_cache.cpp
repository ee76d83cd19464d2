// The STEP import cache (see import_cache.h).
#include "rebuild/import_cache.h"

#include "bridge/exchange.h"

namespace rebuild {

Expected<occt::Shape> ImportCache::get(const std::string& path) {
    auto before = stamp_file(path);
    if (!before) return failure(std::move(before.error()));
    std::shared_future<Expected<occt::Shape>> running;
    {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->path != path) continue;
            if (it->stamp == *before) {
                entries_.splice(entries_.begin(), entries_, it);
                return occt::Shape(entries_.front().shape);
            }
            entries_.erase(it);  // the file changed: its old shape is of no more use
            break;
        }
        for (const Pending& p : pending_)
            if (p.path == path && p.stamp == *before) running = p.answer;
    }
    if (!running.valid()) return read(path, *before);
    const Expected<occt::Shape>& answer = running.get();
    if (!answer) return failure(answer.error());
    return occt::Shape(*answer);  // each caller owns its own shape
}

Expected<occt::Shape> ImportCache::read(const std::string& path, const Stamp& before) {
    std::promise<Expected<occt::Shape>> promise;
    std::list<Pending>::iterator mine;
    {
        std::lock_guard lock(mutex_);
        ++reads_;
        mine = pending_.insert(pending_.end(), Pending{path, before, promise.get_future().share()});
    }
    Expected<occt::Shape> shape;
    try {
        shape = occt::import_step(path);
    } catch (...) {  // out of memory in this process: the waiting replays hear of it as well
        std::lock_guard lock(mutex_);
        pending_.erase(mine);
        promise.set_exception(std::current_exception());
        throw;
    }
    // Kept only when the file read is the one looked at before: a file changed while it was being
    // read is answered but read again next time.
    const bool unchanged = shape && [&] {
        auto after = stamp_file(path);
        return after && *after == before;
    }();
    {
        std::lock_guard lock(mutex_);
        pending_.erase(mine);
        if (unchanged) {
            entries_.push_front(Entry{path, before, occt::Shape(*shape)});
            evict();
        }
    }
    if (shape) promise.set_value(occt::Shape(*shape));
    else promise.set_value(failure(shape.error()));
    return shape;
}

void ImportCache::evict() {
    std::uint64_t bytes = 0;
    for (const Entry& e : entries_) bytes += e.stamp.size;
    while (entries_.size() > 1 && (entries_.size() > most_entries_ || bytes > most_bytes_)) {
        bytes -= entries_.back().stamp.size;
        entries_.pop_back();
    }
    if (!entries_.empty() && (most_entries_ == 0 || bytes > most_bytes_)) entries_.pop_back();
}

std::uint64_t ImportCache::reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

std::size_t ImportCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

ImportCache& import_cache() {
    static ImportCache cache(32, std::uint64_t(1) << 30);
    return cache;
}

}  // namespace rebuild
