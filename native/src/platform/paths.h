// The program's folders on Linux.
#pragma once

#include <string>

namespace platform {

// $XDG_CACHE_HOME/<identifier> (the application cache folder).
std::string app_cache_dir();
// $XDG_DATA_HOME/<identifier> (web-view data such as local storage).
std::string app_data_dir();

}  // namespace platform
