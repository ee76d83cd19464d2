#include "platform/job_shell.h"

#include "lib/heap.h"
#include "platform/events.h"
#include "platform/main_loop.h"
#include "platform/paths.h"
#include "platform/restart.h"

namespace platform {

JobShell::JobShell(std::vector<std::string> argv, unsigned workers)
    : argv_(std::move(argv)),
      pools_(std::make_unique<JobPools>(workers, lib::give_back_free_heap, lib::kIdleBeforeGivingBack)) {}

void JobShell::run_job(lib::JobKind kind, std::string /*name*/, std::function<lib::Answer()> job, lib::Reply reply) {
    // The job is already guarded by the dispatcher: it never throws.
    // The reply is shared: a task that no thread takes leaves it to be answered here.
    auto shared_reply = std::make_shared<lib::Reply>(std::move(reply));
    const bool taken = pools_->submit(kind, [kind, job = std::move(job), shared_reply]() mutable {
        // Modelling and assembly jobs run under the heap's bounds; network work takes little.
        auto answer = std::make_shared<lib::Answer>(kind == lib::JobKind::Network ? job()
                                                                                  : lib::run_with_bounded_heap(job));
        post_to_main([answer, shared_reply] { (*shared_reply)(std::move(*answer)); });
    });
    if (!taken) post_to_main([shared_reply] { (*shared_reply)(lib::Answer::error(kNoThreadForJobText)); });
}

std::optional<std::string> JobShell::cache_dir() {
    std::string dir = app_cache_dir();
    if (dir.empty()) return std::nullopt;
    return dir;
}

void JobShell::emit_event(std::string name, std::string json_payload) {
    platform::emit_event(std::move(name), std::move(json_payload));
}

void JobShell::restart() { restart_in_place(argv_); }

}  // namespace platform
