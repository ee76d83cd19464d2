// The rebuild report's JSON text. Each record's keys are listed once, in their order, beside the
// members they come from; how a value is written follows from its type alone.
#include "model/report_writer.h"

#include <cstddef>
#include <tuple>

#include "model/json_writer.h"

namespace model {

namespace {

// One key of a record and the member it is written from.
template <class Record, class Value>
struct Member {
    const char* key;
    Value Record::*of;
};
// Spelled out for compilers that deduce no aggregate's arguments (the fuzz build's clang).
template <class Record, class Value>
Member(const char*, Value Record::*) -> Member<Record, Value>;

constexpr auto members(const FeatureStatus*) {
    return std::tuple{Member{"id", &FeatureStatus::id},
                      Member{"ok", &FeatureStatus::ok},
                      Member{"error", &FeatureStatus::error},
                      Member{"planeOrigin", &FeatureStatus::planeOrigin},
                      Member{"attachPoint", &FeatureStatus::attachPoint},
                      Member{"refs", &FeatureStatus::refs}};
}

constexpr auto members(const BodyInfo*) {
    return std::tuple{Member{"volume", &BodyInfo::volume},   Member{"area", &BodyInfo::area},
                      Member{"cog", &BodyInfo::cog},         Member{"bbox", &BodyInfo::bbox},
                      Member{"surface", &BodyInfo::surface}, Member{"key", &BodyInfo::key}};
}

constexpr auto members(const FlatBend*) {
    return std::tuple{Member{"a", &FlatBend::a}, Member{"b", &FlatBend::b}, Member{"angle", &FlatBend::angle},
                      Member{"radius", &FlatBend::radius}, Member{"up", &FlatBend::up}};
}

constexpr auto members(const FlatPattern*) {
    return std::tuple{Member{"outline", &FlatPattern::outline}, Member{"bends", &FlatPattern::bends},
                      Member{"thickness", &FlatPattern::thickness}};
}

constexpr auto members(const RebuildReport*) {
    return std::tuple{Member{"features", &RebuildReport::features}, Member{"bodies", &RebuildReport::bodies},
                      Member{"flat", &RebuildReport::flat}};
}

template <class Record>
concept Listed = requires(const Record* r) {
    members(r);
};

// Values by type: doubles shortest, the flat outline's floats as floats, lists as arrays, an absent
// value inside a list as null, records as objects.
void write_value(std::string& out, double v) { json::append_number(out, v); }
void write_value(std::string& out, float v) { json::append_float32(out, v); }
void write_value(std::string& out, bool v) { out += v ? "true" : "false"; }
void write_value(std::string& out, const std::string& v) { json::append_string(out, v); }
template <class T, std::size_t N>
void write_value(std::string& out, const std::array<T, N>& list);
template <class T>
void write_value(std::string& out, const std::vector<T>& list);
template <class T>
void write_value(std::string& out, const std::optional<T>& value);
template <Listed Record>
void write_value(std::string& out, const Record& record);

template <class List>
void write_list(std::string& out, const List& list) {
    out += '[';
    bool first = true;
    for (const auto& item : list) {
        if (!first) out += ',';
        first = false;
        write_value(out, item);
    }
    out += ']';
}

template <class T, std::size_t N>
void write_value(std::string& out, const std::array<T, N>& list) {
    write_list(out, list);
}

template <class T>
void write_value(std::string& out, const std::vector<T>& list) {
    write_list(out, list);
}

template <class T>
void write_value(std::string& out, const std::optional<T>& value) {
    if (value) write_value(out, *value);
    else out += "null";
}

// A key and its value, after a comma unless it is the record's first.
template <class T>
void write_member(std::string& out, bool& first, const char* key, const T& value) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += key;
    out += "\":";
    write_value(out, value);
}

// An absent optional member leaves its key out.
template <class T>
void write_member(std::string& out, bool& first, const char* key, const std::optional<T>& value) {
    if (value) write_member(out, first, key, *value);
}

template <Listed Record>
void write_value(std::string& out, const Record& record) {
    out += '{';
    bool first = true;
    std::apply([&](const auto&... m) { (write_member(out, first, m.key, record.*m.of), ...); }, members(&record));
    out += '}';
}

}  // namespace

void write_report(const RebuildReport& report, std::string& out) { write_value(out, report); }

}  // namespace model
