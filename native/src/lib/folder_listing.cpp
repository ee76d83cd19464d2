/*
 * Lists one folder of the local machine for the page's file dialogs and writes the listing as
 * JSON. list_folder refuses relative paths, normalises the path lexically, opens it as a directory
 * and stats each entry against that same descriptor, keeping folders and regular files whose names
 * are UTF-8. home_folder picks where a dialog starts, and listing_json joins a listing and that
 * home folder into the object the page reads.
 */
#include "lib/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "lib/file_commands.h"
#include "model/json_writer.h"
#include "model/utf8.h"

namespace lib {

namespace {

// "/a/b/../c/" reads "/a/c": the page shows and names folders by this form.
std::string normal_form(const std::string& path) {
    // lexically_normal removes "." and ".." steps without looking at the disk but keeps a trailing
    // slash, as in "/a/c/", which the loop strips while leaving "/" alone.
    std::string out = std::filesystem::path(path).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// Expects the normal form with no trailing slash: "/a/b" gives "/a", "/a" finds its slash at 0 and
// gives "/", and "/" has no parent.
std::optional<std::string> parent_of(const std::string& folder) {
    if (folder == "/") return std::nullopt;
    const auto slash = folder.rfind('/');
    return slash == 0 ? std::string("/") : folder.substr(0, slash);
}

std::int64_t milliseconds(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// closedir also closes the descriptor that fdopendir took over, so fd is not closed again once dir
// holds it.
struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

std::expected<FolderListing, std::string> list_folder(const std::string& path) {
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return std::unexpected(path + ": not an absolute path");
    FolderListing listing;
    listing.path = normal_form(path);
    listing.parent = parent_of(listing.path);

    // O_DIRECTORY makes open fail with ENOTDIR for a file, reported as not a folder; the same code
    // comes back when an earlier step of the path is a file.
    const int fd = ::open(listing.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOTDIR) return std::unexpected(listing.path + ": not a folder");
        return std::unexpected(file_error(listing.path, err));
    }
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
    // When fdopendir fails the descriptor still belongs to this function, hence the close before
    // returning.
    if (!dir) {
        const int err = errno;
        ::close(fd);
        return std::unexpected(file_error(listing.path, err));
    }
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string_view name(e->d_name);
        if (name == "." || name == ".." || !model::utf8::valid(name)) continue;
        struct stat st;
        // follows a symbolic link to what it names; a broken one is left out
        if (::fstatat(fd, e->d_name, &st, 0) != 0) continue;
        const bool folder = S_ISDIR(st.st_mode);
        if (!folder && !S_ISREG(st.st_mode)) continue;
        listing.entries.push_back(FolderEntry{
            std::string(name), folder, folder ? 0u : static_cast<std::uint64_t>(st.st_size), milliseconds(st.st_mtim)});
    }
    return listing;
}

std::string home_folder() {
    struct stat st;
    const char* home = std::getenv("HOME");
    // HOME counts only when it is absolute and names an existing folder; otherwise the password
    // entry's folder is used, and "/" when getpwuid_r fails, finds no entry or runs out of buffer.
    if (home && home[0] == '/' && ::stat(home, &st) == 0 && S_ISDIR(st.st_mode)) return normal_form(home);
    // the reentrant form: listings run on several workers at once
    passwd entry;
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return "/";
}

std::string listing_json(const FolderListing& listing, const std::string& home) {
    using model::json::append_string;
    std::string out = "{\"path\":";
    append_string(out, listing.path);
    out += ",\"parent\":";
    if (listing.parent) append_string(out, *listing.parent);
    else out += "null";
    out += ",\"home\":";
    append_string(out, home);
    out += ",\"entries\":[";
    out.reserve(out.size() + listing.entries.size() * 72);
    for (std::size_t k = 0; k < listing.entries.size(); ++k) {
        const FolderEntry& e = listing.entries[k];
        if (k) out += ',';
        out += "{\"name\":";
        append_string(out, e.name);
        out += e.folder ? ",\"kind\":\"folder\"" : ",\"kind\":\"file\"";
        out += ",\"size\":" + std::to_string(e.size);
        out += ",\"modified\":" + std::to_string(e.modified_ms) + "}";
    }
    return out + "]}";
}

}  // namespace lib
