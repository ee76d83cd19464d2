// What the commands need of the front end that serves them (the desktop windows or the browser
// server): the blocking workers, the windows, the cache folder and the restart.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lib/answer.h"

namespace lib {

// Which blocking workers a job takes. Modelling work (rebuilds, file work, projections of a part)
// takes the workers, one per core. Assembly requests take workers of their own, fewer than those,
// so that however many run, a rebuild finds a worker. Work that waits on the network (the update
// check and download) takes threads of its own, so that a slow server never holds a worker that
// modelling needs.
enum class JobKind { Modelling, Assembly, Network };

class Shell {
public:
    virtual ~Shell() = default;

    // Runs `job` on a blocking worker of its kind; its answer (or the report of its breakdown)
    // reaches `reply` on the main thread.
    virtual void run_job(JobKind kind, std::string name, std::function<Answer()> job, Reply reply) = 0;

    // Window requests by label ("main", "splash"); each answers false when there is no such window.
    virtual bool show_window(std::string_view label, bool focus) = 0;
    virtual bool close_window(std::string_view label) = 0;
    virtual bool eval_in_window(std::string_view label, const std::string& script) = 0;

    // The application cache folder, or nothing when it cannot be resolved.
    virtual std::optional<std::string> cache_dir() = 0;

    // Sends an event to every window or page; any thread. A front end without them drops it.
    virtual void emit_event(std::string /*name*/, std::string /*json_payload*/) {}

    // Replaces the running program with a fresh start of itself.
    virtual void restart() = 0;

    // Whether the dialogs of POST <base>/dialog/<kind> are answered for the page (the desktop's own
    // dialogs, or answers preset by a test); false when the page must draw them itself.
    virtual bool native_dialogs() { return true; }

    // Why this front end cannot restart the program, or nothing when it can.
    virtual std::optional<std::string> restart_refusal() { return std::nullopt; }
};

}  // namespace lib
