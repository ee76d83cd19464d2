// The file commands: whole files written and read as text, bytes or base64. Paths are used as
// given (the saves take absolute ones only) and no folder is created. Only regular files are read
// or replaced: a named pipe, a device, a socket or a folder is refused without being opened for
// writing, so no read or write can wait on one. Errors read "<path>: <system message> (os error
// N)" or "<path>: <what is refused>".
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "lib/file_checks.h"

namespace lib {

using FileResult = std::expected<void, std::string>;

// The largest file the commands read whole.
constexpr std::size_t kMostFileBytes = std::size_t(512) << 20;

// Writes `bytes` as the whole file through a replacement (lib/replace_file.h): links followed,
// anything but a regular file refused, the previous file whole whatever fails.
FileResult write_file_atomic(const std::string& path, std::string_view bytes);

FileResult save_text(const std::string& path, std::string_view text);
std::expected<std::string, std::string> load_text(const std::string& path);
std::expected<std::string, std::string> load_bytes(const std::string& path);
// Decodes strict base64 (the decoder's message on failure, the file untouched) and writes it.
FileResult save_base64(const std::string& path, std::string_view data);

}  // namespace lib
