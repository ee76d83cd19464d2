// The record layer: a record's or a kind's fields written once as a table, and the two walks over
// such a table: reading a record from a JSON object or array, and reading a kind from the entries
// of a feature object.
//
// A table row names the JSON key, the member it fills, and the rule for an absent key: required
// (an error), optional (none) or defaulted (a constant, an empty value, or a text made by a default
// provider). The rows are in declaration order, which is the order of the array form and the order
// in which absent fields are settled.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/json_reader.h"
#include "model/op.h"
#include "model/values.h"

namespace model::fields {

enum class Rule : std::uint8_t { Required, Optional, Defaulted };

// The value an absent defaulted field takes. Empty is the type's empty value: 0, false, an empty
// list or text, a zero point, none.
struct Default {
    enum class Kind : std::uint8_t { Empty, Number, Flag, Text, Op } kind = Kind::Empty;
    double number = 0;
    bool flag = false;
    std::string (*text)() = nullptr;
    model::Op op = model::Op::New;

    constexpr Default() = default;
    constexpr Default(double v) : kind(Kind::Number), number(v) {}
    constexpr Default(int v) : kind(Kind::Number), number(v) {}
    constexpr Default(bool v) : kind(Kind::Flag), flag(v) {}
    constexpr Default(std::string (*provider)()) : kind(Kind::Text), text(provider) {}
    constexpr Default(model::Op v) : kind(Kind::Op), op(v) {}
};

template <class T>
struct Field {
    std::string_view key;
    Rule rule = Rule::Required;
    Default fallback;
    void (*read)(json::Reader&, T&) = nullptr;
    void (*settle)(T&, const Default&) = nullptr;
};

// A record's or kind's table. `wanted` names the record in messages ("struct PlaneDef").
template <class T>
struct Table {
    std::string_view wanted;
    std::span<const Field<T>> fields;
    bool array_form = true;  // records may be written as arrays of their values; kinds may not
};

// One key of a feature object with the text of its value, kept for the kind reader.
struct Entry {
    std::string key;
    std::string_view value;
};

namespace detail {

template <class>
struct member;
template <class C, class M>
struct member<M C::*> {
    using owner = C;
    using type = M;
};
template <auto M>
using owner_t = typename member<decltype(M)>::owner;
template <auto M>
using type_t = typename member<decltype(M)>::type;

template <class>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;

template <auto M, class Owner>
void read_member(json::Reader& r, Owner& record) {
    read_value(r, record.*M);
}

inline void assign_default(double& v, const Default& d) { v = d.number; }
inline void assign_default(std::size_t& v, const Default& d) { v = static_cast<std::size_t>(d.number); }
inline void assign_default(bool& v, const Default& d) { v = d.flag; }
inline void assign_default(model::Op& v, const Default& d) { v = d.op; }
inline void assign_default(std::string& v, const Default& d) {
    if (d.text) v = d.text();
    else v.clear();
}
template <class T>
void assign_default(T& v, const Default&) {
    v = T{};
}

template <auto M, class Owner>
void settle_member(Owner& record, const Default& d) {
    assign_default(record.*M, d);
}

// Whether a default of kind `k` suits a member of type M; checked while the tables are compiled.
template <class M>
consteval bool fits(Default::Kind k) {
    using K = Default::Kind;
    if (k == K::Empty) return true;
    if constexpr (std::is_same_v<M, double> || std::is_same_v<M, std::size_t>) return k == K::Number;
    else if constexpr (std::is_same_v<M, bool>) return k == K::Flag;
    else if constexpr (std::is_same_v<M, std::string>) return k == K::Text;
    else if constexpr (std::is_same_v<M, model::Op>) return k == K::Op;
    else return false;
}

}  // namespace detail

// A field that must be present. Owner is the record the table reads, when M is a member of one of
// its bases.
template <auto M, class Owner = detail::owner_t<M>>
consteval Field<Owner> required(std::string_view key) {
    static_assert(std::is_base_of_v<detail::owner_t<M>, Owner>);
    return {key, Rule::Required, {}, &detail::read_member<M, Owner>, &detail::settle_member<M, Owner>};
}

// A field of type std::optional: absent or null reads as none.
template <auto M, class Owner = detail::owner_t<M>>
consteval Field<Owner> optional(std::string_view key) {
    static_assert(detail::is_optional<detail::type_t<M>>, "an optional field needs a std::optional member");
    static_assert(std::is_base_of_v<detail::owner_t<M>, Owner>);
    return {key, Rule::Optional, {}, &detail::read_member<M, Owner>, &detail::settle_member<M, Owner>};
}

// A field that takes `d` when absent (the type's empty value when no `d` is given).
template <auto M, class Owner = detail::owner_t<M>>
consteval Field<Owner> defaulted(std::string_view key, Default d = {}) {
    static_assert(std::is_base_of_v<detail::owner_t<M>, Owner>);
    if (!detail::fits<detail::type_t<M>>(d.kind)) throw "the default does not suit the field's type";
    return {key, Rule::Defaulted, d, &detail::read_member<M, Owner>, &detail::settle_member<M, Owner>};
}

// --- the walks (their untyped parts are in fields.cpp) ---

inline constexpr std::size_t npos = static_cast<std::size_t>(-1);

std::string missing_message(std::string_view key);
std::string duplicate_message(std::string_view key);
// "struct PlaneDef with 3 elements"
std::string with_elements(std::string_view wanted, std::size_t count);
// Throws a message whose position the caller sets (see read_entries).
[[noreturn]] void throw_message(std::string message);

template <class T>
std::size_t find_field(const Table<T>& t, std::string_view key) {
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
        if (t.fields[i].key == key) return i;
    }
    return npos;
}

