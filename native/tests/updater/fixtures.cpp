/*
 * Builds, at run time, everything the updater tests need: minisign keys made by the minisign
 * program in fresh temporary folders, signatures read back from the .minisig file minisign writes
 * beside the signed file, gzip-compressed pax packages written member by member with libarchive,
 * and snapshots that turn a folder into a map from relative path to a one-line description. Two
 * trees therefore compare with ==. Each key is made once per process and its folder is removed at
 * exit. sign needs a KeyPair from key(), whose secret_path it passes to minisign.
 */
#include "fixtures.h"

#include <archive.h>
#include <archive_entry.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <glib.h>

namespace updater_test {

namespace {

// Any nonzero status from the shell, a missing minisign program included, becomes an exception, so
// a fixture never goes on without its key or signature files.
void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// The keys' folders go away with the test program.
std::vector<std::string>& key_folders() {
    // A function-local static, so the list exists before the first make_key however static
    // initialisation is ordered.
    static std::vector<std::string> folders;
    return folders;
}

KeyPair make_key() {
    const std::string dir = temp_folder();
    // The clean-up is registered only with the first key, so the handler is installed once and
    // removes every folder recorded by the time the program exits.
    if (key_folders().empty())
        std::atexit([] {
            for (const auto& folder : key_folders()) std::system(("rm -rf '" + folder + "'").c_str());
        });
    key_folders().push_back(dir);
    // -W makes the secret key without a password, so later signing runs with no prompt.
    run("minisign -G -W -p " + dir + "/key.pub -s " + dir + "/key.sec > /dev/null");
    return {base64(read_file(dir + "/key.pub")), dir + "/key.sec"};
}

void walk(const std::string& root, const std::string& rel, std::map<std::string, std::string>& out) {
    DIR* dir = ::opendir((root + rel).c_str());
    if (!dir) return;
    // Names are gathered and the stream is closed before any recursion, so only one directory
    // stream is open at a time.
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    ::closedir(dir);
    for (const auto& name : names) {
        const std::string path = rel + "/" + name;
        struct stat st {};
        ::lstat((root + path).c_str(), &st);
        // lstat describes a link itself, not its target. The mode keeps permission and special
        // bits and is printed in decimal, so 0755 reads 493 and 0644 reads 420.
        const std::string mode = std::to_string(st.st_mode & 07777);
        if (S_ISDIR(st.st_mode)) {
            out[path] = "folder " + mode;
            walk(root, path, out);
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink((root + path).c_str(), target, sizeof target);
            // readlink does not terminate the buffer, so only the n bytes it returned are kept; a
            // failure (-1) gives an empty target.
            out[path] = "link " + std::string(target, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        } else if (S_ISREG(st.st_mode)) {
            out[path] = "file " + mode + " " + read_file(root + path);
        } else {
            // Fifos and other kinds record only their kind, with no mode.
            out[path] = "other";
        }
    }
}

}  // namespace

std::string temp_folder() {
    std::string templ = std::string(g_get_tmp_dir()) + "/plovex-updater-test-XXXXXX";
    // mkdtemp replaces the six X's in place, so the string now holds the created folder's path.
    if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp");
    return templ;
}

const KeyPair& key(int which) {
    // Both keys are made on the first call, whichever index is asked for; `which` must be 0 or 1.
    static const KeyPair keys[] = {make_key(), make_key()};
    return keys[which];
}

std::string sign(const std::string& file, const KeyPair& key, const std::string& trusted_comment) {
    const std::string sig = file + ".minisig";
    run("minisign -S -s " + key.secret_path + " -m " + file + " -x " + sig + " -t '" + trusted_comment +
        "' > /dev/null");
    return base64(read_file(sig));
}

void write_package(const std::string& path, const std::vector<Entry>& entries) {
    archive* a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
    if (archive_write_open_filename(a, path.c_str()) != ARCHIVE_OK) throw std::runtime_error("package");
    for (const auto& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path.c_str());
        archive_entry_set_perm(entry, e.mode);
        archive_entry_set_mtime(entry, 1700000000, 0);
        switch (e.kind) {
            case Entry::File:
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_size(entry, static_cast<la_int64_t>(e.data.size()));
                break;
            case Entry::Folder: archive_entry_set_filetype(entry, AE_IFDIR); break;
            case Entry::Symlink:
                archive_entry_set_filetype(entry, AE_IFLNK);
                archive_entry_set_symlink(entry, e.data.c_str());
                break;
            case Entry::Hardlink:
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_hardlink(entry, e.data.c_str());
                archive_entry_set_size(entry, 0);
                break;
            case Entry::Fifo: archive_entry_set_filetype(entry, AE_IFIFO); break;
        }
        archive_write_header(a, entry);
        // Only regular files carry a body. A hard link is written with size zero, so nothing
        // follows its header.
        if (e.kind == Entry::File) archive_write_data(a, e.data.data(), e.data.size());
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
}

std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> out;
    walk(folder, "", out);
    return out;
}

std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    ::closedir(dir);
    // Sorted so comparisons with a literal vector do not depend on readdir's order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string read_file(const std::string& path) {
    // A file that cannot be opened reads as an empty string rather than failing.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& bytes, unsigned mode) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // chmod runs. chmod then sets the mode exactly, whatever the umask.
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
}

std::string base64(const std::string& bytes) {
    // g_base64_encode allocates its result; it is copied into a std::string before g_free releases
    // it.
    gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    std::string out = text;
    g_free(text);
    return out;
}

}  // namespace updater_test
