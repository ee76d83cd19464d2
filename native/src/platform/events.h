// Events from the service to the workbench ("update-progress"). Each front end registers a sink;
// emitting from any thread delivers on the main thread to every sink.
#pragma once

#include <functional>
#include <string>

namespace platform {

using EventSink = std::function<void(const std::string& name, const std::string& json_payload)>;

// Returns an id for remove_event_sink. Main thread only.
int add_event_sink(EventSink sink);
void remove_event_sink(int id);

// Any thread.
void emit_event(std::string name, std::string json_payload);

}  // namespace platform
