// The bridge's two functions that make no shape: the calling thread's kernel error as an owned
// text, and file paths turned into C strings for the kernel's file functions.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace occt {

// The kernel's error text of the calling thread, invalid UTF-8 replaced by U+FFFD; "kernel error"
// when the kernel left none. Read it right after the failing call, on the same thread.
std::string last_error();

// The system's error number behind the calling thread's last kernel failure (a file the kernel
// could not write: ENOSPC, EIO), 0 when the failure was not the system's. Read it as last_error.
int last_os_error();

// The path as a NUL-terminated string (use c_str()); "invalid path" when it holds a NUL character.
std::expected<std::string, std::string> cpath(std::string_view path);

// Text with every ill-formed UTF-8 sequence replaced by U+FFFD (one per maximal ill-formed part).
std::string valid_utf8(std::string_view text);

}  // namespace occt
