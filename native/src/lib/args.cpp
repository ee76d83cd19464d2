// Reading of command arguments with the service's one JSON reader.
#include "lib/args.h"

#include <map>

#include "model/json_reader.h"

namespace lib {

namespace {

using model::json::Reader;
using model::json::ValueKind;

// The reader must stand at the value. A value of the wrong JSON kind throws ReadError from the
// reader, and read_args turns that into the argument error naming the key.
ArgValue read_value(Reader& r, ArgType type) {
    switch (type) {
        case ArgType::Text: return r.read_string();
        case ArgType::Number: return r.read_number().as_double();
        case ArgType::Json: {
            // The kind is checked before the capture, so an object or a string fails with "a
            // sequence" instead of being kept as text.
            if (r.peek() != ValueKind::Array) r.fail_invalid_type("a sequence");
            return JsonText{std::string(r.capture_value())};
        }
        case ArgType::TextList: {
            std::vector<std::string> list;
            r.begin_array();
            while (r.next_element()) list.push_back(r.read_string());
            return list;
        }
        case ArgType::ColorList: {
            std::vector<Color> list;
            r.begin_array();
            while (r.next_element()) {
                // A null entry becomes an empty Color, one per null, so the entries keep their
                // positions.
                if (r.peek() == ValueKind::Null) {
                    r.read_null();
                    list.emplace_back();
                    continue;
                }
                std::array<double, 3> rgb{};
                std::size_t n = 0;
                r.begin_array("an array of length 3");
                // The whole inner array is read before its length is judged. Four numbers fill
                // only rgb[0..2], but n reaches 4 and the entry fails with "invalid length 4".
                while (r.next_element()) {
                    double v = r.read_number().as_double();
                    if (n < 3) rgb[n] = v;
                    ++n;
                }
                if (n != 3) r.fail("invalid length " + std::to_string(n) + ", expected an array of length 3");
                list.emplace_back(rgb);
            }
            return list;
        }
    }
    // Reached only for an ArgType value outside the enum, and gives the empty monostate.
    return {};
}

std::string arg_error(std::string_view command, std::string_view key, std::string_view why) {
    return "invalid argument `" + std::string(key) + "` for command `" + std::string(command) +
           "`: " + std::string(why);
}

}  // namespace

// This is a linear search that stops at the shorter of specs and values. A key that no row names
// throws logic_error, never an argument error.
const ArgValue& Args::value(std::string_view key) const {
    for (std::size_t i = 0; i < specs.size() && i < values.size(); ++i)
        if (specs[i].key == key) return values[i];
    throw std::logic_error("the command table has no argument `" + std::string(key) + "`");
}

std::expected<Args, std::string> read_args(std::string_view command, std::span<const ArgSpec> specs,
                                           std::string_view body) {
    // Collect the text of each value once; a key given twice keeps its last value.
    std::map<std::string, std::string_view, std::less<>> raw;
    // Each value is captured as text first and parsed later against its row. Keys that no row
    // names are collected here but never looked up, so they are ignored without error.
    try {
        Reader r(body);
        r.begin_object("a map of arguments");
        std::string key;
        while (r.next_key(key)) raw[key] = r.capture_value();
        r.expect_end();
    } catch (const model::json::ReadError& e) {
        return std::unexpected("invalid arguments for command `" + std::string(command) + "`: " + e.text());
    }

    Args args;
    args.specs = specs;
    args.values.reserve(specs.size());
    for (const ArgSpec& spec : specs) {
        auto it = raw.find(spec.key);
        // A value written as JSON null counts the same as a missing key, both for the required
        // check and for has().
        bool absent = it == raw.end() || it->second == "null";
        if (absent) {
            if (!spec.optional) return std::unexpected(arg_error(command, spec.key, "missing required argument"));
            // The default-constructed value is monostate, which is what has() and take() read as
            // absent.
            args.values.emplace_back();
            continue;
        }
        try {
            // A fresh Reader reads only the captured text of this one value.
            Reader r(it->second);
            args.values.push_back(read_value(r, spec.type));
        } catch (const model::json::ReadError& e) {
            return std::unexpected(arg_error(command, spec.key, e.message));
        }
    }
    return args;
}

}  // namespace lib
