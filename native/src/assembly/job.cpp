// The assembly request job (see job.h): its stop, the kernel's stop test and the lanes.
#include "assembly/job.h"

#include <functional>

#include "assembly/request.h"
#include "bridge/stop.h"
#include "lib/rebuild_reply.h"

namespace assembly {

// A function-local static, built on the first call, so the process has one set of lanes whose
// replaced requests answer with kReplacedText.
lib::RebuildLanes& lanes() {
    static lib::RebuildLanes lanes(kReplacedText);
    return lanes;
}

std::string_view work(std::string_view kind) {
    const RequestKind* known = request_kind(kind);
    return known ? known->work : "the assembly request";
}

lib::Answer job(std::string kind, std::string body, const rebuild::Cancel* cancel) {
    using lib::Answer;
    // An already cancelled job answers its reason without starting.
    if (cancel && cancel->cancelled()) return Answer::error(cancel->why());
    const rebuild::Stop stop(cancel, lib::rebuild_limit(), std::string(work(kind)));
    const std::function<bool()> test = [&stop] { return stop.requested(); };
    // The test holds stop by reference; declared after stop, the scope ends first, so the kernel
    // never asks a destroyed stop.
    const occt::StopScope scope(test);
    auto answer = request(kind, body, &stop);
    if (!answer) return Answer::error(std::move(answer.error()));
    return Answer::json(std::move(*answer));
}

}  // namespace assembly
