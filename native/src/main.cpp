// Process entry: "plovex" starts the desktop program, "plovex --serve [--port N]" the browser
// front end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "lib/heap.h"
#include "lib/kernel_warm_up.h"
#include "lib/replace_file.h"
#include "lib/startup_log.h"
#include "platform/desktop.h"
#include "platform/parallel_workers.h"
#include "platform/serve.h"
#include "updater/http.h"
#include "updater/install.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: plovex [--serve [--port N]]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    lib::mark_start();
    lib::ignore_file_size_signal();
    lib::keep_kernel_blocks_in_heap();
    // Reads the install folder while /proc/self/exe still names it, and removes what an update
    // that was cut short left beside it.
    updater::clean_leftovers(updater::install_folder());
    std::vector<std::string> args(argv, argv + argc);
    bool serve = false;
    platform::ServeOptions options;
    options.argv = args;
    for (std::size_t k = 1; k < args.size(); ++k) {
        if (args[k] == "--serve") {
            serve = true;
        } else if (args[k] == "--port" && k + 1 < args.size()) {
            char* end = nullptr;
            unsigned long port = std::strtoul(args[k + 1].c_str(), &end, 10);
            if (*end != '\0' || port > 65535) return usage();
            options.port = static_cast<unsigned>(port);
            ++k;
        } else {
            return usage();
        }
    }
    if (!serve && options.port != 0) return usage();
    // The kernel's parallel workers and the system's proxy resolver (with its settings' worker)
    // start now, side by side, while threads are to be had; no more are started for them later.
    std::thread proxy_resolver;
    try {
        proxy_resolver = std::thread(updater::start_proxy_resolver);
    } catch (const std::system_error&) {
        updater::start_proxy_resolver();
    }
    platform::start_parallel_workers();
    if (proxy_resolver.joinable()) proxy_resolver.join();
    // The kernel warms up while the window and the page load, before the page asks it to.
    lib::start_kernel_warm_up();
    if (serve) return platform::serve(options);
    platform::DesktopOptions desktop;
    desktop.argv = args;
    return platform::run_desktop(std::move(desktop));
}
