// The assembly request job (see assembly_job.h): its stop, the kernel's stop test and the lanes.
#include "assembly/job.h"

#include <functional>

#include "assembly/request.h"
#include "bridge/stop.h"
#include "lib/rebuild_reply.h"

namespace lib {

RebuildLanes& assembly_lanes() {
    static RebuildLanes lanes(kAssemblyReplacedText);
    return lanes;
}

std::string assembly_work(std::string_view kind) {
    if (kind == "interference") return "the interference check";
    if (kind == "project") return "the projection of the assembly";
    if (kind == "export") return "the assembly export";
    return "the assembly request";
}

Answer assembly_request_job(std::string kind, std::string body, const rebuild::Cancel* cancel) {
    if (cancel && cancel->cancelled()) return Answer::error(cancel->why());
    const rebuild::Stop stop(cancel, rebuild_limit(), assembly_work(kind));
    const std::function<bool()> test = [&stop] { return stop.requested(); };
    const occt::StopScope scope(test);
    auto answer = assembly::request(kind, body, &stop);
    if (!answer) return Answer::error(std::move(answer.error()));
    return Answer::json(std::move(*answer));
}

}  // namespace lib
