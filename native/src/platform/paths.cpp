/*
 * Builds the cache and data folder paths by appending lib::app::identifier to GLib's user cache
 * and data folders.
 */
#include "platform/paths.h"

#include <glib.h>

#include "lib/app_config.h"

namespace platform {

std::string app_cache_dir() { return std::string(g_get_user_cache_dir()) + "/" + lib::app::identifier; }
std::string app_data_dir() { return std::string(g_get_user_data_dir()) + "/" + lib::app::identifier; }

}  // namespace platform
