/*
 * Holds the two window specifications in one function-local static table, which is built on the
 * first call and returned by reference so that every caller sees the same rows.
 */
#include "platform/window_settings.h"

namespace platform {

const std::vector<WindowSettings>& window_settings() {
    // The splash row leaves min_width and min_height at 0, meaning no minimum.
    static const std::vector<WindowSettings> specs = {
        {.label = "main",
         .page = "/index.html",
         .title = "Plovex",
         .width = 1500,
         .height = 940,
         .min_width = 1000,
         .min_height = 640,
         .centred = false,
         .visible_at_start = false,
         .resizable = true,
         .decorated = true,
         .keep_above = false,
         .dark_theme = true},
        {.label = "splash",
         .page = "/splash.html",
         .title = "Plovex",
         .width = 800,
         .height = 452,
         .centred = true,
         .visible_at_start = true,
         .resizable = false,
         .decorated = false,
         .keep_above = true,
         .dark_theme = false},
    };
    return specs;
}

}  // namespace platform
