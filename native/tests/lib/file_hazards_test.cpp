// The file commands through the real dispatcher on everything that is not a plain file in a
// writable folder: pipes, devices, sockets, folders, endless and huge files, NUL bytes in paths,
// links that dangle or loop, a read-only folder, another user's file and a full disk. Each case
// states its exact answer and what must be left on disk; no call may take long.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

#include "commands/commands.h"
#include "lib/file_commands.h"
#include "lib/replace_file.h"
#include "model/json_writer.h"
#include "test_shell.h"

namespace {

using model::json::write_string;
using Form = lib::Answer::Form;

constexpr uid_t kNobody = 65534;

class FileHazards : public ::testing::Test {
public:
    void SetUp() override {
        char tmpl[] = "/tmp/plovex-hazards-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ::chmod(dir.c_str(), 0755);
    }
    void TearDown() override {
        if (mounted) ::umount2(mounted->c_str(), MNT_DETACH);
        ::chmod(path("ro").c_str(), 0755);
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    static void put(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    static std::string get(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static mode_t kind(const std::string& p) {
        struct stat st;
        return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    }
    static std::string listing(const std::string& folder) { return run("ls -A '" + folder + "' | tr '\\n' ' '"); }
    static std::string run(const std::string& command) {
        std::string out;
        if (FILE* f = ::popen(command.c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, f)) out += buf;
            ::pclose(f);
        }
        return out;
    }

    // Calls a command through the dispatcher; a call that has not answered in 120 s hangs (a write
    // that waits on a pipe without a reader, say) and fails the test, however busy the machine.
    lib::Answer call(const std::string& command, const std::string& p, const char* text = nullptr) {
        std::string args = "{\"path\":" + write_string(p);
        if (text)
            args += std::string(",\"") + (command == "save_base64" ? "data" : "text") + "\":" + write_string(text);
        args += "}";
        auto promise = std::make_shared<std::promise<lib::Answer>>();
        auto future = promise->get_future();
        EXPECT_TRUE(
            lib::dispatch(command, args, shell, [promise](lib::Answer a) { promise->set_value(std::move(a)); }));
        if (future.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
            ADD_FAILURE() << command << " " << p << " did not answer: it hangs";
            std::_Exit(1);  // the hung worker cannot be joined
        }
        return future.get();
    }

    std::string dir;
    std::optional<std::string> mounted;
    test::TestShell shell;
};

struct Case {
    const char* what;
    std::function<std::string(FileHazards&)> make;  // prepares the disk, answers the path to call with
    const char* command;
    const char* text;                                            // the text or data saved; nullptr for loads
    std::function<std::string(const std::string&)> answer;       // the exact error text; "" for success
    std::function<void(FileHazards&, const std::string&)> left;  // checks what is on disk afterwards
};

TEST_F(FileHazards, EachCaseAnswersExactlyAndLeavesTheDiskAsItWas) {
    auto fifo = [](FileHazards& t) {
        const std::string p = t.path("pipe");
        ::mkfifo(p.c_str(), 0644);
        return p;
    };
    auto socket_file = [](FileHazards& t) {
        const std::string p = t.path("sock");
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::close(fd);
        return p;
    };
    auto folder = [](FileHazards& t) {
        const std::string p = t.path("folder");
        ::mkdir(p.c_str(), 0755);
        return p;
    };
    auto still = [](mode_t type) {
        return [type](FileHazards&, const std::string& p) { EXPECT_EQ(kind(p), type) << p; };
    };
    auto pipe_refusal = [](const std::string& p) { return p + ": not a regular file but a named pipe"; };
    auto socket_refusal = [](const std::string& p) { return p + ": not a regular file but a socket"; };
    auto folder_error = [](const std::string& p) { return p + ": Is a directory (os error 21)"; };
    auto nothing_else = [](FileHazards& t, const std::string&) { EXPECT_EQ(listing(t.dir), "") << "stray files"; };

    const Case cases[] = {
        {"load_text of a named pipe", fifo, "load_text", nullptr, pipe_refusal, still(S_IFIFO)},
        {"load_bytes of a named pipe", fifo, "load_bytes", nullptr, pipe_refusal, still(S_IFIFO)},
        {"save_text to a named pipe", fifo, "save_text", "x", pipe_refusal,
         [](FileHazards& t, const std::string& p) {
             EXPECT_EQ(kind(p), S_IFIFO);
             EXPECT_EQ(listing(t.dir), "pipe ");
         }},
        {"load_bytes of a socket", socket_file, "load_bytes", nullptr, socket_refusal, still(S_IFSOCK)},
        {"save_base64 to a socket", socket_file, "save_base64", "AAH/", socket_refusal, still(S_IFSOCK)},
        {"load_text of a folder", folder, "load_text", nullptr, folder_error, still(S_IFDIR)},
        {"save_text to a folder", folder, "save_text", "x", folder_error, still(S_IFDIR)},
        {"load_bytes of /dev/zero", [](FileHazards&) { return std::string("/dev/zero"); }, "load_bytes", nullptr,
         [](const std::string& p) { return p + ": not a regular file but a device"; }, still(S_IFCHR)},
        {"load_text of /dev/null", [](FileHazards&) { return std::string("/dev/null"); }, "load_text", nullptr,
         [](const std::string& p) { return p + ": not a regular file but a device"; }, still(S_IFCHR)},
        {"load_bytes of a file over the cap",
         [](FileHazards& t) {
             const std::string p = t.path("huge.stl");
             EXPECT_EQ(::truncate((put(p, ""), p).c_str(), (off_t(512) << 20) + 1), 0);
             return p;
         },
         "load_bytes", nullptr, [](const std::string& p) { return p + ": the file is larger than 512 MB"; },
         still(S_IFREG)},
        {"load_text with a NUL in the path",
         [](FileHazards& t) {
             put(t.path("a.txt"), "secret");
             return t.path("a.txt") + std::string(1, '\0') + ".plovex";
         },
         "load_text", nullptr,
         [](const std::string& p) { return p.substr(0, p.find('\0')) + "\\0.plovex: the path contains a NUL byte"; },
         still(S_IFREG)},
        {"save_text with a NUL in the path", [](FileHazards& t) { return t.path("X") + std::string(1, '\0') + "z"; },
         "save_text", "text",
         [](const std::string& p) { return p.substr(0, p.find('\0')) + "\\0z: the path contains a NUL byte"; },
         nothing_else},
        // a relative path would name a file in the service's working folder, which the user never sees
        {"save_text to a relative path", [](FileHazards&) { return std::string("plovex-relative-save.plovex"); },
         "save_text", "x", [](const std::string& p) { return p + ": not an absolute path"; },
         [](FileHazards&, const std::string& p) { EXPECT_EQ(kind(p), 0u) << "made in the working folder"; }},
        {"save_base64 to a relative path", [](FileHazards&) { return std::string("./plovex-relative-save.png"); },
         "save_base64", "AAH/", [](const std::string& p) { return p + ": not an absolute path"; },
         [](FileHazards&, const std::string& p) { EXPECT_EQ(kind(p), 0u) << "made in the working folder"; }},
        {"save_text through a dangling link",
         [](FileHazards& t) {
             ::symlink("target.txt", t.path("link").c_str());
             return t.path("link");
         },
         "save_text", "made", [](const std::string&) { return std::string(); },
         [](FileHazards& t, const std::string& p) {
             EXPECT_EQ(kind(p), S_IFLNK);
             EXPECT_EQ(get(t.path("target.txt")), "made");
             EXPECT_EQ(listing(t.dir), "link target.txt ");
         }},
        {"save_text to a link loop",
         [](FileHazards& t) {
             ::symlink("b", t.path("a").c_str());
             ::symlink("a", t.path("b").c_str());
             return t.path("a");
         },
         "save_text", "x", [](const std::string& p) { return p + ": Too many levels of symbolic links (os error 40)"; },
         [](FileHazards& t, const std::string& p) {
             EXPECT_EQ(kind(p), S_IFLNK);
             EXPECT_EQ(listing(t.dir), "a b ");
         }},
        {"save_text to a hard link splits it",
         [](FileHazards& t) {
             put(t.path("one"), "shared");
             ::link(t.path("one").c_str(), t.path("two").c_str());
             return t.path("one");
         },
         "save_text", "new", [](const std::string&) { return std::string(); },
         [](FileHazards& t, const std::string& p) {
             EXPECT_EQ(get(p), "new");
             EXPECT_EQ(get(t.path("two")), "shared");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::system(("rm -rf '" + dir + "'/* '" + dir + "'/.[!.]*").c_str());
        const std::string p = c.make(*this);
        lib::Answer a = call(c.command, p, c.text);
        const std::string expected = c.answer(p);
        if (expected.empty()) {
            EXPECT_NE(a.form, Form::Error) << a.body;
        } else {
            EXPECT_EQ(a.form, Form::Error);
            EXPECT_EQ(a.body, expected);
        }
        c.left(*this, p);
    }
}

// A device node that a save is pointed at stays a device: the save is refused, never turned into
// a plain file. Making a node needs the superuser.
TEST_F(FileHazards, SaveToADeviceNodeIsRefusedAndTheNodeStays) {
    const std::string p = path("null");
    if (::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) GTEST_SKIP() << "cannot make a device node here";
    lib::Answer a = call("save_text", p, "x");
    EXPECT_EQ(a.body, p + ": not a regular file but a device");
    EXPECT_EQ(kind(p), S_IFCHR);
    EXPECT_EQ(listing(dir), "null ");
}

// A save through the dispatcher, answered at once as a main-thread command is (also in a forked
// child, where the shell's workers do not run).
lib::Answer save_now(test::TestShell& shell, const std::string& p, const std::string& text) {
    lib::Answer answer = lib::Answer::error("no answer");
    lib::dispatch("save_text", "{\"path\":" + write_string(p) + ",\"text\":" + write_string(text) + "}", shell,
                  [&](lib::Answer a) { answer = std::move(a); });
    return answer;
}

// Runs `work` as the unprivileged user "nobody" in a child process; answers whether it passed.
bool as_nobody(const std::function<bool()>& work) {
    pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A writable file in a folder the user may not write has no room for a temporary file beside it:
// it is written in place, and nothing else appears in the folder.
TEST_F(FileHazards, WritableFileInAReadOnlyFolderIsWrittenInPlace) {
    const std::string ro = path("ro"), p = ro + "/part.plovex";
    ::mkdir(ro.c_str(), 0755);
    put(p, "a longer previous content");
    ::chmod(p.c_str(), 0666);
    auto save = [this, p] { return save_now(shell, p, "new").form == Form::Null; };
    if (::geteuid() == 0) {
        ::chmod(ro.c_str(), 0555);
        EXPECT_TRUE(as_nobody(save));
    } else {
        ::chmod(ro.c_str(), 0555);
        EXPECT_TRUE(save());
    }
    EXPECT_EQ(get(p), "new");
    EXPECT_EQ(listing(ro), "part.plovex ");
    // a new file in the same folder is still refused with the system's error
    auto refused = [this, ro] {
        return save_now(shell, ro + "/other.plovex", "x").body == ro + "/other.plovex: Permission denied (os error 13)";
    };
    EXPECT_TRUE(::geteuid() == 0 ? as_nobody(refused) : refused());
}

// Replacing another user's file keeps its owner and group (the superuser may set them).
TEST_F(FileHazards, ReplacedFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file to another user";
    const std::string p = path("theirs.plovex");
    put(p, "old");
    ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
    ::chmod(p.c_str(), 0640);
    lib::Answer a = call("save_text", p, "new");
    ASSERT_NE(a.form, Form::Error) << a.body;
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(get(p), "new");
}

// A full disk: the previous file comes through whole and no temporary file stays.
TEST_F(FileHazards, FullDiskKeepsThePreviousFile) {
    const std::string small = path("small");
    ::mkdir(small.c_str(), 0755);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a small tmpfs here";
    mounted = small;
    const std::string p = small + "/part.plovex";
    put(p, "previous");
    lib::Answer a = call("save_text", p, std::string(256 * 1024, 'x').c_str());
    EXPECT_EQ(a.body, p + ": No space left on device (os error 28)");
    EXPECT_EQ(get(p), "previous");
    EXPECT_EQ(listing(small), "part.plovex ");
}

// Names up to the system's limit of 255 bytes save and replace an earlier file: the temporary
// file's name does not grow with the target's.
TEST_F(FileHazards, NamesUpToTheLongestValidOneSave) {
    for (std::size_t length : {244u, 250u, 255u}) {
        const std::string name = std::string(length - 7, 'n') + ".plovex", p = path(name);
        put(p, "earlier");
        lib::Answer a = call("save_text", p, "text");
        EXPECT_EQ(a.form, Form::Null) << length << ": " << a.body;
        lib::Answer b = call("save_base64", p, "aGk=");
        EXPECT_EQ(b.form, Form::Null) << length << ": " << b.body;
        EXPECT_EQ(get(p), "hi");
        EXPECT_EQ(listing(dir), name + " ");
        ::unlink(p.c_str());
    }
}

// The temporary files in `folder`, by name.
std::vector<std::string> temporaries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string_view(e->d_name).starts_with(lib::kTempPrefix)) names.push_back(folder + "/" + e->d_name);
        ::closedir(d);
    }
    return names;
}

// Whether a writer (or its copier) still holds a temporary file in `folder`.
bool temporary_held(const std::string& folder) {
    for (const std::string& t : temporaries(folder)) {
        const int fd = ::open(t.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        if (held) return true;
    }
    return false;
}

void make_old(const std::string& file) {
    const timespec old[2] = {{std::time(nullptr) - 2 * lib::kStaleTempSeconds, 0},
                             {std::time(nullptr) - 2 * lib::kStaleTempSeconds, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), old, AT_SYMLINK_NOFOLLOW);
}

// A writable file in a folder the writer may not write, on a small file system: the new content
// is refused whole when it cannot wait in a temporary file, and when the file cannot take it after
// that; it is written when it fits; and where no folder of that file system takes the temporary
// file at all the save is refused. The file keeps its content on every refusal.
TEST_F(FileHazards, InPlaceWriteOnAFullDiskIsRefusedAndKeepsTheFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs and writing as another user needs the superuser";
    const std::string small = path("small");
    ::mkdir(small.c_str(), 0755);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k,mode=1777") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    mounted = small;
    const std::string ro = small + "/ro", p = ro + "/part.plovex", old(8 << 10, 'o');
    ::mkdir(ro.c_str(), 0755);
    put(p, old);
    ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
    const std::string full = p + ": No space left on device (os error 28)";
    struct Case {
        const char* what;
        std::size_t bytes;
        std::string answer;  // "" for success
    } cases[] = {
        {"larger than the free space", 400 << 10, full},
        {"fits as a temporary file but not in the file as well", 160 << 10, full},
        {"fits", 64 << 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(p, old);
        const std::string text(c.bytes, 'n');
        EXPECT_TRUE(as_nobody([&] {
            lib::Answer a = save_now(shell, p, text);
            const bool good = c.answer.empty() ? a.form == Form::Null : a.body == c.answer;
            if (!good) std::fprintf(stderr, "answer: %s\n", a.body.c_str());
            return good;
        }));
        EXPECT_EQ(get(p), c.answer.empty() ? text : old);
        EXPECT_EQ(listing(small), "ro ");
    }
    // no folder on the small file system takes a file from the writer
    ::chmod(small.c_str(), 0755);
    put(p, old);
    EXPECT_TRUE(as_nobody([&] {
        lib::Answer a = save_now(shell, p, "new");
        const bool good = a.body == p + ": its folder takes no new file and no other folder on its file system "
                                        "takes the new content first, so the file is left as it is";
        if (!good) std::fprintf(stderr, "answer: %s\n", a.body.c_str());
        return good;
    }));
    EXPECT_EQ(get(p), old);
    EXPECT_EQ(listing(small), "ro ");
}

// A writer killed (SIGKILL) at any moment of an in-place write, while its temporary file is made
// or while the target is being written, leaves the old content or the whole new one; whatever
// temporary file it left goes at the next save into that folder.
TEST_F(FileHazards, KilledInPlaceWriterLeavesOldOrWholeNewContent) {
    const std::string ro = path("ro"), p = ro + "/part.plovex";
    const std::string old(16 << 20, 'o'), fresh = std::string(16 << 20, 'n') + "end";
    ::mkdir(ro.c_str(), 0755);
    const bool root = ::geteuid() == 0;
    if (root) ::chown(dir.c_str(), kNobody, kNobody);  // the temporary file waits beside `ro`
    auto writer = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
            ::_exit(lib::save_text(p, fresh) ? 0 : 1);
        }
        return child;
    };
    auto first_byte = [&] {
        char c = 0;
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            if (::pread(fd, &c, 1, 0) != 1) c = 0;
            ::close(fd);
        }
        return c;
    };
    const auto limit = std::chrono::seconds(180);
    auto wait_for = [&](const std::function<bool()>& event) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!event() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return event();
    };
    struct Trial {
        const char* when;
        std::function<bool()> event;  // the moment of the kill
        bool new_only;                // only the new content may come out
    } trials[] = {
        {"at once", [] { return true; }, false},
        {"once the temporary file is there", [&] { return !temporaries(dir).empty(); }, false},
        {"once the target is being written", [&] { return first_byte() == 'n'; }, true},
    };
    for (const Trial& t : trials) {
        SCOPED_TRACE(t.when);
        put(p, old);
        if (root) ::chown(p.c_str(), kNobody, kNobody);
        ::chmod(ro.c_str(), 0555);
        const pid_t child = writer();
        ASSERT_GT(child, 0);
        const bool seen = wait_for(t.event);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        EXPECT_TRUE(seen) << "the moment to kill never came";
        ASSERT_TRUE(wait_for([&] { return !temporary_held(dir); })) << "a copier never finished";
        const std::string left = get(p);
        if (t.new_only) EXPECT_TRUE(left == fresh) << "not the whole new content: " << left.size() << " bytes";
        else EXPECT_TRUE(left == old || left == fresh) << "neither old nor new: " << left.size() << " bytes";
        ::chmod(ro.c_str(), 0755);
    }
    // left-behind temporary files go at the next save into their folder, once old enough
    for (const std::string& t : temporaries(dir)) make_old(t);
    ::chmod(ro.c_str(), 0555);
    const pid_t last = writer();
    int status = 0;
    ::waitpid(last, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(get(p), fresh);
    EXPECT_EQ(temporaries(dir), std::vector<std::string>{});
}

// What a writer killed at work leaves in `folder`: its temporary file, as it was made there. The
// leftover's path.
std::string leftover(const std::string& folder) {
    const std::vector<std::string> before = temporaries(folder);
    const pid_t child = ::fork();
    if (child == 0) {
        auto made = lib::Replacement::begin(folder + "/part.plovex");
        if (made) (void)::write(made->fd(), "half", 4);
        std::_Exit(made ? 0 : 1);  // gone without a word, as a killed writer goes
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const std::string& t : temporaries(folder))
        if (std::find(before.begin(), before.end(), t) == before.end()) return t;
    ADD_FAILURE() << "the writer left no temporary file";
    return {};
}

// Only our own temporary files that are old and held by no writer are swept; the others stay: a
// user's file named like one (or like one of the old short names) and a copy of a real leftover
// under its name, whose check names another file, are never taken.
TEST_F(FileHazards, SweepTakesOnlyOldFreeTemporaryFilesOfOurOwn) {
    const std::string prefix(lib::kTempPrefix);
    const std::string elsewhere = path("elsewhere");
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
    const std::string copied = leftover(elsewhere);
    const std::string copy = path(copied.substr(copied.rfind('/') + 1));
    ASSERT_EQ(std::system(("cp -p '" + copied + "' '" + copy + "'").c_str()), 0);
    struct Left {
        std::string file;
        bool old, locked, theirs, swept;
    };
    std::vector<Left> left = {
        {leftover(dir), true, false, false, true},
        {leftover(dir), false, false, false, false},
        {leftover(dir), true, true, false, false},
        {copy, true, false, false, false},
        {path(prefix + "aB3xY9"), true, false, false, false},
        {path(prefix + "aB3xY9-0123456789abcdef"), true, false, false, false},
        {path(prefix + "abc"), true, false, false, false},
        {path("part.plovex.tmp-abcdef"), true, false, false, false},
    };
    if (::geteuid() == 0) left.push_back({leftover(dir), true, false, true, false});
    std::vector<int> held;
    for (const Left& l : left) {
        if (kind(l.file) == 0) put(l.file, "the user's own");
        if (l.theirs) {
            ASSERT_EQ(::chown(l.file.c_str(), kNobody, kNobody), 0);
        }
        if (l.old) make_old(l.file);
        if (l.locked) {
            held.push_back(::open(l.file.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(::flock(held.back(), LOCK_EX), 0);
        }
    }
    lib::Answer a = call("save_text", path("part.plovex"), "saved");
    ASSERT_EQ(a.form, Form::Null) << a.body;
    for (const Left& l : left) EXPECT_EQ(kind(l.file), l.swept ? 0u : S_IFREG) << l.file;
    EXPECT_EQ(get(copy), "half");
    for (int fd : held) ::close(fd);
}

}  // namespace
