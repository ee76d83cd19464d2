// The two windows of the desktop program, as the configuration fixes them: created in table
// order, "main" hidden while it loads the workbench, "splash" shown at once on top of it.
#pragma once

#include <string_view>
#include <vector>

namespace platform {

struct WindowSettings {
    std::string_view label;
    std::string_view page;  // path in the embedded workbench
    std::string_view title;
    int width = 0;
    int height = 0;
    int min_width = 0;  // 0: no minimum
    int min_height = 0;
    bool centred = false;
    bool visible_at_start = false;
    bool resizable = true;
    bool decorated = true;
    bool keep_above = false;
    bool dark_theme = false;
};

// "main" then "splash".
const std::vector<WindowSettings>& window_settings();

// Behind every page, before it paints: #0e0e10.
inline constexpr double window_background[3] = {0x0e / 255.0, 0x0e / 255.0, 0x10 / 255.0};

}  // namespace platform
