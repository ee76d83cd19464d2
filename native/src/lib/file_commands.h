// The file commands: whole files written and read as text, bytes or base64. Paths are used as
// given and no folder is created. Only regular files are read or replaced: a named pipe, a device,
// a socket or a folder is refused without being opened for writing, so no read or write can wait
// on one. Errors read "<path>: <system message> (os error N)" or "<path>: <what is refused>".
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace lib {

using FileResult = std::expected<void, std::string>;

// The largest file the commands read whole.
constexpr std::size_t kMostFileBytes = std::size_t(512) << 20;

// Writes `bytes` as the whole file. A symbolic link is followed to its target (which is created
// where the link points when it is missing). The bytes go to a temporary file in the target's
// folder that is then renamed over the target, keeping its mode and, where the process may set
// them, its owner and group, so a failed write leaves the previous file whole; the rename splits
// a hard link. Only when no file can be created in the folder is a writable target written in
// place, once the bytes are ready.
FileResult write_file_atomic(const std::string& path, std::string_view bytes);

FileResult save_text(const std::string& path, std::string_view text);
std::expected<std::string, std::string> load_text(const std::string& path);
std::expected<std::string, std::string> load_bytes(const std::string& path);
// Decodes strict base64 (the decoder's message on failure, the file untouched) and writes it.
FileResult save_base64(const std::string& path, std::string_view data);

// "<path>: <strerror(err)> (os error <err>)"
std::string file_error(const std::string& path, int err);

}  // namespace lib
