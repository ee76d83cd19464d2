// The blocking workers of the command shell, one pool per kind of job (lib::JobKind): modelling
// work on one worker per core; assembly requests on half as many workers of their own (at least
// one), so that they never hold the workers a rebuild needs; work that waits on the network on
// two threads of its own. Each pool runs its jobs in order of arrival.
#pragma once

#include <chrono>
#include <functional>

#include "lib/shell.h"
#include "platform/job_pool.h"

namespace platform {

class JobPools {
public:
    // `workers`: the modelling workers, 0 meaning one per core. `when_idle`, when given, runs after
    // each spell of modelling or assembly work, `idle_after` after its last job (see JobPool).
    explicit JobPools(unsigned workers = 0, std::function<void()> when_idle = {},
                      std::chrono::milliseconds idle_after = std::chrono::seconds(2));

    // Queues a task on the pool of its kind. Tasks must not throw. Answers false, leaving the task,
    // when that pool has no thread and none can be started.
    bool submit(lib::JobKind kind, std::function<void()> task);

    unsigned size(lib::JobKind kind) const;

private:
    JobPool modelling_;
    JobPool assembly_;
    JobPool network_;
};

}  // namespace platform
