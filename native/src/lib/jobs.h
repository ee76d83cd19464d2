// The long jobs that the dispatcher hands to blocking workers. Each takes its read arguments by
// value (the job owns them) and answers its result or its error text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lib/answer.h"
#include "lib/args.h"

namespace lib {

// own_path: the document's own file, or empty when it has none.
Answer rebuild_job(std::string doc, std::string own_path = {});
Answer project_views_job(std::string doc, std::string views);
Answer export_model_job(std::string doc, std::string path, std::string format,
                        std::optional<std::vector<std::string>> names, std::optional<std::vector<Color>> colors,
                        std::optional<std::string> name);
Answer convert_inventor_job(std::string path, std::string folder);
Answer assembly_request_job(std::string kind, std::string body);
Answer update_check_job();
Answer update_install_job();

// Runs a job and turns anything it throws into the report of its breakdown:
// "job `<name>` broke down: <what it threw>".
Answer run_guarded(const std::string& name, const std::function<Answer()>& job);

}  // namespace lib
