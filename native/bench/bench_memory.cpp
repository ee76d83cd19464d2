// What the service's memory does over many rebuilds of one part: the tray, edited in turns among twelve values of
// its grid's hole so that most rebuilds replay the hole and its pattern, rebuilt by the service started in this
// program (its job pools, its checkpoint cache and the heap set and bounded as the program sets and bounds it), each
// edit sent as the page sends it once the last one's reply is in. `--in-process` sends the same edits one after
// another to a job pool as large as the machine without the service's HTTP; `--at-once` queues them all together on
// that pool, so that every worker rebuilds at once. After a warm-up of 100 rebuilds, prints the resident memory and
// the heap's figures (bytes in use, bytes free inside the heap) after 100 and after 10,000 rebuilds (goal: at most
// 5 MB more after 10,000) with the shapes the kernel's registry holds, then again after the idle service has handed
// the heap's free memory back, and how long the rebuilds took. Not a timed benchmark: one edit after another it takes
// over an hour on an idle machine (a shorter run for a quick look: a count under 10,000).
//
//     bench_memory [rebuilds] [--in-process | --at-once]      (default 10000 through the service)
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kernel.h"
#include "lib/heap.h"
#include "lib/rebuild_reply.h"
#include "platform/job_pool.h"
#include "recipes.h"
#include "service_client.h"

namespace {

// The process's resident memory in MB, all of it or (anonymous) only what is not mapped from files:
// the heap, the stacks, the kernel's own mappings, without the libraries' code.
double resident_mb(bool anonymous = false) {
    std::ifstream status("/proc/self/status");
    const std::string field = anonymous ? "RssAnon:" : "VmRSS:";
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + field.size()) / 1024.0;
    return 0;
}

double load_average() {
    double one_minute = 0;
    std::ifstream("/proc/loadavg") >> one_minute;
    return one_minute;
}

void print_memory(const char* when) {
    const struct mallinfo2 heap = mallinfo2();
    std::printf(
        "%-20s resident %6.1f MB (anonymous %6.1f)  heap in use %6.1f MB  free in heap %6.1f MB  mapped blocks "
        "%5.1f MB  shapes registered %zu\n",
        when, resident_mb(), resident_mb(true), double(heap.uordblks) / (1 << 20), double(heap.fordblks) / (1 << 20),
        double(heap.hblkhd) / (1 << 20), kernel::registry().size());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    lib::keep_kernel_blocks_in_heap();
    long rebuilds = 10000;
    enum class Route { service, in_process, at_once } route = Route::service;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--in-process") route = Route::in_process;
        else if (arg == "--at-once") route = Route::at_once;
        else rebuilds = std::atol(argv[k]);
    }
    constexpr long warm_up = 100;
    std::vector<std::string> versions, requests;
    for (int v = 0; v < 12; ++v) {
        versions.push_back(recipe::tray_document(3.5 + 0.1 * v));
        requests.push_back(bench_service::rebuild_args(versions.back(), "tray"));
    }
    std::string why;
    if (route == Route::service && !bench_service::start(why)) {
        std::fprintf(stderr, "the service did not start: %s\n", why.c_str());
        return 1;
    }

    std::mutex mutex;
    std::condition_variable done;
    long finished = 0, failed = 0;
    {
        std::optional<platform::JobPool> pool;
        if (route != Route::service) pool.emplace(0, lib::give_back_free_heap, lib::kIdleBeforeGivingBack);
        std::printf("tray rebuilds %s\n", route == Route::service      ? "through the service, one edit after another"
                                          : route == Route::in_process ? "on a job pool, one edit after another"
                                                                       : "on a job pool, all queued at once");
        const auto submit = [&](long i) {
            pool->submit([&, i] {
                const bool ok = lib::run_with_bounded_heap(
                    [&] { return lib::rebuild_blob(versions[std::size_t(i) % versions.size()]).has_value(); });
                std::lock_guard lock(mutex);
                failed += !ok;
                ++finished;
                done.notify_all();
            });
        };
        const auto wait_finished = [&](long count) {
            std::unique_lock lock(mutex);
            done.wait(lock, [&] { return finished == count; });
        };
        const auto run_until = [&](long until) {
            for (long i = finished; i < until; ++i) {
                switch (route) {
                    case Route::service:
                        failed += bench_service::call("rebuild", requests[std::size_t(i) % requests.size()]).status !=
                                  200;
                        ++finished;
                        break;
                    case Route::in_process:
                        // the reply is out and the worker waits again before the next edit comes
                        while (pool->idle_workers() < pool->size()) std::this_thread::yield();
                        submit(i);
                        wait_finished(i + 1);
                        break;
                    case Route::at_once: submit(i); break;
                }
            }
            if (route != Route::service) wait_finished(until);
        };
        run_until(warm_up);
        const auto start = std::chrono::steady_clock::now();
        const long first = std::min(100L, rebuilds);
        run_until(warm_up + first);
        print_memory(("after " + std::to_string(first) + " rebuilds").c_str());
        const double at_100 = resident_mb();
        for (long step = 1000; step < rebuilds; step += step < 4000 ? 1000 : 3000) {
            run_until(warm_up + step);
            print_memory(("after " + std::to_string(step) + " rebuilds").c_str());
        }
        run_until(warm_up + rebuilds);
        if (rebuilds > first) print_memory(("after " + std::to_string(rebuilds) + " rebuilds").c_str());
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "growth from the 100th to the %ldth rebuild: %.1f MB (goal: at most 5 MB); %ld failed; %ld rebuilds in "
            "%.0f s (load average %.1f)\n",
            rebuilds, resident_mb() - at_100, failed, rebuilds, took, load_average());
        std::this_thread::sleep_for(lib::kIdleBeforeGivingBack + std::chrono::seconds(1));
        print_memory("idle");
    }
    return failed == 0 ? 0 : 1;
}
