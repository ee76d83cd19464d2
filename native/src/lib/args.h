// Command arguments: read from the call's JSON object by key, in the order of the command table.
#pragma once

#include <array>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lib {

enum class ArgType {
    Text,       // JSON string
    Number,     // JSON number, read as a double
    Json,       // a JSON array, kept as its text for the job to read (view requests)
    TextList,   // list of JSON strings
    ColorList,  // list whose entries are three numbers or null
};

struct ArgSpec {
    std::string_view key;
    ArgType type;
    bool optional = false;  // may be absent or null
};

using Color = std::optional<std::array<double, 3>>;
struct JsonText {
    std::string text;
};
using ArgValue =
    std::variant<std::monostate, std::string, double, JsonText, std::vector<std::string>, std::vector<Color>>;

// The read arguments, one entry per argument of the command's table, absent ones empty.
struct Args {
    std::vector<ArgValue> values;

    bool has(std::size_t i) const { return !std::holds_alternative<std::monostate>(values[i]); }
    std::string& text(std::size_t i) { return std::get<std::string>(values[i]); }
    double number(std::size_t i) const { return std::get<double>(values[i]); }
    std::string& json(std::size_t i) { return std::get<JsonText>(values[i]).text; }
    std::vector<std::string>& texts(std::size_t i) { return std::get<std::vector<std::string>>(values[i]); }
    std::vector<Color>& colors(std::size_t i) { return std::get<std::vector<Color>>(values[i]); }
};

// Reads the arguments of `command` from the JSON object text `body`. A required argument that is
// missing, null or of the wrong type ends the reading with the argument error, which names the key
// and the command.
std::expected<Args, std::string> read_args(std::string_view command, std::span<const ArgSpec> specs,
                                           std::string_view body);

}  // namespace lib
