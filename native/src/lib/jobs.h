// The long jobs that the dispatcher hands to blocking workers. Each takes its read arguments by
// value (the job owns them) and answers its result or its error text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lib/answer.h"
#include "lib/args.h"
#include "rebuild/stop.h"

namespace lib {

// The rebuild reply under the limit of lib::rebuild_limit(); the cancel's reason once `cancel` (may
// be null) is cancelled. own_path: the document's own file, or empty when it has none.
Answer rebuild_job(std::string doc, const rebuild::Cancel* cancel = nullptr, std::string own_path = {});
Answer project_views_job(std::string doc, std::string views);
// The colours come checked: the command refuses one outside 0..1 (lib/export_colours.h).
Answer export_model_job(std::string doc, std::string path, std::string format,
                        std::optional<std::vector<std::string>> names, std::optional<std::vector<Color>> colors,
                        std::optional<std::string> name);
Answer convert_inventor_job(std::string path, std::string folder);
// The update check, called as its request arrives: the job shares the answer of a check asked
// before it and not yet answered (updater::CheckFlight).
std::function<Answer()> update_check_job();
// Sends each download step as the event "update-progress" through `emit` (name, JSON payload); stops
// once `cancel` (may be null) is cancelled.
Answer update_install_job(const std::function<void(std::string, std::string)>& emit,
                          const rebuild::Cancel* cancel = nullptr);

// Runs a job and turns anything it throws into the report of its breakdown:
// "job `<name>` broke down: <what it threw>".
Answer run_guarded(const std::string& name, const std::function<Answer()>& job);

}  // namespace lib
