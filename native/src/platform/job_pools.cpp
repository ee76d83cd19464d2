// The pools of the command shell's workers (see job_pools.h).
#include "platform/job_pools.h"

#include <algorithm>

namespace platform {

namespace {

// The network pool has this fixed size, whatever `workers` is, and gets no idle task.
constexpr unsigned kNetworkThreads = 2;

unsigned modelling_workers(unsigned workers) {
    return workers ? workers : std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

// Assembly gets half the modelling workers, rounded down but at least one: 8 modelling workers
// give 4, 1 gives max(1, 0) = 1. The modelling and assembly pools each keep their own copy of
// when_idle and run it after their own spells.
JobPools::JobPools(unsigned workers, std::function<void()> when_idle, std::chrono::milliseconds idle_after)
    : modelling_(modelling_workers(workers), when_idle, idle_after),
      assembly_(std::max(1u, modelling_workers(workers) / 2), when_idle, idle_after),
      network_(kNetworkThreads) {}

bool JobPools::submit(lib::JobKind kind, std::function<void()> task) {
    switch (kind) {
        case lib::JobKind::Assembly: return assembly_.submit(std::move(task));
        case lib::JobKind::Network: return network_.submit(std::move(task));
        // Modelling breaks out to the modelling pool below, as does any kind not listed.
        case lib::JobKind::Modelling: break;
    }
    return modelling_.submit(std::move(task));
}

unsigned JobPools::size(lib::JobKind kind) const {
    switch (kind) {
        case lib::JobKind::Assembly: return assembly_.size();
        case lib::JobKind::Network: return network_.size();
        case lib::JobKind::Modelling: break;
    }
    return modelling_.size();
}

}  // namespace platform
