// What the updater's tests build at run time: minisign keys (made by the minisign program, never
// stored), packages with any members (written with libarchive), signatures, and snapshots of
// folders to compare byte for byte.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace updater_test {

// A fresh folder under the system's temporary folder.
std::string temp_folder();

struct KeyPair {
    std::string public_key;  // base64 of the two-line public key file
    std::string secret_path;
};
// Two different keys, made once per test program.
const KeyPair& key(int which);

// Signs `file` with minisign and answers the base64 of the whole ".minisig" file.
std::string sign(const std::string& file, const KeyPair& key, const std::string& trusted_comment);

struct Entry {
    enum Kind { File, Folder, Symlink, Hardlink, Fifo } kind = File;
    std::string path;
    std::string data;  // a file's bytes, a link's target
    unsigned mode = 0644;
};
void write_package(const std::string& path, const std::vector<Entry>& entries);

// Every path under `folder` with its kind, mode and bytes or link target.
std::map<std::string, std::string> snapshot(const std::string& folder);
// The names in a folder, sorted.
std::vector<std::string> listing(const std::string& folder);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes, unsigned mode = 0644);
std::string base64(const std::string& bytes);

// Sets or clears environment variables for one test (the test program has no other threads
// reading them while it does).
class Env {
public:
    void set(const char* name, const char* value) {
        saved_.emplace_back(name, std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~Env() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace updater_test
