#include "platform/watchdog.h"

#include <memory>
#include <system_error>
#include <thread>

#include "platform/main_loop.h"

namespace platform {

void watchdog_fire(WindowControl& windows) {
    if (auto visible = windows.is_visible("main"); visible && !*visible) windows.show_window("main", false);
    windows.close_window("splash");
}

void start_watchdog(std::chrono::milliseconds delay, std::function<void()> fire) {
    // Detached: a program that ends first simply takes the sleeping thread with it.
    auto shared_fire = std::make_shared<std::function<void()>>(std::move(fire));
    try {
        std::thread([delay, shared_fire] {
            std::this_thread::sleep_for(delay);
            post_to_main(std::move(*shared_fire));
        }).detach();
    } catch (const std::system_error&) {
        // No thread to wait on: it fires now rather than never.
        post_to_main(std::move(*shared_fire));
    }
}

}  // namespace platform
