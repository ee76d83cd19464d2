// Reading of the document, its meshes and its features. A feature is read from an object only: its
// own keys `id` and `suppressed` at once, every other key kept as text for the kind reader, whose
// errors are placed at the feature's closing brace.
#include "model/document.h"

#include "model/fields.h"

namespace model {

namespace {

using fields::defaulted;
using fields::required;

constexpr fields::Field<MeshData> mesh_data_rows[] = {
    required<&MeshData::id>("id"),
    required<&MeshData::positions>("positions"),
    required<&MeshData::indices>("indices"),
};

constexpr fields::Field<Document> document_rows[] = {
    required<&Document::features>("features"),
    defaulted<&Document::meshes>("meshes"),
};

constexpr auto mesh_data_table = fields::table("struct MeshData", mesh_data_rows);
constexpr auto document_table = fields::table("struct Document", document_rows);

}  // namespace

void read_value(json::Reader& r, MeshData& out) { fields::read_record(r, out, mesh_data_table); }

void read_value(json::Reader& r, Document& out) { fields::read_record(r, out, document_table); }

void read_value(json::Reader& r, Feature& out) {
    r.begin_object("struct Feature");
    bool have_id = false;
    bool have_suppressed = false;
    std::vector<fields::Entry> entries;
    std::string_view key;
    while (r.next_key(key)) {
        if (key == "id") {
            if (have_id) r.fail_after_blanks(fields::duplicate_message("id"));
            have_id = true;
            out.id.assign(r.read_string_view());
        } else if (key == "suppressed") {
            if (have_suppressed) r.fail_after_blanks(fields::duplicate_message("suppressed"));
            have_suppressed = true;
            out.suppressed = r.read_bool();
        } else {
            fields::Entry& e = entries.emplace_back();
            e.key.assign(key);
            e.value = r.capture_value();
        }
    }
    if (!have_id) r.fail(fields::missing_message("id"));
    if (!have_suppressed) out.suppressed = false;
    try {
        out.kind = read_kind(entries);
    } catch (const json::ReadError& e) {
        r.fail(e.message);
    }
    // The id may hold any character: its length goes first.
    out.canonical = std::to_string(out.id.size());
    out.canonical += ':';
    out.canonical += out.id;
    out.canonical += out.suppressed ? '1' : '0';
    out.canonical += '\0';
    out.canonical += canonical_kind_text(out.kind.index(), entries);
}

}  // namespace model
