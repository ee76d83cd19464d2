// Readers of the plain value types that records and kinds are made of: numbers, indices, flags,
// texts, fixed-length points, lists and optional values.
//
// Each is an overload of model::read_value, so that a record's field table can read any member by
// its type; records and kinds add their own overloads beside their types.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/json_reader.h"

namespace model {

using Index = std::size_t;           // a body, region or vertex number ("usize" in messages)
using Vec2 = std::array<double, 2>;  // x, y in a sketch plane
using Vec3 = std::array<double, 3>;  // a point or direction in the part

void read_value(json::Reader& r, double& out);
void read_value(json::Reader& r, float& out);
void read_value(json::Reader& r, std::size_t& out);
void read_value(json::Reader& r, std::uint32_t& out);
void read_value(json::Reader& r, bool& out);
void read_value(json::Reader& r, std::string& out);

// Exactly N values; fewer are "invalid length n, expected an array of length N", more are
// "invalid length n, expected N elements in sequence".
template <class T, std::size_t N>
void read_value(json::Reader& r, std::array<T, N>& out);
template <class T>
void read_value(json::Reader& r, std::vector<T>& out);
// Null or absent reads as none.
template <class T>
void read_value(json::Reader& r, std::optional<T>& out);

// "invalid length <count>, expected <what>" at the current position.
[[noreturn]] void fail_length(json::Reader& r, std::size_t count, std::string_view what);
// Counts the values left in an array whose first surplus value is next, through its closing bracket.
std::size_t count_rest(json::Reader& r);
// "N elements in sequence" / "1 element in sequence"
std::string elements_in_sequence(std::size_t n);

template <class T, std::size_t N>
void read_value(json::Reader& r, std::array<T, N>& out) {
    static constexpr std::string_view wanted = [] {
        if constexpr (N == 2) return std::string_view("an array of length 2");
        else return std::string_view("an array of length 3");
    }();
    static_assert(N == 2 || N == 3, "points and pairs only");
    r.begin_array(wanted);
    for (std::size_t i = 0; i < N; ++i) {
        if (!r.next_element()) fail_length(r, i, wanted);
        read_value(r, out[i]);
    }
    if (r.next_element()) fail_length(r, N + count_rest(r), elements_in_sequence(N));
}

template <class T>
void read_value(json::Reader& r, std::vector<T>& out) {
    out.clear();
    r.begin_array("a sequence");
    while (r.next_element()) read_value(r, out.emplace_back());
}

template <class T>
void read_value(json::Reader& r, std::optional<T>& out) {
    if (r.peek() == json::ValueKind::Null) {
        r.read_null();
        out.reset();
        return;
    }
    read_value(r, out.emplace());
}

}  // namespace model
