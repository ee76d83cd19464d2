#include "platform/watchdog.h"

#include <thread>

#include "platform/main_loop.h"

namespace platform {

void watchdog_fire(WindowControl& windows) {
    if (auto visible = windows.is_visible("main"); visible && !*visible) windows.show_window("main", false);
    windows.close_window("splash");
}

void start_watchdog(std::chrono::milliseconds delay, std::function<void()> fire) {
    // Detached: a program that ends first simply takes the sleeping thread with it.
    std::thread([delay, fire = std::move(fire)]() mutable {
        std::this_thread::sleep_for(delay);
        post_to_main(std::move(fire));
    }).detach();
}

}  // namespace platform