// Gives every field from `from` on that was not seen its default; answers the first required one
// among them, or npos.
template <class T>
std::size_t settle(T& out, const Table<T>& t, std::uint64_t seen, std::size_t from = 0) {
    for (std::size_t i = from; i < t.fields.size(); ++i) {
        if (seen & (std::uint64_t{1} << i)) continue;
        const Field<T>& f = t.fields[i];
        if (f.rule == Rule::Required) return i;
        f.settle(out, f.fallback);
    }
    return npos;
}

template <class T>
void read_array_form(json::Reader& r, T& out, const Table<T>& t) {
    r.begin_array(t.wanted);
    const std::size_t n = t.fields.size();
    std::size_t given = 0;
    while (given < n && r.next_element()) {
        t.fields[given].read(r, out);
        ++given;
    }
    if (given < n) {
        // the array ended early: the fields left out must all have defaults
        if (settle(out, t, 0, given) != npos)
            r.fail("invalid length " + std::to_string(given) + ", expected " + with_elements(t.wanted, n));
        return;
    }
    if (r.next_element()) fail_length(r, n + count_rest(r), elements_in_sequence(n));
}

// Reads a record from an object (keys in any order, unknown keys skipped) or, where the table
// allows, from an array of its values in declaration order.
template <class T>
void read_record(json::Reader& r, T& out, const Table<T>& t) {
    if (t.array_form && r.peek() == json::ValueKind::Array) {
        read_array_form(r, out, t);
        return;
    }
    r.begin_object(t.wanted);
    std::uint64_t seen = 0;
    std::string_view key;
    while (r.next_key(key)) {
        const std::size_t i = find_field(t, key);
        if (i == npos) {
            r.skip_value();
            continue;
        }
        if (seen & (std::uint64_t{1} << i)) r.fail_after_blanks(duplicate_message(t.fields[i].key));
        seen |= std::uint64_t{1} << i;
        t.fields[i].read(r, out);
    }
    const std::size_t missing = settle(out, t, seen);
    if (missing != npos) r.fail(missing_message(t.fields[missing].key));
}

// Reads a kind's record from the entries of a feature object, in order. Errors carry no position
// of their own: the feature reader places them at the feature's closing brace.
template <class T>
void read_entries(std::span<const Entry> entries, T& out, const Table<T>& t) {
    std::uint64_t seen = 0;
    for (const Entry& e : entries) {
        const std::size_t i = find_field(t, e.key);
        if (i == npos) continue;
        if (seen & (std::uint64_t{1} << i)) throw_message(duplicate_message(t.fields[i].key));
        seen |= std::uint64_t{1} << i;
        json::Reader value(e.value);
        t.fields[i].read(value, out);
    }
    const std::size_t missing = settle(out, t, seen);
    if (missing != npos) throw_message(missing_message(t.fields[missing].key));
}

// Builds a table from its rows; refuses (at compile time) a repeated key or more than 64 rows.
template <class T, std::size_t N>
consteval Table<T> table(std::string_view wanted, const Field<T> (&rows)[N], bool array_form = true) {
    static_assert(N <= 64, "a record has at most 64 fields");
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (rows[i].key == rows[j].key) throw "a key appears twice in a table";
        }
    }
    return Table<T>{wanted, std::span<const Field<T>>(rows, N), array_form};
}

// The table of a record or kind that reads no field.
template <class T>
consteval Table<T> table(std::string_view wanted, bool array_form = true) {
    return Table<T>{wanted, {}, array_form};
}

}  // namespace model::fields
