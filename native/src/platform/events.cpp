#include "platform/events.h"

#include <map>

#include "platform/main_loop.h"

namespace platform {

namespace {
// Touched on the main thread only.
std::map<int, EventSink>& sinks() {
    static std::map<int, EventSink> s;
    return s;
}
int next_id = 1;
}  // namespace

int add_event_sink(EventSink sink) {
    int id = next_id++;
    sinks().emplace(id, std::move(sink));
    return id;
}

void remove_event_sink(int id) { sinks().erase(id); }

void emit_event(std::string name, std::string json_payload) {
    post_to_main([name = std::move(name), payload = std::move(json_payload)] {
        // copy: a sink may remove itself while being called
        auto current = sinks();
        for (auto& [id, sink] : current) sink(name, payload);
    });
}

}  // namespace platform
