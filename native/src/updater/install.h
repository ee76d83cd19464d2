// Where the program is installed and how a new tree replaces it. The install folder is the one the
// running executable was started from, read once at start (after the swap /proc/self/exe names the
// old file). Work happens in a folder beside it, ".<name>.update-<pid>-XXXXXX-<check>", so that the
// swap is a rename within one file system: the installing program's number, six random letters or
// digits, and 16 hex digits that tie the name to the very folder (a check over the name before
// them, the folder's inode number and its birth time). That folder goes away on every outcome; one left by a killed
// program is removed at the next start when it is a folder of this user that passes its check and
// its program is no longer running. Anything else beside the install folder stays, whatever its
// name: a user's ".<name>.update-notes", a copy of a work folder, another user's. A program killed
// between making its work folder and naming it leaves an empty folder that no start removes.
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

// Removes the work folders beside `folder` that this program made and whose program is no longer
// running.
void clean_leftovers(const std::string& folder);

}  // namespace updater
