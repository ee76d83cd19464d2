// The file commands through the real dispatcher on everything that is not a plain file in a
// writable folder: pipes, devices, sockets, folders, endless and huge files, NUL bytes in paths,
// links that dangle or loop, a read-only folder, another user's file and a full disk. Each case
// states its exact answer and what must be left on disk; no call may take long.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>

#include "lib/commands.h"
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

    // Calls a command through the dispatcher; a call that has not answered in 5 s fails the test
    // (the shell stays alive, so a hung job does not take the test program down with it).
    lib::Answer call(const std::string& command, const std::string& p, const char* text = nullptr) {
        std::string args = "{\"path\":" + write_string(p);
        if (text)
            args += std::string(",\"") + (command == "save_base64" ? "data" : "text") + "\":" + write_string(text);
        args += "}";
        auto promise = std::make_shared<std::promise<lib::Answer>>();
        auto future = promise->get_future();
        EXPECT_TRUE(
            lib::dispatch(command, args, shell, [promise](lib::Answer a) { promise->set_value(std::move(a)); }));
        if (future.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << command << " " << p << " did not answer within 5 s";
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
        const auto started = std::chrono::steady_clock::now();
        lib::Answer a = call(c.command, p, c.text);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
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

}  // namespace
