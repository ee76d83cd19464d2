// The command table: names, arguments by key, where each command runs, and its work, which takes
// its arguments by the keys of its row.
#include "commands/commands.h"

#include <functional>
#include <vector>

#include "assembly/job.h"
#include "lib/args.h"
#include "lib/export_colours.h"
#include "lib/file_commands.h"
#include "lib/folder_listing.h"
#include "lib/jobs.h"
#include "lib/rebuild_lanes.h"
#include "lib/startup_log.h"
#include "model/json_writer.h"

namespace lib {

namespace {

enum class Where { Main, Job };

// A main-thread command answers at once; a job command prepares the job (or refuses the call).
using MainWork = std::function<Answer(Args&, Shell&)>;
using JobWork = std::function<std::expected<std::function<Answer()>, std::string>(Args&, Shell&)>;
// A job that can stop early is prepared with the call's cancel.
using CancelableWork = std::function<std::expected<std::function<Answer()>, std::string>(
    Args&, Shell&, const std::shared_ptr<rebuild::Cancel>&)>;

struct Command {
    std::string_view name;
    std::vector<ArgSpec> args;
    Where where;
    MainWork main;
    JobWork job;
    CancelableWork cancelable = {};
    JobKind kind = JobKind::Modelling;
};

// A text from the page as the start-up log may show it: one line, with control characters (line
// breaks, terminal escapes, C1 controls) written as escapes, so a page cannot forge a log line or
// steer the terminal, and no longer than a line should be.
std::string loggable(std::string_view text) {
    constexpr std::size_t most = 500;
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (out.size() >= most && (c & 0xC0) != 0x80) {
            out += "\u2026";
            break;
        }
        const bool c1 = c == 0xC2 && k + 1 < text.size() && static_cast<unsigned char>(text[k + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[k + 1]) <= 0x9F;
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7F) out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        else if (c1) {
            const auto next = static_cast<unsigned char>(text[++k]);
            out += std::string("\\u00") + hex[next >> 4] + hex[next & 15];
        } else out += static_cast<char>(c);
    }
    return out;
}

Answer from_file(const FileResult& r) { return r ? Answer::null() : Answer::error(r.error()); }

const std::vector<Command>& table() {
    static const std::vector<Command> commands = {
        // A rebuild on a lane replaces the one running or waiting there (see rebuild_lanes.h). path: the
        // document's own file, when it has one, so that a derive leading back to it fails.
        {"rebuild", {{"doc", ArgType::Text}, {"lane", ArgType::Text, true}, {"path", ArgType::Text, true}},
         Where::Job, {}, {},
         [](Args& a, Shell&, const std::shared_ptr<rebuild::Cancel>& cancel)
             -> std::expected<std::function<Answer()>, std::string> {
             auto lane = a.take<std::string>("lane");
             if (lane) rebuild_lanes().enter(*lane, cancel);
             return [doc = std::move(a.text("doc")), lane = std::move(lane), path = a.take<std::string>("path").value_or(""),
                     cancel]() mutable {
                 struct Leave {
                     const std::optional<std::string>& lane;
                     const rebuild::Cancel* cancel;
                     ~Leave() {
                         if (lane) rebuild_lanes().leave(*lane, cancel);
                     }
                 } leave{lane, cancel.get()};
                 return rebuild_job(std::move(doc), cancel.get(), std::move(path));
             };
         }},
        {"project_views", {{"doc", ArgType::Text}, {"views", ArgType::Json}}, Where::Job, {},
         [](Args& a, Shell&) -> std::expected<std::function<Answer()>, std::string> {
             return [doc = std::move(a.text("doc")), views = std::move(a.json("views"))]() mutable {
                 return project_views_job(std::move(doc), std::move(views));
             };
         }},
        {"export_model",
         {{"doc", ArgType::Text},
          {"path", ArgType::Text},
          {"format", ArgType::Text},
          {"names", ArgType::TextList, true},
          {"colors", ArgType::ColorList, true},
          {"name", ArgType::Text, true}},
         Where::Job, {},
         [](Args& a, Shell&) -> std::expected<std::function<Answer()>, std::string> {
             auto colors = a.take<std::vector<Color>>("colors");
             if (colors)
                 if (auto refused = colour_refusal(*colors)) return std::unexpected(std::move(*refused));
             return [doc = std::move(a.text("doc")), path = std::move(a.text("path")), format = std::move(a.text("format")),
                     names = a.take<std::vector<std::string>>("names"), colors = std::move(colors),
                     name = a.take<std::string>("name")]() mutable {
                 return export_model_job(std::move(doc), std::move(path), std::move(format), std::move(names),
                                         std::move(colors), std::move(name));
             };
         }},
        {"convert_inventor", {{"path", ArgType::Text}}, Where::Job, {},
         [](Args& a, Shell& shell) -> std::expected<std::function<Answer()>, std::string> {
             auto cache = shell.cache_dir();
             if (!cache) return std::unexpected(std::string("unknown path: the application cache folder"));
             return [path = std::move(a.text("path")), folder = *cache + "/inventor"]() mutable {
                 return convert_inventor_job(std::move(path), std::move(folder));
             };
         }},
        // A request on a lane replaces the one running or waiting there, as a rebuild does.
        {"assembly_request",
         {{"kind", ArgType::Text}, {"body", ArgType::Text}, {"lane", ArgType::Text, true}},
         Where::Job,
         {},
         {},
         [](Args& a, Shell&, const std::shared_ptr<rebuild::Cancel>& cancel)
             -> std::expected<std::function<Answer()>, std::string> {
             auto lane = a.take<std::string>("lane");
             if (lane) assembly::lanes().enter(*lane, cancel);
             return [kind = std::move(a.text("kind")), body = std::move(a.text("body")), lane = std::move(lane),
                     cancel]() mutable {
                 struct Leave {
                     const std::optional<std::string>& lane;
                     const rebuild::Cancel* cancel;
                     ~Leave() {
                         if (lane) assembly::lanes().leave(*lane, cancel);
                     }
                 } leave{lane, cancel.get()};
                 return assembly::job(std::move(kind), std::move(body), cancel.get());
             };
         },
         JobKind::Assembly},
        {"update_check", {}, Where::Job, {},
         [](Args&, Shell&) -> std::expected<std::function<Answer()>, std::string> { return update_check_job(); }, {},
         JobKind::Network},
        // An install stops when its caller goes.
        {"update_install", {}, Where::Job, {}, {},
         [](Args&, Shell& shell, const std::shared_ptr<rebuild::Cancel>& cancel)
             -> std::expected<std::function<Answer()>, std::string> {
             return [&shell, cancel] {
                 return update_install_job(
                     [&shell](std::string name, std::string payload) {
                         shell.emit_event(std::move(name), std::move(payload));
                     },
                     cancel.get());
             };
         },
         JobKind::Network},
        {"update_restart", {}, Where::Main,
         [](Args&, Shell& shell) {
             if (auto why = shell.restart_refusal()) return Answer::error(*why);
             shell.restart();
             return Answer::error("restart failed");
         },
         {}},
        {"save_text", {{"path", ArgType::Text}, {"text", ArgType::Text}}, Where::Main,
         [](Args& a, Shell&) { return from_file(save_text(a.text("path"), a.text("text"))); }, {}},
        // Reading may be slow (a network folder, a large file): it runs off the main loop.
        {"load_text", {{"path", ArgType::Text}}, Where::Job, {},
         [](Args& a, Shell&) -> std::expected<std::function<Answer()>, std::string> {
             return [path = std::move(a.text("path"))] {
                 auto r = load_text(path);
                 return r ? Answer::json(model::json::write_string(*r)) : Answer::error(r.error());
             };
         }},
        {"load_bytes", {{"path", ArgType::Text}}, Where::Job, {},
         [](Args& a, Shell&) -> std::expected<std::function<Answer()>, std::string> {
             return [path = std::move(a.text("path"))] {
                 auto r = load_bytes(path);
                 return r ? Answer::bytes(std::move(*r)) : Answer::error(r.error());
             };
         }},
        // The page's own file dialogs walk the folders with this when no desktop shows native ones;
        // without a path the listing is of the home folder. A slow network folder keeps it off
        // the main loop.
        {"list_folder", {{"path", ArgType::Text, true}}, Where::Job, {},
         [](Args& a, Shell&) -> std::expected<std::function<Answer()>, std::string> {
             return [path = a.take<std::string>("path")] {
                 const std::string home = home_folder();
                 auto listing = list_folder(path.value_or(home));
                 return listing ? Answer::json(listing_json(*listing, home)) : Answer::error(listing.error());
             };
         }},
        {"native_dialogs", {}, Where::Main,
         [](Args&, Shell& shell) { return Answer::json(shell.native_dialogs() ? "true" : "false"); }, {}},
        {"save_base64", {{"path", ArgType::Text}, {"data", ArgType::Text}}, Where::Main,
         [](Args& a, Shell&) { return from_file(save_base64(a.text("path"), a.text("data"))); }, {}},
        {"app_ready", {}, Where::Main,
         [](Args&, Shell& shell) {
             log_startup("app ready");
             shell.show_window("main", true);
             shell.close_window("splash");
             return Answer::null();
         },
         {}},
        {"splash_status", {{"text", ArgType::Text}, {"pct", ArgType::Number}}, Where::Main,
         [](Args& a, Shell& shell) {
             log_startup(loggable(a.text("text")));
             shell.eval_in_window("splash", "window.setStatus && window.setStatus(" +
                                                model::json::write_string(a.text("text")) + ", " +
                                                model::json::write_number(a.number("pct")) + ")");
             return Answer::null();
         },
         {}},
    };
    return commands;
}

const Command* find(std::string_view name) {
    for (const Command& c : table())
        if (c.name.size() == name.size() && c.name == name) return &c;
    return nullptr;
}

// Whatever a main-thread command throws becomes its error text, as a job's does: no exception
// ever leaves the dispatcher into the front end's event loop.
Answer run_main_guarded(const Command& command, Args& args, Shell& shell) {
    try {
        return command.main(args, shell);
    } catch (const std::exception& e) {
        return Answer::error("command `" + std::string(command.name) + "` broke down: " + e.what());
    } catch (...) {
        return Answer::error("command `" + std::string(command.name) + "` broke down");
    }
}

void dispatch_found(const Command& command, std::string_view args_json, Shell& shell, Reply& reply,
                    std::shared_ptr<rebuild::Cancel> cancel) {
    auto args = read_args(command.name, command.args, args_json);
    if (!args) return reply(Answer::error(args.error()));
    if (command.where == Where::Main) return reply(run_main_guarded(command, *args, shell));
    if (command.cancelable && !cancel) cancel = std::make_shared<rebuild::Cancel>();
    auto job = command.cancelable ? command.cancelable(*args, shell, cancel) : command.job(*args, shell);
    if (!job) return reply(Answer::error(job.error()));
    std::string job_name(command.name);
    shell.run_job(
        command.kind, job_name, [job_name, work = std::move(*job)] { return run_guarded(job_name, work); },
        std::move(reply));
}

}  // namespace

bool is_command(std::string_view name) { return find(name) != nullptr; }

std::vector<std::string_view> command_names() {
    std::vector<std::string_view> names;
    for (const Command& c : table()) names.push_back(c.name);
    return names;
}

bool dispatch(std::string_view name, std::string_view args_json, Shell& shell, Reply reply,
              std::shared_ptr<rebuild::Cancel> cancel) {
    const Command* command = find(name);
    if (!command) return false;
    try {
        dispatch_found(*command, args_json, shell, reply, std::move(cancel));
    } catch (const std::exception& e) {
        // reading the arguments or handing over the job ran out of memory, or the like
        if (reply) reply(Answer::error("command `" + std::string(command->name) + "` broke down: " + e.what()));
    }
    return true;
}

}  // namespace lib
