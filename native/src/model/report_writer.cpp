// The rebuild report's JSON text, record by record in the order of their keys.
#include "model/report_writer.h"

#include "model/json_writer.h"

namespace model {

namespace {

using json::append_float32;
using json::append_number;
using json::append_string;

void key(std::string& out, const char* name) {
    out += '"';
    out += name;
    out += "\":";
}

template <class Range>
void numbers(std::string& out, const Range& values) {
    out += '[';
    bool first = true;
    for (double v : values) {
        if (!first) out += ',';
        first = false;
        append_number(out, v);
    }
    out += ']';
}

void write_status(std::string& out, const FeatureStatus& s) {
    out += '{';
    key(out, "id");
    append_string(out, s.id);
    out += ',';
    key(out, "ok");
    out += s.ok ? "true" : "false";
    if (s.error) {
        out += ',';
        key(out, "error");
        append_string(out, *s.error);
    }
    if (s.planeOrigin) {
        out += ',';
        key(out, "planeOrigin");
        numbers(out, *s.planeOrigin);
    }
    if (s.attachPoint) {
        out += ',';
        key(out, "attachPoint");
        numbers(out, *s.attachPoint);
    }
    if (s.refs) {
        out += ',';
        key(out, "refs");
        out += '[';
        for (std::size_t i = 0; i < s.refs->size(); ++i) {
            if (i) out += ',';
            const auto& ref = (*s.refs)[i];
            if (ref) numbers(out, *ref);
            else out += "null";
        }
        out += ']';
    }
    out += '}';
}

void write_body(std::string& out, const BodyInfo& b) {
    out += '{';
    key(out, "volume");
    append_number(out, b.volume);
    out += ',';
    key(out, "area");
    append_number(out, b.area);
    out += ',';
    key(out, "cog");
    numbers(out, b.cog);
    out += ',';
    key(out, "bbox");
    numbers(out, b.bbox);
    out += ',';
    key(out, "surface");
    out += b.surface ? "true" : "false";
    out += ',';
    key(out, "key");
    append_string(out, b.key);
    out += '}';
}

void write_flat(std::string& out, const FlatPattern& f) {
    out += '{';
    key(out, "outline");
    out += '[';
    for (std::size_t i = 0; i < f.outline.size(); ++i) {
        if (i) out += ',';
        out += '[';
        for (std::size_t j = 0; j < f.outline[i].size(); ++j) {
            if (j) out += ',';
            out += '[';
            append_float32(out, f.outline[i][j][0]);
            out += ',';
            append_float32(out, f.outline[i][j][1]);
            out += ']';
        }
        out += ']';
    }
    out += "],";
    key(out, "bends");
    out += '[';
    for (std::size_t i = 0; i < f.bends.size(); ++i) {
        const FlatBend& b = f.bends[i];
        if (i) out += ',';
        out += '{';
        key(out, "a");
        numbers(out, b.a);
        out += ',';
        key(out, "b");
        numbers(out, b.b);
        out += ',';
        key(out, "angle");
        append_number(out, b.angle);
        out += ',';
        key(out, "radius");
        append_number(out, b.radius);
        out += ',';
        key(out, "up");
        out += b.up ? "true" : "false";
        out += '}';
    }
    out += "],";
    key(out, "thickness");
    append_number(out, f.thickness);
    out += '}';
}

}  // namespace

void write_report(const RebuildReport& report, std::string& out) {
    out += '{';
    key(out, "features");
    out += '[';
    for (std::size_t i = 0; i < report.features.size(); ++i) {
        if (i) out += ',';
        write_status(out, report.features[i]);
    }
    out += "],";
    key(out, "bodies");
    out += '[';
    for (std::size_t i = 0; i < report.bodies.size(); ++i) {
        if (i) out += ',';
        write_body(out, report.bodies[i]);
    }
    out += ']';
    if (report.flat) {
        out += ',';
        key(out, "flat");
        write_flat(out, *report.flat);
    }
    out += '}';
}

}  // namespace model
