// The command dispatcher: the one entry point for every call of the workbench.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "lib/answer.h"
#include "lib/shell.h"
#include "rebuild/stop.h"

namespace lib {

// Looks the command up (exact, case-sensitive), reads its arguments and answers the call through
// `reply`: at once for main-thread commands, later for jobs. Answers false, without calling
// `reply`, when the name is not a command (the front end then answers its own "not found").
// `cancel` (may be null) is how the front end tells a job that its client went away: a job that
// can stop early (a rebuild) then does; its answer still reaches `reply`.
inline constexpr const char* kClientGoneText = "the call was cancelled: its client went away";

bool dispatch(std::string_view name, std::string_view args_json, Shell& shell, Reply reply,
              std::shared_ptr<rebuild::Cancel> cancel = nullptr);

// Whether `name` is one of the commands (exact, case-sensitive).
bool is_command(std::string_view name);

// The names of all commands, in table order.
std::vector<std::string_view> command_names();

}  // namespace lib
