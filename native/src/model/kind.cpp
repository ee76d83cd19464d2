// The kind table and the kind reader: the tag scan and the one dispatch from kind index to the
// kind's field table.
#include "model/kind.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/fields.h"

namespace model {

namespace {

template <class T>
const fields::Table<T>& table_of() {
    return kinds::fields_of(static_cast<const T*>(nullptr));
}

template <class T>
Kind read_as(std::span<const fields::Entry> entries) {
    Kind kind(std::in_place_type<T>);
    fields::read_entries(entries, std::get<T>(kind), table_of<T>());
    return kind;
}

template <class T>
std::size_t field_count_of() {
    return table_of<T>().fields.size();
}

template <class T>
bool reads_key(std::string_view key) {
    return fields::find_field(table_of<T>(), key) != fields::npos;
}

struct KindRow {
    Kind (*read)(std::span<const fields::Entry>);
    std::size_t (*field_count)();
    bool (*reads)(std::string_view key);
};

template <std::size_t I>
using Alternative = std::variant_alternative_t<I, KindVariant>;

// The one dispatch from kind index to the kind's table.
template <std::size_t... I>
constexpr std::array<KindRow, kind_count> make_rows(std::index_sequence<I...>) {
    return {KindRow{&read_as<Alternative<I>>, &field_count_of<Alternative<I>>, &reads_key<Alternative<I>>}...};
}

constexpr std::array<KindRow, kind_count> rows = make_rows(std::make_index_sequence<kind_count>{});

template <std::size_t... I>
constexpr std::array<std::string_view, kind_count> make_tags(std::index_sequence<I...>) {
    return {Alternative<I>::tag...};
}

// "one of `sketch`, `sketch3d`, ... `ucs`"
std::string one_of_tags() {
    std::string out = "one of ";
    for (std::size_t i = 0; i < kind_count; ++i) {
        if (i) out += ", ";
        out += "`";
        out += kind_tags[i];
        out += "`";
    }
    return out;
}

// The kind index named by the value of "type": one of the tags, or the index itself.
std::size_t read_tag(std::string_view value) {
    json::Reader r(value);
    switch (r.peek()) {
        case json::ValueKind::String: {
            const std::string_view tag = r.read_string_view();
            for (std::size_t i = 0; i < kind_count; ++i) {
                if (kind_tags[i] == tag) return i;
            }
            fields::throw_message("unknown variant `" + json::message_text(tag) + "`, expected " + one_of_tags());
        }
        case json::ValueKind::Number: {
            const json::Number n = r.read_number();
            if (n.form == json::Number::Form::Unsigned) {
                if (n.u < kind_count) return static_cast<std::size_t>(n.u);
                fields::throw_message("invalid value: " + json::describe_number(n) +
                                      ", expected variant index 0 <= i < " + std::to_string(kind_count));
            }
            fields::throw_message("invalid type: " + json::describe_number(n) + ", expected variant identifier");
        }
        default: r.fail_invalid_type("variant identifier");
    }
}

}  // namespace

const std::array<std::string_view, kind_count> kind_tags = make_tags(std::make_index_sequence<kind_count>{});

std::size_t kind_field_count(std::size_t index) { return rows.at(index).field_count(); }

Kind read_kind(std::span<const fields::Entry> entries) {
    std::size_t index = kind_count;
    for (const fields::Entry& e : entries) {
        if (e.key != "type") continue;
        if (index != kind_count) fields::throw_message(fields::duplicate_message("type"));
        index = read_tag(e.value);
    }
    if (index == kind_count) fields::throw_message(fields::missing_message("type"));
    // No kind declares a field named "type", so the kind's reader skips the tag like any other key.
    return rows[index].read(entries);
}

std::string canonical_kind_text(std::size_t index, std::span<const fields::Entry> entries) {
    std::vector<const fields::Entry*> read;
    std::size_t length = 8;
    for (const fields::Entry& e : entries) {
        if (!rows.at(index).reads(e.key)) continue;
        read.push_back(&e);
        length += e.key.size() + e.value.size() + 2;
    }
    std::ranges::sort(read, {}, &fields::Entry::key);
    // Keys hold no NUL byte once read, and a value's text holds none outside a string, where the
    // reader refuses a raw one: the NUL separators cannot be forged by the texts between them.
    std::string out;
    out.reserve(length);
    out += std::to_string(index);
    out += '\0';
    for (const fields::Entry* e : read) {
        out += e->key;
        out += '\0';
        out += e->value;
        out += '\0';
    }
    return out;
}

}  // namespace model
