// Requests for the native dialogs as the workbench sends them (POST <base>/dialog/<kind> with a
// JSON body) and their answers. Shared by the desktop dialogs and the browser front end's presets.
//
//   open: {title?, filters?: [{name, extensions}], multiple?}   -> path, list of paths, or null
//   save: {title?, defaultPath?, filters?}                       -> path or null
//   ask:  {message, title?, kind?, okLabel?, cancelLabel?}       -> true or false
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DialogKind { Open, Save, Ask };

// "open", "save", "ask"; nothing for any other name.
std::optional<DialogKind> dialog_kind(std::string_view name);
std::string_view dialog_name(DialogKind kind);

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // without the dot
};

struct DialogRequest {
    DialogKind kind = DialogKind::Ask;
    std::string title;
    std::vector<FileFilter> filters;
    bool multiple = false;          // open
    std::string default_path;       // save: a file name, or a path whose folder is opened
    std::string message;            // ask
    std::string ask_kind = "info";  // ask: "info", "warning" or "error"
    std::string ok_label = "Yes";
    std::string cancel_label = "No";
};

// Reads the body of a dialog request; the error names what is wrong.
std::expected<DialogRequest, std::string> read_dialog_request(DialogKind kind, std::string_view body);

// The path a save dialog answers for the name the user chose: unchanged when it already ends in
// one of the chosen filter's extensions (any case), else with the filter's first extension added.
// Without a filter (or one without extensions) the path is kept as typed.
std::string path_with_extension(const std::string& path, const FileFilter* filter);

// JSON answers.
std::string answer_path(const std::optional<std::string>& path);
std::string answer_paths(const std::vector<std::string>& paths);
std::string answer_bool(bool yes);

}  // namespace platform
