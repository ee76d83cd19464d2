// Where the program is installed and how a new tree replaces it. The install folder is the one the
// running executable was started from, read once at start (after the swap /proc/self/exe names the
// old file). Work happens in a folder beside it, ".<name>.update-<pid>-XXXXXX", so that the swap is a
// rename within one file system; that folder goes away on every outcome, and one left by a killed
// program is removed at the next start.
#pragma once

#include <expected>
#include <string>

namespace updater {

// The running executable's path and folder, as read at the first call.
const std::string& installed_executable();
const std::string& install_folder();

// Refuses a folder (or a parent) the user cannot write, naming it.
std::expected<void, std::string> check_writable(const std::string& folder);

// Makes the work folder beside `folder`.
std::expected<std::string, std::string> make_work_folder(const std::string& folder);

// Exchanges the unpacked tree with the install folder in one rename.
std::expected<void, std::string> swap_in(const std::string& tree, const std::string& folder);

// Removes a folder and everything under it, without following links.
void remove_tree(const std::string& path);

// Removes the work folders beside `folder` whose program is no longer running.
void clean_leftovers(const std::string& folder);

}  // namespace updater
