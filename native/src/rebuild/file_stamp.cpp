// File stamps over stat (see file_stamp.h).
#include "rebuild/file_stamp.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "rebuild/context.h"

namespace rebuild {

namespace {

// The path first, then the system's text for err, then its number.
std::string file_error(const std::string& path, int err) {
    return path + ": " + std::strerror(err) + " (os error " + std::to_string(err) + ")";
}

}  // namespace

Expected<FileStamp> stamp_file(const std::string& path) {
    // c_str() would end the path at the NUL, so stat would look at a shorter, different path.
    if (path.find('\0') != std::string::npos) return failure(path + ": the path contains a NUL byte");
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return failure(file_error(path, errno));
    // A folder gets EISDIR's text, in the same form as a stat failure.
    if (S_ISDIR(st.st_mode)) return failure(file_error(path, EISDIR));
    // A named pipe or a device would hold the worker that reads it.
    if (!S_ISREG(st.st_mode)) return failure(path + ": not a regular file");
    // Fields go in declaration order: device, inode, size, seconds, nanoseconds of st_mtim.
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                     static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

// Any failure becomes an empty stamp, and its text is dropped.
FileSeen see_file(const std::string& path) {
    auto stamp = stamp_file(path);
    return {path, stamp ? std::optional<FileStamp>(*stamp) : std::nullopt};
}

}  // namespace rebuild
