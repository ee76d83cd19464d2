// Command arguments: read from the call's JSON object by key, as the command table's rows name
// them, and handed to the command by the same keys.
#pragma once

#include <array>
#include <expected>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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

// The read arguments by the keys of the command's table, absent ones empty. A key the table does
// not name, or a type other than its row's, is a fault of the command table: it throws
// std::logic_error, which the dispatcher answers as the command's breakdown.
struct Args {
    std::span<const ArgSpec> specs;  // the command's table
    std::vector<ArgValue> values;    // one per row of `specs`

    bool has(std::string_view key) const { return !std::holds_alternative<std::monostate>(value(key)); }
    std::string& text(std::string_view key) { return get<std::string>(key); }
    double number(std::string_view key) { return get<double>(key); }
    std::string& json(std::string_view key) { return get<JsonText>(key).text; }
    std::vector<std::string>& texts(std::string_view key) { return get<std::vector<std::string>>(key); }
    std::vector<Color>& colors(std::string_view key) { return get<std::vector<Color>>(key); }

    // An optional argument moved out, or none when it was absent or null.
    template <class T>
    std::optional<T> take(std::string_view key) {
        if (!has(key)) return std::nullopt;
        return std::move(get<T>(key));
    }

private:
    const ArgValue& value(std::string_view key) const;
    ArgValue& value(std::string_view key) { return const_cast<ArgValue&>(std::as_const(*this).value(key)); }
    template <class T>
    T& get(std::string_view key) {
        ArgValue& v = value(key);
        if (T* held = std::get_if<T>(&v)) return *held;
        throw std::logic_error("argument `" + std::string(key) + "` is absent or of another type");
    }
};

// Reads the arguments of `command` from the JSON object text `body`. A required argument that is
// missing, null or of the wrong type ends the reading with the argument error, which names the key
// and the command.
std::expected<Args, std::string> read_args(std::string_view command, std::span<const ArgSpec> specs,
                                           std::string_view body);

}  // namespace lib
