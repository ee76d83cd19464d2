/*
 * Connects the updater's steps: reading options from the configuration and the environment, asking
 * the update endpoints for a newer release, holding it in a shared Pending slot, and installing
 * it. check fills Pending and returns a JSON summary. install must follow it and takes the release
 * out, so each check allows one install attempt. install_release verifies all it can before
 * downloading, then downloads, checks the signature, unpacks into a work folder and swaps it in.
 */
#include "updater/updater.h"

#include <glib.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "model/json_writer.h"
#include "updater/config.h"
#include "updater/install.h"
#include "updater/minisign.h"
#include "updater/unpack.h"
#include "updater/version.h"

namespace updater {

namespace {

// An empty variable counts as unset.
std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that itself contains the
    // pattern is not replaced again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string write_text_or_null(const std::optional<std::string>& text) {
    return text ? model::json::write_string(*text) : "null";
}

// The found release for this program, or nothing (204, or not newer).
std::expected<std::optional<Release>, std::string> ask_endpoint(const std::string& endpoint, const Options& options) {
    auto response = fetch_text(expand_endpoint(endpoint, options.current), options.manifest_limits);
    if (!response) return std::unexpected(response.error());
    // A 204 reply means the server offers no update. An older or equal version also gives no
    // release rather than an error.
    if (response->status == 204) return std::optional<Release>();
    auto release = parse_manifest(response->body);
    if (!release) return std::unexpected(release.error());
    if (!is_newer(release->version, options.current)) return std::optional<Release>();
    return std::optional<Release>(std::move(*release));
}

}  // namespace

void Pending::replace(std::optional<Release> release) {
    std::lock_guard lock(mutex_);
    release_ = std::move(release);
}

// The slot is emptied under the lock, so two callers can never take the same release.
std::optional<Release> Pending::take() {
    std::lock_guard lock(mutex_);
    auto taken = std::move(release_);
    release_.reset();
    return taken;
}

namespace {
std::atomic<bool> installed_flag{false};
}  // namespace

bool update_installed() { return installed_flag.load(); }

Pending& pending() {
    static Pending the_pending;
    return the_pending;
}

