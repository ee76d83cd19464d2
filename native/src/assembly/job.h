// Assembly requests as jobs, bounded as the rebuild is: the job is cancelled when its client goes
// (the front end's cancel), a request on a lane replaces the one still running or waiting there
// (a client names one lane per kind it asks), and the whole request, the rebuilds of its parts
// included, runs under the rebuild's wall-clock limit (PLOVEX_REBUILD_SECONDS). The front ends run
// these jobs on workers of their own (lib::JobKind::Assembly), never on all the workers a rebuild
// needs.
#pragma once

#include <string>
#include <string_view>

#include "lib/answer.h"
#include "lib/rebuild_lanes.h"
#include "rebuild/stop.h"

namespace assembly {

// The reason a replaced assembly request answers.
inline constexpr const char* kReplacedText = "the assembly request was cancelled: a newer request replaced it";

// The lanes of this process's assembly requests.
lib::RebuildLanes& lanes();

// What the limit's message calls a request of that kind (its row's work): "the interference check
// took longer than 120 s"; "the assembly request" for a name that is no kind.
std::string_view work(std::string_view kind);

// The answer of one request; `cancel` (may be null) stops it early with its reason.
lib::Answer job(std::string kind, std::string body, const rebuild::Cancel* cancel = nullptr);

}  // namespace assembly
