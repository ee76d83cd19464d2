// The folder listing behind the page's own file dialogs, which the browser front end draws when no
// desktop is reachable: the folders and regular files of one folder of the service's machine, each
// with its name, kind, size and time of last change, and never anything of their contents. Symbolic
// links count as what they point to; a broken link, a device, a pipe or a socket is left out, and so
// is a name that is not UTF-8 (the page could not name it back).
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace lib {

struct FolderEntry {
    std::string name;
    bool folder = false;
    std::uint64_t size = 0;        // bytes; 0 for a folder
    std::int64_t modified_ms = 0;  // time of last change, milliseconds since 1970
};

struct FolderListing {
    std::string path;                   // the folder, absolute, without "." or ".." steps
    std::optional<std::string> parent;  // nothing for "/"
    std::vector<FolderEntry> entries;   // in no particular order
};

// Lists the folder at `path`, which must be absolute. The errors read "<path>: not an absolute
// path", "<path>: not a folder" or "<path>: <system message> (os error N)".
std::expected<FolderListing, std::string> list_folder(const std::string& path);

// Where a file dialog starts: the user's home folder, "/" when it cannot be found.
std::string home_folder();

// {"path", "parent", "home", "entries": [{"name", "kind": "folder"|"file", "size", "modified"}]}
std::string listing_json(const FolderListing& listing, const std::string& home);

}  // namespace lib
