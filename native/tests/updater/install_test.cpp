// Installing from the loopback server into a temporary install folder: the good package, every
// refused package (each followed by a byte compare of the folder and a listing of its parent),
// a program killed at each step, and the start's clean-up beside the folder (what a killed install
// left goes, a user's look-alikes stay).
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fixtures.h"
#include "test_server.h"
#include "updater/install.h"
#include "updater/updater.h"

namespace updater {
namespace {

using namespace updater_test;

// The package the tests start from: a program, a folder, a file, a relative link to that file and
// a hard link to it, all under "./". installed_tree is the snapshot this becomes after a good
// install.
std::vector<Entry> good_tree() {
    return {
        {Entry::Folder, "./", "", 0755},
        {Entry::File, "./plovex", "new program", 0755},
        {Entry::Folder, "./lib/", "", 0755},
        {Entry::File, "./lib/data.txt", "new data", 0644},
        {Entry::Symlink, "./lib/current", "data.txt", 0777},
        {Entry::Hardlink, "./lib/same.txt", "./lib/data.txt", 0644},
    };
}

// Each test gets its own loopback server and a root_ folder that holds only app. app holds an old
// program, old data and a link, and is snapshotted before anything runs. A separate work_ folder
// holds the packages and their signatures.
class Install : public testing::Test {
protected:
    void SetUp() override {
        root_ = temp_folder();
        ::chmod(root_.c_str(), 0755);
        folder_ = root_ + "/app";
        ::mkdir(folder_.c_str(), 0755);
        ::mkdir((folder_ + "/lib").c_str(), 0755);
        write_file(folder_ + "/plovex", "old program", 0755);
        write_file(folder_ + "/lib/data.txt", "old data");
        ::symlink("data.txt", (folder_ + "/lib/current").c_str());
        // Taken once the old tree is complete, so expect_untouched compares against all of it.
        before_ = snapshot(folder_);
        work_ = temp_folder();
    }
    void TearDown() override {
        ::chmod(folder_.c_str(), 0755);
        remove_tree(root_);
        remove_tree(work_);
    }

    Options options() const {
        Options o;
        // One below serve's default version 1.0.6, so a served release counts as newer. Only key 0
        // is trusted, so a key 1 signature comes from another key.
        o.current = "1.0.5";
        o.folder = folder_;
        o.public_key = key(0).public_key;
        return o;
    }

    // Serves `entries` as a package signed for `signed_as` with key `which`; the release names `version`.
    Release serve(const std::vector<Entry>& entries, const std::string& version = "1.0.6",
                  const std::string& signed_as = "1.0.6", int which = 0, Route route = {}) {
        // The package file is numbered before served_ is incremented and the URL path after. The
        // first serve writes p0.tar.gz and answers at /p1.tar.gz; the tampered case relies on this
        // to replace the route just made.
        const std::string package = work_ + "/p" + std::to_string(served_++) + ".tar.gz";
        write_package(package, entries);
        Release r;
        r.version = version;
        // The signed trusted comment names signed_as. When this differs from the release's
        // version, the signature belongs to another release.
        r.signature = sign(package, key(which), "plovex " + signed_as + " linux-x86_64");
        // A caller's route keeps its status and length setting; only its body is replaced by the
        // package bytes.
        route.body = read_file(package);
        const std::string path = "/p" + std::to_string(served_) + ".tar.gz";
        server_.route(path, route);
        r.url = server_.url(path);
        return r;
    }

    void expect_untouched() const {
        EXPECT_EQ(snapshot(folder_), before_);
        // Nothing may be left beside the install folder: the parent holds app alone.
        EXPECT_EQ(listing(root_), std::vector<std::string>{"app"});
    }

    std::map<std::string, std::string> installed_tree() const {
        // Modes are the decimal form that walk prints: 493 is 0755 and 420 is 0644. The hard link
        // same.txt reads as a plain file with data.txt's bytes.
        return {{"/plovex", "file 493 new program"},
                {"/lib", "folder 493"},
                {"/lib/data.txt", "file 420 new data"},
                {"/lib/same.txt", "file 420 new data"},
                {"/lib/current", "link data.txt"}};
    }

