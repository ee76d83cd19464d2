// Hands work from any thread to the GLib main loop of the main thread.
#pragma once

#include <functional>

namespace platform {

// Runs `fn` on the main thread, in the default main context, soon.
void post_to_main(std::function<void()> fn);

}  // namespace platform
