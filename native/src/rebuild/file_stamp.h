// What stands at a path: the file's device and inode, size and modification time to the
// nanosecond. Caches of what a file gave (the STEP import cache, the replay's checkpoints) keep
// the stamp they read it under and read again once it differs: a file replaced, touched or
// rewritten gets another stamp.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace rebuild {

struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t seconds = 0, nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file, or "<path>: <system message>" when the path cannot be looked at
// or is a folder, "<path>: not a regular file" for a pipe, a device or a socket.
std::expected<FileStamp, std::string> stamp_file(const std::string& path);

// A file a replay depended on and its stamp as the replay read it; none when it could not be
// read (a file that appears later is another file).
struct FileSeen {
    std::string path;
    std::optional<FileStamp> stamp;
    bool operator==(const FileSeen&) const = default;
};

FileSeen see_file(const std::string& path);

}  // namespace rebuild
