// Readers of the plain value types, with the messages for wrong types and out-of-range numbers.
#include "model/values.h"

#include <cmath>
#include <limits>

namespace model {

using json::Number;

void fail_length(json::Reader& r, std::size_t count, std::string_view what) {
    r.fail("invalid length " + std::to_string(count) + ", expected " + std::string(what));
}

std::size_t count_rest(json::Reader& r) {
    std::size_t n = 0;
    do {
        r.skip_value();
        ++n;
    } while (r.next_element());
    return n;
}

std::string elements_in_sequence(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " element in sequence" : " elements in sequence");
}

void read_value(json::Reader& r, double& out) { out = r.read_number("f64").as_double(); }

void read_value(json::Reader& r, float& out) {
    const double v = r.read_number("f32").as_double();
    // Rounded to the nearest float; beyond the float range that is an infinity (a plain cast
    // would be undefined there).
    constexpr float top = std::numeric_limits<float>::max();
    const double magnitude = std::fabs(v);
    if (magnitude > top) {
        // up to half a unit in the last place above the largest float still rounds down to it
        const double half_ulp = std::ldexp(1.0, 103);
        const float rounded = magnitude < double(top) + half_ulp ? top : std::numeric_limits<float>::infinity();
        out = v < 0 ? -rounded : rounded;
        return;
    }
    out = static_cast<float>(v);
}

namespace {

// An unsigned integer no larger than `max`; negative ones and larger ones are invalid values,
// fractional ones and other types invalid types.
std::uint64_t read_unsigned(json::Reader& r, std::string_view wanted, std::uint64_t max) {
    const Number n = r.read_number(wanted);
    switch (n.form) {
        case Number::Form::Unsigned:
            if (n.u > max) r.fail("invalid value: " + json::describe_number(n) + ", expected " + std::string(wanted));
            return n.u;
        case Number::Form::Negative:
            r.fail("invalid value: " + json::describe_number(n) + ", expected " + std::string(wanted));
        case Number::Form::Float:
            r.fail("invalid type: " + json::describe_number(n) + ", expected " + std::string(wanted));
    }
    return 0;
}

}  // namespace

void read_value(json::Reader& r, std::size_t& out) {
    out = read_unsigned(r, "usize", std::numeric_limits<std::size_t>::max());
}

void read_value(json::Reader& r, std::uint32_t& out) {
    out = static_cast<std::uint32_t>(read_unsigned(r, "u32", std::numeric_limits<std::uint32_t>::max()));
}

void read_value(json::Reader& r, bool& out) { out = r.read_bool("a boolean"); }

void read_value(json::Reader& r, std::string& out) { out.assign(r.read_string_view("a string")); }

}  // namespace model