    TestServer server_;
    std::string root_, folder_, work_;
    std::map<std::string, std::string> before_;
    int served_ = 0;
};

TEST_F(Install, TheGoodPackageReplacesTheFolder) {
    const Release release = serve(good_tree());
    // p0 is this test's only package, so its size is what the progress must end at.
    const std::size_t size = read_file(work_ + "/p0.tar.gz").size();
    Pending pending;
    // install takes the release from a Pending, unlike install_release, which takes it directly.
    pending.replace(release);
    std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> progress;
    testing::internal::CaptureStderr();
    const auto installed = install(pending, options(),
                                   [&](auto got, auto total) { progress.emplace_back(got, total); });
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(snapshot(folder_), installed_tree());
    EXPECT_EQ(listing(root_), std::vector<std::string>{"app"});
    EXPECT_EQ(log, "[update] downloaded, installing\n[update] installed 1.0.6\n");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(std::uint64_t(size), std::optional<std::uint64_t>(size)));
    // Each progress report counts strictly more bytes than the one before.
    for (std::size_t k = 1; k < progress.size(); ++k) EXPECT_GT(progress[k].first, progress[k - 1].first);
}

TEST_F(Install, WithoutALengthProgressHasNoTotal) {
    const Release release = serve(good_tree(), "1.0.6", "1.0.6", 0, Route{200, "", false});
    const std::size_t size = read_file(work_ + "/p0.tar.gz").size();
    std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> progress;
    const auto installed = install_release(release, options(),
                                           [&](auto got, auto total) { progress.emplace_back(got, total); });
    ASSERT_TRUE(installed) << installed.error();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(std::uint64_t(size), std::optional<std::uint64_t>()));
    // With no length announced, no report carries a total, though the count still reaches the
    // package's size.
    for (const auto& p : progress) EXPECT_FALSE(p.second);
}

TEST_F(Install, RefusedPackagesLeaveTheFolderUntouched) {
    // Each refused case is the good tree plus one offending member, so that member alone causes
    // the refusal.
    const auto with = [](Entry extra) {
        auto entries = good_tree();
        entries.push_back(std::move(extra));
        return entries;
    };
    struct Case {
        const char* name;
        std::function<Release()> make;
        const char* error;
    } cases[] = {
        {"tampered",
         [&] {
             auto r = serve(good_tree());
             Route tampered{200, read_file(work_ + "/p" + std::to_string(served_ - 1) + ".tar.gz")};
             // One bit is flipped in the middle of the served bytes, while the signature was made
             // over the original file; the route serve just registered is then replaced.
             tampered.body[tampered.body.size() / 2] ^= 1;
             server_.route("/p" + std::to_string(served_) + ".tar.gz", tampered);
             return r;
         },
         "does not match its signature"},
        {"wrong key", [&] { return serve(good_tree(), "1.0.6", "1.0.6", 1); }, "another key"},
        {"old release behind a newer manifest", [&] { return serve(good_tree(), "1.0.6", "1.0.4"); }, "signed as"},
        {"absolute path",
         [&] {
             return serve(with({Entry::File, "/tmp/plovex-evil", "x"}));
         },
         "absolute path"},
        {"dot dot",
         [&] {
             // From ./lib, the two ".." steps climb above the install folder.
             return serve(with({Entry::File, "./lib/../../evil", "x"}));
         },
         "\"..\""},
        {"write through a link",
         [&] {
             // ./hop is a link to lib, so the file ./hop/x would be written through the link.
             auto entries = with({Entry::Symlink, "./hop", "lib"});
             entries.push_back({Entry::File, "./hop/x", "x"});
             return serve(entries);
         },
         "path through a link"},
        {"relative link out",
         [&] {
             // From lib, ../../outside climbs past app into root_, which is outside the install
             // folder.
             return serve(with({Entry::Symlink, "./lib/out", "../../outside"}));
         },
         "link out of the folder"},
        {"absolute link out",
         [&] {
             return serve(with({Entry::Symlink, "./out", "/etc"}));
         },
         "link out of the folder"},
        {"hard link out",
         [&] {
             // The hard link's target is an absolute path outside the package.
             return serve(with({Entry::Hardlink, "./h", "/etc/passwd"}));
         },
         "hard link out"},
        {"fifo",
         [&] {
             return serve(with({Entry::Fifo, "./fifo", ""}));
         },
         "neither a file, a folder nor a link"},
        {"no program",
         [&] {
             // A package whose only member is a readme has no program to install.
             return serve({{Entry::File, "./readme", "x"}});
         },
         "no executable plovex"},
        {"interrupted download",
         [&] {
             Route cut{200, ""};
             // The route stops after 40 bytes; serve fills in the body, so the signature still
             // matches the whole package.
             cut.cut_after = 40;
             return serve(good_tree(), "1.0.6", "1.0.6", 0, cut);
         },
         "download interrupted"},
    };
    // The cases share one folder and one server, so each refusal must leave the folder as before_
    // for the next case to start from the same tree.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Release release = c.make();
        testing::internal::CaptureStderr();
        const auto installed = install_release(release, options(), {});
        testing::internal::GetCapturedStderr();
        ASSERT_FALSE(installed);
        // Only a part of the error text is checked, as a substring.
        EXPECT_NE(installed.error().find(c.error), std::string::npos) << installed.error();
        expect_untouched();
    }
}

