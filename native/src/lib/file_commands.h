// The file commands: whole files written and read as text, bytes or base64. Paths are used as
// given and no folder is created. Errors read "<path>: <system message> (os error N)".
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace lib {

using FileResult = std::expected<void, std::string>;

// Writes `bytes` as the whole file. The bytes go to a temporary file in the same folder that is
// then renamed over the target, so a failed write leaves the previous file whole.
FileResult write_file_atomic(const std::string& path, std::string_view bytes);

FileResult save_text(const std::string& path, std::string_view text);
std::expected<std::string, std::string> load_text(const std::string& path);
std::expected<std::string, std::string> load_bytes(const std::string& path);
// Decodes strict base64 (the decoder's message on failure, the file untouched) and writes it.
FileResult save_base64(const std::string& path, std::string_view data);

// "<path>: <strerror(err)> (os error <err>)"
std::string file_error(const std::string& path, int err);

}  // namespace lib
