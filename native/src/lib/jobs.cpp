// The long jobs (the export_model job is in lib/export_model.cpp, the projection of drawing views
// in lib/project_views.cpp; the assembly request job is the assembly service's, assembly/job.cpp).
#include "lib/jobs.h"

#include <Standard_Failure.hxx>

#include <exception>
#include <system_error>

#include "lib/app_config.h"
#include "lib/inventor.h"
#include "lib/parse.h"
#include "lib/project_views.h"
#include "lib/rebuild_reply.h"
#include "model/json_writer.h"
#include "updater/check_flight.h"
#include "updater/updater.h"

namespace lib {

// Rebuilds under rebuild_limit() and hands on the reply's bytes, or the rebuild's error text
// unchanged.
Answer rebuild_job(std::string doc, const rebuild::Cancel* cancel, std::string own_path) {
    auto reply = rebuild_blob(std::move(doc), cancel, rebuild_limit(), own_path);
    if (!reply) return Answer::error(std::move(reply.error()));
    return Answer::bytes(std::move(*reply));
}

// Projection failures of single views stay inside the JSON; only document, request or model errors
// become the job's error.
Answer project_views_job(std::string doc, std::string views) {
    auto projected = project_views_sync(doc, views);
    if (!projected) return Answer::error(std::move(projected.error()));
    return Answer::json(write_views(*projected));
}

// The cached STEP path comes back as a JSON string.
Answer convert_inventor_job(std::string path, std::string folder) {
    auto step = inventor::to_step(path, folder);
    if (!step) return Answer::error(std::move(step.error()));
    return Answer::json(model::json::write_string(*step));
}

namespace {

// The running program as the update server is told of it.
updater::Program this_program() { return {app::version, std::string(app::product_name) + "/" + app::version}; }

}  // namespace

std::function<Answer()> update_check_job() {
    // The ticket is joined here, when the job is made as its request arrives, not when a worker
    // later runs the returned function.
    return [ticket = updater::check_flight().join()]() mutable {
        // The callable reads the program's options, then runs the check against
        // updater::pending(); a failure in either becomes the job's error.
        auto result = ticket.answer([]() -> updater::CheckFlight::Result {
            auto options = updater::program_options(this_program());
            if (!options) return std::unexpected(options.error());
            return updater::check(updater::pending(), *options);
        });
        return result ? Answer::json(std::move(*result)) : Answer::error(result.error());
    };
}

Answer update_install_job(const std::function<void(std::string, std::string)>& emit, const rebuild::Cancel* cancel) {
    auto options = updater::program_options(this_program());
    if (!options) return Answer::error(options.error());
    auto installed = updater::install(
        updater::pending(), *options,
        [&emit](std::uint64_t got, std::optional<std::uint64_t> total) {
            // Payload example: "[1048576,4194304]", or "[1048576,null]" when the total size is
            // unknown.
            emit("update-progress", "[" + std::to_string(got) + "," + (total ? std::to_string(*total) : "null") + "]");
        },
        [cancel] { return cancel && cancel->cancelled(); });
    return installed ? Answer::null() : Answer::error(installed.error());
}

// Standard_Failure is caught first by its own type; std::system_error must precede std::exception,
// which would otherwise catch it. Example: "job `rebuild` broke down: <type name>: <message>", the
// colon part left out when the message is empty.
Answer run_guarded(const std::string& name, const std::function<Answer()>& job) {
    const std::string prefix = "job `" + name + "` broke down: ";
    try {
        return job();
    } catch (const Standard_Failure& e) {
        const char* msg = e.GetMessageString();
        return Answer::error(prefix + e.DynamicType()->Name() + (msg && *msg ? std::string(": ") + msg : ""));
    } catch (const std::system_error& e) {
        // a thread the job needed could not be started
        if (e.code() == std::errc::resource_unavailable_try_again)
            return Answer::error("job `" + name +
                                 "` could not start a thread: the program is at its system's thread limit");
        return Answer::error(prefix + e.what());
    } catch (const std::exception& e) {
        return Answer::error(prefix + e.what());
    } catch (...) {
        return Answer::error(prefix + "unknown exception");
    }
}

}  // namespace lib
