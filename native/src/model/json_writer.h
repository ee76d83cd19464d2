// Pieces of compact JSON output: string literals that are always valid UTF-8, and numbers in the
// shortest form that reads back to the same value.
#pragma once

#include <string>
#include <string_view>

namespace model::json {

// A JSON string literal. Bytes that are not valid UTF-8 become U+FFFD.
std::string write_string(std::string_view text);
void append_string(std::string& out, std::string_view text);

// The shortest decimal form that reads back to the same double ("35" for 35.0); "null" when the
// number is not finite.
std::string write_number(double value);
void append_number(std::string& out, double value);

// The same for a single-precision value: the shortest form that reads back to the same float.
void append_float32(std::string& out, float value);

}  // namespace model::json
