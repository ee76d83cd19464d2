// Reading of the Boolean operation: its name as text, or as the single key of an object.
#include "model/op.h"

#include <string>

namespace model {

namespace {

Op op_named(json::Reader& r, std::string_view name) {
    for (std::size_t i = 0; i < op_names.size(); ++i) {
        if (op_names[i] == name) return static_cast<Op>(i);
    }
    r.fail("unknown variant `" + json::message_text(name) + "`, expected one of `new`, `join`, `cut`, `intersect`");
}

}  // namespace

void read_value(json::Reader& r, Op& out) {
    switch (r.peek()) {
        case json::ValueKind::String: {
            const std::string name = r.read_string();
            out = op_named(r, name);
            return;
        }
        case json::ValueKind::Object: {
            // The whole object is read before it is judged: its size first, then the name, then the
            // value, which must be null.
            r.begin_object();
            std::string name;
            std::string_view value;
            std::string_view key;
            std::size_t count = 0;
            while (r.next_key(key)) {
                if (count++ == 0) {
                    name.assign(key);
                    value = r.capture_value();
                } else {
                    r.skip_value();
                }
            }
            if (count != 1) r.fail("invalid value: map, expected map with a single key");
            out = op_named(r, name);
            json::Reader inner(value);
            if (inner.peek() != json::ValueKind::Null) {
                try {
                    inner.fail_invalid_type("unit variant");
                } catch (const json::ReadError& e) {
                    r.fail(e.message);
                }
            }
            return;
        }
        default: r.fail_invalid_type("string or map");
    }
}

}  // namespace model
