// The early warm-up (see kernel_warm_up.h).
#include "lib/kernel_warm_up.h"

#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "lib/rebuild_reply.h"

namespace lib {

namespace {

// The thread, joined when the program's statics are destroyed (also after std::exit).
struct WarmUpThread {
    std::thread thread;
    ~WarmUpThread() {
        if (thread.joinable()) thread.join();
    }
};

}  // namespace

const std::string& warm_up_document() {
    static const std::string doc =
        R"({"features":[)"
        R"({"id":"warm-s","name":"warm","type":"sketch","suppressed":false,)"
        R"("plane":{"origin":[0,0,0],"xDir":[1,0,0],"normal":[0,0,1]},"geom":[)"
        R"({"id":"warm-l1","k":"line","a":[0,0],"b":[20,0]},{"id":"warm-l2","k":"line","a":[20,0],"b":[20,20]},)"
        R"({"id":"warm-l3","k":"line","a":[20,20],"b":[0,20]},{"id":"warm-l4","k":"line","a":[0,20],"b":[0,0]},)"
        R"({"id":"warm-c1","k":"circle","c":[10,10],"r":4}],"regions":[)"
        R"({"loops":[[{"k":"line","a":[0,0],"b":[20,0]},{"k":"line","a":[20,0],"b":[20,20]},)"
        R"({"k":"line","a":[20,20],"b":[0,20]},{"k":"line","a":[0,20],"b":[0,0]}],)"
        R"([{"k":"circle","c":[10,10],"r":4}]],"area":0,"poly":[],"holes":[],"island":false},)"
        R"({"loops":[[{"k":"circle","c":[10,10],"r":4}]],"area":0,"poly":[],"holes":[],"island":false}]},)"
        R"({"id":"warm-e","name":"warm","type":"extrude","suppressed":false,"sketch":"warm-s","regions":[0],)"
        R"("distance":10,"distance2":0,"direction":"one","through":false,"reverse":false,"operation":"new"},)"
        R"({"id":"warm-f","name":"warm","type":"fillet","suppressed":false,"radius":1,)"
        R"("edges":[{"body":0,"p":[10,0,10]}]}],"meshes":[]})";
    return doc;
}

void start_kernel_warm_up() {
    static std::once_flag once;
    std::call_once(once, [] {
        static WarmUpThread warm;
        // What it makes is thrown away: only the work done on the way counts.
        try {
            warm.thread = std::thread(
                [] { (void)rebuild_blob(warm_up_document(), nullptr, std::nullopt, {}, nullptr); });
        } catch (const std::system_error&) {
            // no thread to be had: the first rebuild warms the kernel up itself
        }
    });
}

}  // namespace lib