TEST_F(Install, ARetryNeedsANewCheck) {
    auto release = serve(good_tree(), "1.0.6", "1.0.6", 1);
    Pending pending;
    pending.replace(release);
    testing::internal::CaptureStderr();
    // The first install fails on key 1. The second then finds nothing pending, so it is refused
    // with the text below instead of being downloaded again.
    EXPECT_FALSE(install(pending, options(), {}));
    const auto retry = install(pending, options(), {});
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(retry);
    EXPECT_EQ(retry.error(), "No update waiting - check for updates again");
    expect_untouched();
}

// A package of unannounced length dripped a byte every 100 ms (minutes in all) is stopped by
// PLOVEX_UPDATE_SECONDS as the manifest is, or by its caller going; either way on time, with the
// folder untouched and nothing beside it, not even the part downloaded.
TEST_F(Install, ADrippedDownloadStopsAtTheVariableOrWhenItsCallerGoes) {
    using Clock = std::chrono::steady_clock;
    using namespace std::chrono_literals;
    const struct {
        const char* name;
        const char* seconds;                         // PLOVEX_UPDATE_SECONDS
        std::optional<Clock::duration> caller_goes;  // after this long
        const char* error;
        Clock::duration least, most;
    } cases[] = {
        {"the variable", "2", std::nullopt, kTooSlowText, 1900ms, 4s},
        {"the caller", nullptr, 1s, kStoppedText, 900ms, 3s},
    };
    for (const auto& c : cases) {
        Route dripped{200, "", false};
        dripped.byte_every_ms = 100;
        const Release release = serve(good_tree(), "1.0.6", "1.0.6", 0, dripped);
        // At ten bytes a second, more than 100 bytes takes over ten seconds, beyond both cases'
        // upper bounds. Only the variable or the caller can end the download in time.
        ASSERT_GT(read_file(work_ + "/p" + std::to_string(served_ - 1) + ".tar.gz").size(), 100u);
        Env env;
        // nullptr clears the variable, so in the caller case no seconds limit comes from it.
        env.set(kUpdateSecondsVariable, c.seconds);
        // Read after the variable is set, so package_limits reflects this case's value.
        auto program = program_options({"1.0.5", "Plovex/1.0.5"});
        ASSERT_TRUE(program) << program.error();
        Options o = options();
        o.package_limits = program->package_limits;
        const auto start = Clock::now();
        // True once caller_goes has passed since start. In the variable case caller_goes is empty,
        // so this never fires.
        const Stopped gone = [&] { return c.caller_goes && Clock::now() - start >= *c.caller_goes; };
        std::uint64_t got = 0;
        const auto installed = install_release(
            release, o, [&](auto bytes, auto) { got = bytes; }, gone);
        const auto took = Clock::now() - start;
        std::printf("[ timing   ] a dripped download stopped by %s after %.2f s (%llu bytes in)\n", c.name,
                    std::chrono::duration<double>(took).count(), static_cast<unsigned long long>(got));
        ASSERT_FALSE(installed) << c.name;
        EXPECT_EQ(installed.error(), c.error) << c.name;
        // Some bytes must have arrived, showing the download was stopped partway and not refused
        // before it began.
        EXPECT_GT(got, 0u) << c.name;
        // With "2" seconds, the stop must come after at least 1.9 s and before 4 s.
        EXPECT_GE(took, c.least) << c.name;
        EXPECT_LT(took, c.most) << c.name;
        expect_untouched();
    }
}

