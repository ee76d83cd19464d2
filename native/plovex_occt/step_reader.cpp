// px_import_step: a STEP file read by a child process of this program, so that a file that crashes
// OpenCASCADE's reader (a self-referencing record overflows its stack), makes it spin or eats all
// memory ends that child instead of the service. The parent checks the file (a regular file of at
// most kMostStepBytes) and hands it, open, to a reader; the reader answers the healed shape as a
// binary BRep, or the reader's failure text (step_read.h has the requests and records). The parent
// enforces the wall-clock limit, kills a reader that passes it, and reaps every reader that ends.
// Nothing is locked in the parent across a read: the readers have their own exchange statics, so
// exports and other imports go on meanwhile.
//
// Starting a reader costs more than reading a small file (loading OpenCASCADE's libraries), so a
// reader that answered goes back to a small pool of idle readers and serves later files, up to
// kMostReadsPerReader; concurrent imports each take their own. A reader that crashed, ran out of
// memory or was killed is gone with its failure.
//
// Any program that links this file is its own reader: the entry below runs before main, since main
// differs from program to program (the service, tests, fuzz targets) and the child runs none of it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <BinTools.hxx>
#include <Standard_Failure.hxx>

#include "exchange.h"
#include "kernel.h"
#include "plovex_occt.h"
#include "step_read.h"

extern char** environ;

