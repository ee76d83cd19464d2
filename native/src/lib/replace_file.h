// Replacing a file without ever destroying it: the one routine behind every file the service
// writes (the file commands' saves and the model exports). A symbolic link is followed to the file
// it names (created where the link points when missing); a target that is not a regular file is
// refused before anything is written. The new bytes go to a temporary file first, and the target
// is touched only once they are whole:
//   - beside the target when its folder takes a new file: renamed over the target, keeping its
//     mode and, where the process may set them, its owner and group (a hard link is split);
//   - else, for a writable file in a folder the user may not write, elsewhere on the same file
//     system (an enclosing folder, the temporary folders, the home folder): the space for the new
//     bytes is reserved in the target first, then a copier process of its own writes them into
//     the target, so a writer killed meanwhile leaves the old content or the whole new one. Where
//     no folder on that file system takes the temporary file the write is refused.
// Temporary files are named ".plovex-write-XXXXXX-<check>": six random letters or digits and 16
// hex digits that tie the name to the very file (a hash of the letters and the file's inode
// number), so a user's file is never taken for one, not even a copy of one. They are locked while
// their writer lives; a write into a folder first removes the ones that a killed writer left
// there, once they are a minute old, pass their check and no live writer holds them.
#pragma once

#include <sys/stat.h>

#include <expected>
#include <string>
#include <string_view>

namespace lib {

// The beginning of every temporary file's name; six random letters or digits, a '-' and the
// 16 hex digits of its check follow.
inline constexpr std::string_view kTempPrefix = ".plovex-write-";
// Left-behind temporary files younger than this are kept: their writer may be starting.
inline constexpr int kStaleTempSeconds = 60;

// Makes a write past the process's file-size limit fail with EFBIG ("File too large") instead of
// ending the process with SIGXFSZ: every writer then answers it as its error and removes its
// temporary file. Called at start, before any thread; the copier inherits it.
void ignore_file_size_signal();

// Whether `name` is the name of a temporary file of this program for the file whose inode number
// is `inode`: the prefix, the six letters or digits and the check that the two give.
bool own_temp_name(std::string_view name, ino_t inode);

struct WriteFailure {
    std::string text;  // "<path>: <system message> (os error N)" or "<path>: <why it is refused>"
    int os_error = 0;  // the system's error number; 0 when refused by the program's own rule
};

class Replacement {
public:
    // Prepares the replacement of `path`: the checks above, old temporary files swept, the
    // temporary file made and locked.
    static std::expected<Replacement, WriteFailure> begin(const std::string& path);

    Replacement(Replacement&& other) noexcept;
    Replacement& operator=(Replacement&&) = delete;
    Replacement(const Replacement&) = delete;
    ~Replacement();

    // Where the new bytes go: through fd() or by name (a writer that opens the file itself).
    const std::string& temp_path() const { return temp_; }
    int fd() const { return fd_; }

    // Puts the temporary file's bytes in place of the target. On failure the target is unchanged.
    std::expected<void, WriteFailure> commit();

private:
    Replacement() = default;
    std::expected<void, WriteFailure> rename_over();
    std::expected<void, WriteFailure> copy_in();
    WriteFailure failure(int err) const;

    std::string path_;    // as the caller named it, for the messages
    std::string target_;  // the file replaced, links followed
    std::string temp_;
    int fd_ = -1;
    bool beside_ = true;  // the temporary file is in the target's folder
    bool existed_ = false;
    struct stat existing_ {};
};

}  // namespace lib