TEST_F(Install, AFolderTheUserCannotWriteIsRefusedBeforeTheDownload) {
    const Release release = serve(good_tree());
    // The child is a separate process, so its result text comes back through this pipe.
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    // Forked so that dropping privileges and the read-only folder do not affect the test process
    // itself.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As an unprivileged user (a root test run drops to "nobody"), with the folder read-only.
        ::close(pipe_fds[0]);
        // If dropping privileges fails, the child exits with 3, which fails the parent's check for
        // status 0.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        ::chmod(folder_.c_str(), 0555);
        const auto installed = install_release(release, options(), {});
        const std::string text = installed ? "installed" : installed.error();
        [[maybe_unused]] auto n = ::write(pipe_fds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string text;
    char buffer[512];
    // Reads until end of file, which arrives once the child exits and its write end closes.
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(text.find("the folder " + folder_ + " is not writable"), std::string::npos) << text;
    // No request named a package, so the refusal came before any download.
    for (const auto& path : server_.requests()) EXPECT_EQ(path.find(".tar.gz"), std::string::npos) << path;
    ::chmod(folder_.c_str(), 0755);
    expect_untouched();
}

// The program that is killed: this test program again (a fork of a process whose network threads
// may hold locks would not do), running only the test below with the install named in its
// environment.
TEST(InstallChild, KillsItselfAtTheNamedStep) {
    const char* step = std::getenv("PLOVEX_TEST_KILL_STEP");
    // The test is skipped unless the variable is set, so a normal run only reports it as skipped.
    if (!step) GTEST_SKIP() << "runs only as the child of AKillAtAnyStepLeavesACompleteFolder";
    Release release;
    release.version = std::getenv("PLOVEX_TEST_VERSION");
    release.url = std::getenv("PLOVEX_TEST_URL");
    release.signature = std::getenv("PLOVEX_TEST_SIGNATURE");
    Options o;
    o.current = "1.0.5";
    o.folder = std::getenv("PLOVEX_TEST_FOLDER");
    o.public_key = std::getenv("PLOVEX_TEST_KEY");
    const std::string at = step;
    o.on_step = [&](std::string_view now) {
        // SIGKILL cannot be caught, so the install gets no chance to clean up after the named
        // step.
        if (now == at) ::raise(SIGKILL);
    };
    // If the install finishes without reaching the named step, the child exits normally and the
    // parent's SIGKILL check fails.
    install_release(release, o, {});
    ::_exit(0);
}

TEST_F(Install, AKillAtAnyStepLeavesACompleteFolder) {
    // Only after "swapped" is the folder expected to hold the new tree; a kill at any earlier step
    // must leave the old one.
    for (const std::string step : {"downloaded", "verified", "unpacked", "swapped"}) {
        SCOPED_TRACE(step);
        const Release release = serve(good_tree());
        // Everything the child needs is made before the fork: it only execs.
        std::vector<std::string> env = {"PLOVEX_TEST_KILL_STEP=" + step,  "PLOVEX_TEST_VERSION=" + release.version,
                                        "PLOVEX_TEST_URL=" + release.url, "PLOVEX_TEST_SIGNATURE=" + release.signature,
                                        "PLOVEX_TEST_FOLDER=" + folder_,  "PLOVEX_TEST_KEY=" + options().public_key};
        std::vector<char*> envp;
        // The pointers refer to the strings in env, which stay alive until execve copies them.
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>("updater_tests"),
                        const_cast<char*>("--gtest_filter=InstallChild.KillsItselfAtTheNamedStep"), nullptr};
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child's output goes to /dev/null so it does not mix with the parent's test
            // output.
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execve("/proc/self/exe", argv, envp.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A normal exit, or status 127 from a failed exec, means the named step was never reached.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        EXPECT_EQ(snapshot(folder_), step == "swapped" ? installed_tree() : before_);
        // The next start removes what the killed program left beside the folder.
        clean_leftovers(folder_);
        EXPECT_EQ(listing(root_), std::vector<std::string>{"app"});
    }
}

// A work folder made beside `folder` by another program, as an install makes it: a child that
// makes it and is then killed (`running` false) or goes on until `hold` is closed.
struct Installer {
    std::string work;
    // The child's pid; the work folder was made by this process.
    pid_t pid = 0;
    int hold = -1;  // closing it ends a running installer
};
// The child makes a work folder, writes its path to the report pipe, and then kills itself with
// SIGKILL, so nothing of its own removes the folder. When `running`, it first blocks until the
// parent closes `hold`.
Installer installer(const std::string& folder, bool running) {
    int report[2], hold[2];
    // If a pipe cannot be made, the result has an empty work path, which fails the callers'
    // starts_with check.
    if (::pipe(report) != 0 || ::pipe(hold) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        ::close(hold[1]);
        const auto work = make_work_folder(folder);
        const std::string path = work ? *work : std::string();
        if (::write(report[1], path.data(), path.size()) < 0) ::_exit(1);
        ::close(report[1]);
        char c;
        if (running)
            while (::read(hold[0], &c, 1) < 0 && errno == EINTR) {
            }
        ::kill(::getpid(), SIGKILL);
    }
    ::close(report[1]);
    ::close(hold[0]);
    Installer made{"", pid, hold[1]};
    char buffer[4096];
    // End of file comes once the child closes report[1]; the parent closed its own copy first, or
    // the read would never end.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) made.work.append(buffer, std::size_t(n));
    ::close(report[0]);
    // A killed installer is reaped here, so its pid belongs to no running process when the
    // clean-up looks at it.
    if (!running) {
        ::close(made.hold);
        made.hold = -1;
        ::waitpid(pid, nullptr, 0);
    }
    return made;
}

std::string name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The start's clean-up removes what a killed install left (its work folder and all in it) and
// nothing else of like name: a user's files and folders, a name without a check or with a wrong
// one, a folder made anew under a work folder's name (a copy put back), a link, another user's
// folder, a running install's folder.
TEST_F(Install, TheStartClearsOnlyWhatAKilledInstallLeft) {
    const std::string beside = root_ + "/.app.update-";
    // Four of the installers are killed and then altered in different ways below; `live` keeps
    // running until its hold is closed.
    const Installer gone = installer(folder_, false), copied = installer(folder_, false),
                    linked = installer(folder_, false), given = installer(folder_, false),
                    live = installer(folder_, true);
    for (const Installer* made : {&gone, &copied, &linked, &given, &live}) {
        ASSERT_TRUE(made->work.starts_with(beside)) << made->work;
        ASSERT_EQ(::access(made->work.c_str(), F_OK), 0) << made->work;
    }
    // The killed child's pid, used below to build look-alike names that resemble a real work
    // folder's name.
    const std::string dead = std::to_string(gone.pid);
    write_file(gone.work + "/package.tar.gz", "half a package");
    ::mkdir((gone.work + "/tree").c_str(), 0755);
    write_file(gone.work + "/tree/plovex", "new program");
    write_file(live.work + "/package.tar.gz", "half a package");
    // Removed and made anew under the same name, so the folder is no longer the one the install
    // made.
    remove_tree(copied.work);
    ::mkdir(copied.work.c_str(), 0755);
    write_file(copied.work + "/kept.txt", "put back from a backup");
    ::rename(linked.work.c_str(), (root_ + "/elsewhere").c_str());
    ::symlink("elsewhere", linked.work.c_str());
    // another user's folder: tried where the test may give it away (as the superuser)
    if (::geteuid() != 0 || ::chown(given.work.c_str(), 54321, 54321) != 0) remove_tree(given.work);

    struct Case {
        const char* what;
        std::string name;
        bool folder;
    };
    // Names a user might give to their own things beside app. Each must survive the clean-up
    // untouched.
    const Case users[] = {
        {"notes", ".app.update-notes", true},
        {"a backup", ".app.update-backup.tar", false},
        {"no check", ".app.update-" + dead + "-AbCdEf", true},
        {"a wrong check", ".app.update-" + dead + "-AbCdEf-0123456789abcdef", true},
        {"another folder's check", ".app.update-" + dead + "-XyZ123-" + gone.work.substr(gone.work.size() - 16), true},
    };
    for (const Case& c : users) {
        const std::string path = root_ + "/" + c.name;
        if (c.folder) ::mkdir(path.c_str(), 0755);
        write_file(c.folder ? path + "/mine.txt" : path, c.what);
    }
    // The whole parent is snapshotted, look-alikes, altered work folders and the live folder
    // included.
    const auto before = snapshot(root_);

    clean_leftovers(folder_);

    auto expected = before;
    // Only entries under the killed install's own work folder are expected to go.
    std::erase_if(expected, [&](const auto& entry) { return entry.first.starts_with("/" + name_of(gone.work)); });
    EXPECT_EQ(snapshot(root_), expected);
    EXPECT_EQ(::access(gone.work.c_str(), F_OK), -1) << "the killed install's folder stays";
    EXPECT_EQ(::access((live.work + "/package.tar.gz").c_str(), F_OK), 0) << "the running install's folder went";

    ::close(live.hold);
    ::waitpid(live.pid, nullptr, 0);
}

}  // namespace
}  // namespace updater
