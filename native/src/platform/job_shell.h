// The part of the command shell that both front ends share: the bounded job pools whose answers
// come back to the main loop, the cache folder and the restart.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lib/shell.h"
#include "platform/job_pools.h"

namespace platform {

class JobShell : public lib::Shell {
public:
    // `argv` is what the program was started with, for restarting it.
    explicit JobShell(std::vector<std::string> argv, unsigned workers = 0);
    void run_job(lib::JobKind kind, std::string name, std::function<lib::Answer()> job, lib::Reply reply) override;
    std::optional<std::string> cache_dir() override;
    void emit_event(std::string name, std::string json_payload) override;
    void restart() override;

private:
    std::vector<std::string> argv_;
    std::unique_ptr<JobPools> pools_;
};

}  // namespace platform
