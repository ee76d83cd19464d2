// The checks that the file commands and the replacement of files make before they touch a file,
// and the texts of their errors: "<path>: <system message> (os error N)" for what the system
// answers, "<path>: <what is refused>" for what the program refuses itself.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace lib {

// "<path>: <strerror(err)> (os error <err>)", a NUL byte in the path shown as "\0".
std::string file_error(const std::string& path, int err);

// "<path>: <why>", a NUL byte in the path shown as "\0".
std::string refusal(const std::string& path, std::string_view why);

// The refusal of a path with a NUL byte (the system would cut it there and name another file).
std::optional<std::string> unusable_path(const std::string& path);

// The refusal of a path that is not absolute ("<path>: not an absolute path", as the folder listing
// answers): the saves name their file in full, never against the service's working folder.
std::optional<std::string> relative_path(const std::string& path);

// What a file that is neither regular nor a folder is, for its refusal ("not a regular file but a
// named pipe"); nothing for a regular file or a folder (a folder answers the system's EISDIR).
const char* not_regular(mode_t mode);

}  // namespace lib