void log_update(std::string_view text) {
    const std::string line = "[update] " + std::string(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

bool auto_install() {
    const char* value = std::getenv("PLOVEX_UPDATE_AUTO");
    // Automatic install needs both a non-empty endpoint override and PLOVEX_UPDATE_AUTO set to
    // exactly "1".
    return env("PLOVEX_UPDATE_URL") && value && std::string_view(value) == "1";
}

std::string expand_endpoint(std::string url, std::string_view current) {
    const std::pair<std::string_view, std::string> values[] = {
        {"current_version", std::string(current)}, {"target", "linux"}, {"arch", "x86_64"}, {"bundle_type", "tar.gz"}};
    // Each placeholder is replaced in its literal spelling and in percent-encoded spellings of
    // either case, so "/{{target}}/{{arch}}" becomes "/linux/x86_64".
    for (const auto& [name, value] : values) {
        replace_all(url, "{{" + std::string(name) + "}}", value);
        replace_all(url, "%7B%7B" + std::string(name) + "%7D%7D", value);
        replace_all(url, "%7b%7b" + std::string(name) + "%7d%7d", value);
    }
    return url;
}

namespace {

// The seconds of PLOVEX_UPDATE_SECONDS, when it holds a positive whole number of at most a day.
std::optional<std::chrono::seconds> deadline_from_environment() {
    auto text = env(kUpdateSecondsVariable);
    if (!text) return std::nullopt;
    char* end = nullptr;
    const long seconds = std::strtol(text->c_str(), &end, 10);
    // strtol must consume the whole text, so "30s", "0" or "90000" is ignored and the default
    // deadlines stay.
    if (*end != '\0' || seconds <= 0 || seconds > 24 * 60 * 60) return std::nullopt;
    return std::chrono::seconds(seconds);
}

}  // namespace

std::expected<Options, std::string> program_options(const Program& program) {
    Options options;
    options.current = program.version;
    options.manifest_limits.agent = program.agent;
    options.package_limits.agent = program.agent;
    // One value sets both deadlines and the package ceiling.
    if (auto seconds = deadline_from_environment()) {
        options.manifest_limits.deadline = *seconds;
        options.package_limits.deadline = *seconds;
        options.package_limits.ceiling = *seconds;
    }
    options.endpoints = {config::endpoint};
    options.public_key = config::public_key;
    options.folder = install_folder();
    if (auto url = env("PLOVEX_UPDATE_URL")) {
        GError* error = nullptr;
        // The override is only checked to parse as a URI; the parsed form is then dropped, and the
        // text itself is used.
        GUri* uri = g_uri_parse(url->c_str(), G_URI_FLAGS_NONE, &error);
        if (!uri) {
            std::string text = "PLOVEX_UPDATE_URL: " + std::string(error->message);
            g_error_free(error);
            return std::unexpected(text);
        }
        g_uri_unref(uri);
        options.endpoints = {*url};
        // The key override takes effect only together with an endpoint override.
        if (auto key = env("PLOVEX_UPDATE_PUBKEY")) options.public_key = *key;
    }
    return options;
}

std::expected<std::string, std::string> check(Pending& pending, const Options& options) {
    std::expected<std::optional<Release>, std::string> found = std::unexpected(std::string("no update endpoint"));
    // Endpoints are tried in order, and the first one that answers wins. If all fail, the last
    // error is returned; an empty list gives "no update endpoint".
    for (const auto& endpoint : options.endpoints) {
        found = ask_endpoint(endpoint, options);
        if (found) break;
    }
    if (!found) return std::unexpected(found.error());
    const auto& release = *found;
    log_update("current " + options.current + " - " + (release ? release->version + " available" : "up to date"));
    std::string available = "null";
    if (release)
        available = "{\"version\":" + model::json::write_string(release->version) +
                    ",\"notes\":" + write_text_or_null(release->notes) +
                    ",\"date\":" + write_text_or_null(release->date) + "}";
    // Storing even an empty result clears any release left by an earlier check, so install cannot
    // act on it.
    pending.replace(std::move(*found));
    // For example, {"current":"1.0.0","available":null,"auto":false} when nothing newer exists.
    return "{\"current\":" + model::json::write_string(options.current) + ",\"available\":" + available +
           ",\"auto\":" + (auto_install() ? "true" : "false") + "}";
}

std::expected<void, std::string> install(Pending& pending, const Options& options, const Progress& progress,
                                         const Stopped& stopped) {
    auto release = pending.take();
    if (!release) return std::unexpected(std::string("No update waiting - check for updates again"));
    auto installed = install_release(*release, options, progress, stopped);
    if (!installed) return installed;
    // The flag is set only after install_release succeeds and is never cleared.
    installed_flag = true;
    log_update("installed " + release->version);
    return {};
}

std::expected<void, std::string> install_release(const Release& release, const Options& options,
                                                 const Progress& progress, const Stopped& stopped) {
    const auto step = [&](std::string_view name) {
        if (options.on_step) options.on_step(name);
    };
    const auto gone = [&] { return stopped && stopped(); };
    // Everything that can be known before the download is checked first.
    auto key = parse_public_key(options.public_key);
    if (!key) return std::unexpected(key.error());
    auto signature_file = decode_base64_strict(release.signature);
    if (!signature_file) return std::unexpected("update signature: " + signature_file.error());
    auto signature = parse_signature(*signature_file);
    if (!signature) return std::unexpected(signature.error());
    if (auto writable = check_writable(options.folder); !writable) return writable;

    auto work = make_work_folder(options.folder);
    if (!work) return std::unexpected(work.error());
    // The destructor removes the work folder on every return from this point on, success included.
    struct Cleanup {
        std::string path;
        ~Cleanup() { remove_tree(path); }
    } cleanup{*work};

    const std::string package = *work + "/package.tar.gz";
    if (auto got = download(release.url, package, options.package_limits, progress, stopped); !got) return got;
    if (gone()) return std::unexpected(std::string(kStoppedText));
    log_update("downloaded, installing");
    step("downloaded");

    auto comment = verify_file(*key, *signature, package);
    if (!comment) return std::unexpected(comment.error());
    // The trusted comment must name this exact version and platform, so a validly signed package
    // for another release or platform is refused.
    const std::string expected = "plovex " + release.version + " linux-x86_64";
    if (*comment != expected)
        return std::unexpected("signature check failed: the package is signed as \"" + *comment + "\", not as \"" +
                               expected + "\"");
    step("verified");

    const std::string tree = *work + "/tree";
    // mkdir's mode is reduced by the umask; the chmod after unpacking sets the top folder to
    // exactly 0755.
    if (::mkdir(tree.c_str(), 0755) != 0) return std::unexpected("cannot install the update: cannot make " + tree);
    if (auto unpacked = unpack(package, tree, options.member_limits); !unpacked) return unpacked;
    struct stat program {};
    // lstat does not follow links, so a symbolic link at the top under the program's name is
    // refused.
    if (::lstat((tree + "/plovex").c_str(), &program) != 0 || !S_ISREG(program.st_mode) || !(program.st_mode & S_IXUSR))
        return std::unexpected(std::string("package refused: no executable plovex at its top"));
    ::chmod(tree.c_str(), 0755);
    step("unpacked");
    // This is the last point where a stop request ends the install before swap_in runs.
    if (gone()) return std::unexpected(std::string(kStoppedText));

    if (auto swapped = swap_in(tree, options.folder); !swapped) return swapped;
    step("swapped");
    return {};
}

}  // namespace updater