namespace kernel {

namespace {

// Glibc hands the program's arguments to the functions it runs at start-up. Returns only when this
// process is not a reader's child.
__attribute__((constructor)) void step_reader_entry(int argc, char** argv, char**) {
    if (argc != 3 || !argv || kStepReaderFlag != argv[1]) return;
    _exit(run_step_child(argv[2]));
}

constexpr std::string_view kStopped = "the STEP reader stopped: ";
// A reader is retired after this many files, so that what OpenCASCADE leaks on malformed files
// and a fragmented heap do not build up in it.
constexpr int kMostReadsPerReader = 64;
constexpr std::size_t kMostIdleReaders = 2;

std::atomic<double> limit_seconds{300};
std::atomic<double> limit_memory{double(std::uint64_t(8) << 30)};
std::atomic<std::uint64_t> reads{0};

using Clock = std::chrono::steady_clock;

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// A descriptor at 3 or above, so that moving it onto 0 or 1 in the child is a real move.
int above_standard(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return moved;
}

std::string errno_text(int error) { return std::strerror(error); }

// One reader child with the parent's ends of its request socket and record pipe. Ending it closes
// those ends (an idle reader then exits by itself), kills it when asked, and reaps it. A copy of the
// process made by fork() finds readers it did not start: it only closes their ends.
class Reader {
public:
    Reader(pid_t pid, int requests, int records, double memory)
        : pid_(pid), owner_(getpid()), requests_(requests), records_(records), memory_(memory) {}
    ~Reader() { end(false); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool ours() const { return owner_ == getpid(); }
    double memory() const { return memory_; }
    int reads() const { return reads_; }

    // Hands the file over; false when the reader is gone.
    bool send(int file, const std::string& hook, const std::string& name) {
        std::string packet = hook + '\n' + name;
        if (packet.size() > kMostRequestBytes) packet.resize(kMostRequestBytes);
        alignas(struct cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        struct iovec part {
            packet.data(), packet.size()
        };
        struct msghdr message {};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        struct cmsghdr* c = CMSG_FIRSTHDR(&message);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &file, sizeof(int));
        ssize_t sent;
        while ((sent = sendmsg(requests_.get(), &message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
        }
        if (sent != static_cast<ssize_t>(packet.size())) return false;
        ++reads_;
        return true;
    }

    enum class Got { all, ended, late };
    // Exactly `size` bytes of the record into `out`, until the deadline.
    Got read_exact(char* out, std::size_t size, Clock::time_point deadline) {
        while (size > 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return Got::late;
            struct pollfd ready {
                records_.get(), POLLIN, 0
            };
            const int polled = poll(&ready, 1, static_cast<int>(std::min<long long>(left, 60'000)));
            if (polled < 0 && errno != EINTR) return Got::ended;
            if (polled <= 0) continue;
            const ssize_t got = read(records_.get(), out, size);
            if (got > 0) {
                out += got;
                size -= static_cast<std::size_t>(got);
            } else if (got == 0 || errno != EINTR) {
                return Got::ended;
            }
        }
        return Got::all;
    }

    // Its exit status once it ended on its own (its record stream closed), waiting at most until
    // the deadline; false when it still runs then. It is reaped either way.
    bool status_by(Clock::time_point deadline, int& status) {
        requests_.reset();
        records_.reset();
        for (std::chrono::microseconds pause{50}; pid_ > 0;
             pause = std::min(pause * 2, std::chrono::microseconds{10000})) {
            const pid_t got = waitpid(pid_, &status, WNOHANG);
            if (got == pid_ || (got < 0 && errno != EINTR)) {
                if (got < 0) status = 0;  // reaped elsewhere: nothing is known of how it ended
                pid_ = -1;
                return true;
            }
            if (Clock::now() >= deadline) break;
            std::this_thread::sleep_for(pause);
        }
        end(true);
        return false;
    }

    void end(bool kill_it) {
        requests_.reset();
        records_.reset();
        if (pid_ <= 0) return;
        if (ours()) {
            if (kill_it) kill(pid_, SIGKILL);
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = -1;
    }

private:
    pid_t pid_;
    pid_t owner_;
    Fd requests_, records_;
    double memory_;
    int reads_ = 0;
};

// Starts a reader bounded to `memory` bytes of address space; null with `error` set when it could
// not be started. Its standard error stays the program's (sanitizer reports show there).
std::unique_ptr<Reader> start_reader(double memory, std::string& error) {
    int pair[2], pipe_ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        error = errno_text(errno);
        return nullptr;
    }
    Fd requests(above_standard(pair[0])), child_requests(above_standard(pair[1]));
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
        error = errno_text(errno);
        return nullptr;
    }
    Fd records(above_standard(pipe_ends[0])), child_records(above_standard(pipe_ends[1]));
    if (requests.get() < 0 || child_requests.get() < 0 || records.get() < 0 || child_records.get() < 0) {
        error = errno_text(EMFILE);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, child_requests.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, child_records.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // A worker thread may block signals, and the service ignores SIGPIPE: the reader starts clean.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string program = program_invocation_name ? program_invocation_name : "plovex";
    std::string flag(kStepReaderFlag), bytes = std::to_string(static_cast<unsigned long long>(memory));
    char* argv[] = {program.data(), flag.data(), bytes.data(), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        error = errno_text(failed);
        return nullptr;
    }
    // The child's ends close with their holders here.
    return std::make_unique<Reader>(pid, requests.release(), records.release(), memory);
}

// The idle readers. Never destroyed: at the program's end their sockets close and they exit.
class Pool {
public:
    // An idle reader with these limits, or a new one.
    std::unique_ptr<Reader> take(double memory, std::string& error) {
        std::vector<std::unique_ptr<Reader>> stale;
        {
            std::lock_guard lock(mutex_);
            while (!idle_.empty()) {
                std::unique_ptr<Reader> reader = std::move(idle_.back());
                idle_.pop_back();
                if (reader->ours() && reader->memory() == memory) return reader;
                stale.push_back(std::move(reader));
            }
        }
        stale.clear();  // ended outside the lock
        return start_reader(memory, error);
    }

    void give_back(std::unique_ptr<Reader> reader) {
        if (reader->reads() >= kMostReadsPerReader) {
            const double memory = reader->memory();
            reader.reset();
            // Its successor starts now rather than at the next import, which then finds it ready.
            std::string error;
            reader = start_reader(memory, error);
            if (!reader) return;
        }
        std::lock_guard lock(mutex_);
        if (idle_.size() < kMostIdleReaders) idle_.push_back(std::move(reader));
        // else: `reader` ends when this returns, after the lock (declared before it)
    }

    void end_all() {
        std::vector<std::unique_ptr<Reader>> all;
        {
            std::lock_guard lock(mutex_);
            all.swap(idle_);
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Reader>> idle_;
};

Pool& pool() {
    static Pool* const readers = new Pool;
    return *readers;
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// What a reader's exit status says, for a reader that ended without its record.
std::string why_stopped(int status, double memory) {
    if (WIFSIGNALED(status)) {
        const char* what = sigdescr_np(WTERMSIG(status));
        return "it crashed (" + (what ? std::string(what) : "signal " + std::to_string(WTERMSIG(status))) + ")";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kOutOfMemoryExit)
        return "it needed more than its " + std::to_string(static_cast<unsigned long long>(memory) >> 20) +
               " MB of memory";
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "it ended with status " + std::to_string(WEXITSTATUS(status));
    return "it ended without an answer";
}

int stopped(const std::string& why) {
    fail(std::string(kStopped) + why);
    return 0;
}

int import_in_child(const char* path) {
    Fd file(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (file.get() < 0 || fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        fail(kStepReadFailed);
        return 0;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMostStepBytes)
        return stopped("the file is larger than " + std::to_string(kMostStepBytes >> 20) + " MB, the most it reads");

    const double seconds = limit_seconds.load(), memory = limit_memory.load();
    const char* hook_variable = std::getenv(kStepReaderHookVariable);
    const std::string hook = hook_variable && "spin:" + std::string(path) == hook_variable ? "spin" : "";
    std::string error;
    std::unique_ptr<Reader> reader = pool().take(memory, error);
    // An idle reader may have gone meanwhile (killed from outside): a new one gets the file.
    if (reader && !reader->send(file.get(), hook, path)) {
        reader.reset();
        reader = start_reader(memory, error);
        if (reader && !reader->send(file.get(), hook, path)) {
            reader.reset();
            error = "its request did not reach it";
        }
    }
    if (!reader) return stopped("it could not be started (" + error + ")");
    ++reads;
    file.reset();

    const auto deadline = Clock::now() +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const std::string too_long = "it took longer than " + seconds_text(seconds) + " s";
    char header[kRecordHeaderBytes] = {};
    Reader::Got got = reader->read_exact(header, sizeof header, deadline);
    std::uint64_t size = 0;
    std::memcpy(&size, header + 1, sizeof size);
    const bool known = header[0] == kShapeRecord || header[0] == kFailureRecord;
    if (got == Reader::Got::all && (!known || (memory > 0 && double(size) > memory))) {
        reader->end(true);
        return stopped("its answer could not be read");
    }
    std::string body;
    if (got == Reader::Got::all) {
        body.resize(size);
        got = reader->read_exact(body.data(), body.size(), deadline);
    }
    if (got == Reader::Got::late) {
        reader->end(true);
        return stopped(too_long);
    }
    if (got == Reader::Got::ended) {
        int status = 0;
        if (!reader->status_by(deadline, status)) return stopped(too_long);
        return stopped(why_stopped(status, memory));
    }
    pool().give_back(std::move(reader));

    if (header[0] == kFailureRecord) {
        fail(body);
        return 0;
    }
    TopoDS_Shape shape;
    try {
        std::istringstream stream(std::move(body));
        BinTools::Read(shape, stream);
    } catch (const Standard_Failure&) {
        shape.Nullify();
    }
    if (shape.IsNull()) return stopped("its answer could not be read");
    return put(shape);
}

}  // namespace

}  // namespace kernel

using namespace kernel;

extern "C" {

int px_import_step(const char* path) {
    return guarded(0, [&]() -> int { return present(path) ? import_in_child(path) : 0; });
}

void px_set_step_reader_limits(double seconds, double memory_bytes) {
    if (std::isfinite(seconds) && seconds > 0) limit_seconds = seconds;
    if (std::isfinite(memory_bytes) && memory_bytes >= 0) limit_memory = memory_bytes;
}

void px_step_reader_limits(double* seconds, double* memory_bytes) {
    if (seconds) *seconds = limit_seconds.load();
    if (memory_bytes) *memory_bytes = limit_memory.load();
}

uint64_t px_step_reader_reads(void) { return reads.load(); }

void px_step_readers_end(void) { pool().end_all(); }

}  // extern "C"
