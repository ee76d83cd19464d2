// Strict decoding of standard base64: the A-Z a-z 0-9 + / alphabet, "=" padding to a multiple of
// four, no blanks or line breaks, and zero bits in the unused part of the last character.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace lib {

std::expected<std::string, std::string> decode_base64(std::string_view text);

}  // namespace lib
