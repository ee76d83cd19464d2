/*
 * Turns the JSON bodies of dialog requests into DialogRequest values, keeping only the options the
 * given kind uses, capping text lengths and checking the ask options, and writes the JSON answers
 * the dialogs send back. It also maps kind names to DialogKind and back, and works out the path a
 * save dialog answers.
 */
#include "platform/dialog_request.h"

#include <algorithm>
#include <cctype>

#include "model/json_reader.h"
#include "model/json_writer.h"

namespace platform {

namespace {

using model::json::Reader;
using model::json::ValueKind;

// The order must follow DialogKind, since dialog_kind turns an index into the enum and dialog_name
// indexes by it.
constexpr std::string_view kind_names[] = {"open", "save", "ask"};

// JSON null reads as an empty text.
std::string read_text_or_empty(Reader& r) {
    if (r.peek() == ValueKind::Null) {
        r.read_null();
        return {};
    }
    return r.read_string();
}

std::vector<FileFilter> read_filters(Reader& r) {
    std::vector<FileFilter> filters;
    // Null means no filters; extensions lose one leading dot and empty ones are dropped, so
    // [".csv", ""] becomes ["csv"].
    if (r.peek() == ValueKind::Null) {
        r.read_null();
        return filters;
    }
    r.begin_array();
    while (r.next_element()) {
        FileFilter f;
        r.begin_object("a filter {name, extensions}");
        std::string key;
        while (r.next_key(key)) {
            if (key == "name") {
                f.name = r.read_string();
            } else if (key == "extensions") {
                r.begin_array();
                while (r.next_element()) {
                    std::string ext = r.read_string();
                    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
                    if (!ext.empty()) f.extensions.push_back(std::move(ext));
                }
            } else {
                r.skip_value();
            }
        }
        filters.push_back(std::move(f));
    }
    return filters;
}

bool ends_with_extension(std::string_view name, std::string_view ext) {
    // The name needs at least one character before the dot: for ext "pdf", "a.PDF" matches (dot at
    // index 1, tail compared without case) while ".pdf" alone does not.
    if (name.size() <= ext.size() + 1) return false;
    if (name[name.size() - ext.size() - 1] != '.') return false;
    auto tail = name.substr(name.size() - ext.size());
    return std::equal(tail.begin(), tail.end(), ext.begin(), ext.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

std::optional<DialogKind> dialog_kind(std::string_view name) {
    for (std::size_t k = 0; k < std::size(kind_names); ++k)
        if (kind_names[k] == name) return static_cast<DialogKind>(k);
    return std::nullopt;
}

std::string_view dialog_name(DialogKind kind) { return kind_names[static_cast<std::size_t>(kind)]; }

namespace {

// The longest texts a dialog shows: a page that sends megabytes would hold the main loop while the
// toolkit lays them out. A longer text is cut at a character boundary and ends in an ellipsis.
constexpr std::size_t kMostMessageBytes = 4096;
constexpr std::size_t kMostLabelBytes = 256;

// Cuts at `most` bytes, then steps back over UTF-8 continuation bytes so no character is split:
// with most 4 and "abc€", byte 4 continues the euro sign, so "abc" is kept and the ellipsis added;
// the result can be three bytes longer than `most`.
void cap(std::string& text, std::size_t most) {
    if (text.size() <= most) return;
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    text += "\u2026";
}

}  // namespace

std::expected<DialogRequest, std::string> read_dialog_request(DialogKind kind, std::string_view body) {
    DialogRequest req;
    req.kind = kind;
    bool has_message = false;
    try {
        // An empty body reads as an empty object, so file dialogs take their defaults and ask
        // fails for lack of a message.
        Reader r(body.empty() ? std::string_view("{}") : body);
        r.begin_object("a map of options");
        std::string key;
        while (r.next_key(key)) {
            // A key repeated in the body takes its last value; keys this kind does not use are
            // skipped.
            if (key == "title") {
                req.title = read_text_or_empty(r);
            } else if (key == "filters" && kind != DialogKind::Ask) {
                req.filters = read_filters(r);
            } else if (key == "multiple" && kind == DialogKind::Open) {
                if (r.peek() == ValueKind::Null) r.read_null();
                else req.multiple = r.read_bool();
            } else if (key == "defaultPath" && kind == DialogKind::Save) {
                req.default_path = read_text_or_empty(r);
            } else if (key == "message" && kind == DialogKind::Ask) {
                req.message = r.read_string();
                has_message = true;
            } else if (key == "kind" && kind == DialogKind::Ask) {
                std::string k = read_text_or_empty(r);
                // An empty or null kind or label keeps the default.
                if (!k.empty()) req.ask_kind = k;
            } else if (key == "okLabel" && kind == DialogKind::Ask) {
                std::string l = read_text_or_empty(r);
                if (!l.empty()) req.ok_label = l;
            } else if (key == "cancelLabel" && kind == DialogKind::Ask) {
                std::string l = read_text_or_empty(r);
                if (!l.empty()) req.cancel_label = l;
            } else {
                r.skip_value();
            }
        }
        r.expect_end();
    } catch (const model::json::ReadError& e) {
        return std::unexpected("invalid options for the " + std::string(dialog_name(kind)) + " dialog: " + e.text());
    }
    // Caps run after reading and before the checks; ask_kind is not capped, so its check sees the
    // full text.
    cap(req.message, kMostMessageBytes);
    cap(req.default_path, kMostMessageBytes);
    for (std::string* label : {&req.title, &req.ok_label, &req.cancel_label}) cap(*label, kMostLabelBytes);
    if (kind == DialogKind::Ask && !has_message)
        return std::unexpected(std::string("invalid options for the ask dialog: missing field `message`"));
    if (kind == DialogKind::Ask && req.ask_kind != "info" && req.ask_kind != "warning" && req.ask_kind != "error")
        return std::unexpected("invalid options for the ask dialog: unknown kind `" + req.ask_kind + "`");
    return req;
}

// Only the last path component is tested, and a path ending in a slash is kept: with a filter
// ["pdf"], "/tmp/report" answers "/tmp/report.pdf" and "/tmp/Report.PDF" stays unchanged.
std::string path_with_extension(const std::string& path, const FileFilter* filter) {
    if (!filter || filter->extensions.empty() || path.empty() || path.back() == '/') return path;
    std::string_view name(path);
    if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    for (const std::string& ext : filter->extensions)
        if (ends_with_extension(name, ext)) return path;
    return path + "." + filter->extensions.front();
}

std::string answer_path(const std::optional<std::string>& path) {
    return path ? model::json::write_string(*path) : std::string("null");
}

// Writes a JSON array of escaped strings, "[]" when empty.
std::string answer_paths(const std::vector<std::string>& paths) {
    std::string out = "[";
    for (std::size_t k = 0; k < paths.size(); ++k) {
        if (k) out += ",";
        model::json::append_string(out, paths[k]);
    }
    return out + "]";
}

std::string answer_bool(bool yes) { return yes ? "true" : "false"; }

}  // namespace platform
