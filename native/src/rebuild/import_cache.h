// The process-wide cache of imported STEP files that import features and derived STEP parts read
// through: every edit replays the whole part, and without it each replay would read and heal the
// file again. An entry is keyed on the path and on what stands there (device and inode, size,
// modification time to the nanosecond), so a file that was replaced, touched or rewritten is read
// again. The cache holds a bounded number of entries and of source bytes; the least recently used
// go first. Its lock is never held across a read (which may take up to the reader's wall-clock
// limit): a miss leaves a note of the read in progress, and a replay that asks for the same file
// meanwhile waits for that read instead of starting its own, while other files go on. A failing
// read stores nothing and leaves the cache as it was.
#pragma once

#include <cstdint>
#include <future>
#include <list>
#include <mutex>
#include <string>
#include <string_view>

#include "bridge/shape.h"
#include "rebuild/context.h"
#include "rebuild/file_stamp.h"

namespace rebuild {

class ImportCache {
public:
    // At most `entries` files and `bytes` bytes of source files are kept.
    ImportCache(std::size_t entries, std::uint64_t bytes) : most_entries_(entries), most_bytes_(bytes) {}

    // A new shape (a copy the caller owns) of the file's content, or the error text: "<path>:
    // <system message>" when the file cannot be looked at or is not a regular file, the reader's
    // text when it is not STEP.
    Expected<occt::Shape> get(const std::string& path);

    // How many times a file was read (misses that reached the reader); for tests and benchmarks.
    std::uint64_t reads() const;
    std::size_t size() const;

private:
    using Stamp = FileStamp;
    struct Entry {
        std::string path;
        Stamp stamp;
        occt::Shape shape;
    };
    // A read in progress and what it will answer to those who wait for it.
    struct Pending {
        std::string path;
        Stamp stamp;
        std::shared_future<Expected<occt::Shape>> answer;
    };
    Expected<occt::Shape> read(const std::string& path, const Stamp& before);
    void evict();

    mutable std::mutex mutex_;
    std::list<Entry> entries_;  // most recently used first
    std::list<Pending> pending_;
    std::size_t most_entries_;
    std::uint64_t most_bytes_;
    std::uint64_t reads_ = 0;
};

// The cache every replay shares: 32 files, 1 GiB of source files.
ImportCache& import_cache();

// A STEP file through the shared cache.
inline Expected<occt::Shape> cached_import(const std::string& path) { return import_cache().get(path); }

}  // namespace rebuild
