// The STEP reader's child: this program started again with kStepReaderFlag (see step_read.h), by
// the entry in step_reader.cpp. It bounds its own address space, then reads the files it is handed
// one after another and writes a record for each; the parent keeps the wall-clock limit. A file
// that crashes OpenCASCADE or makes it spin ends only this process.
#include <malloc.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sstream>
#include <string>
#include <thread>

#include <BinTools.hxx>
#include <Standard_OutOfMemory.hxx>

#include "exchange.h"
#include "kernel.h"
#include "step_read.h"

namespace kernel {

namespace {

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = write(fd, data, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

bool write_record(char kind, const std::string& body) {
    char header[kRecordHeaderBytes];
    header[0] = kind;
    const std::uint64_t size = body.size();
    std::memcpy(header + 1, &size, sizeof size);
    return write_all(STDOUT_FILENO, header, sizeof header) && write_all(STDOUT_FILENO, body.data(), body.size());
}

// The address space is bounded once, before any file is read. The sanitizers' shadow memory takes
// terabytes of address space, so their builds keep the memory limit off.
void limit_memory(const char* bytes) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    const unsigned long long most = std::strtoull(bytes, nullptr, 10);
    if (most == 0) return;
    const struct rlimit limit { static_cast<rlim_t>(most), static_cast<rlim_t>(most) };
    setrlimit(RLIMIT_AS, &limit);
#else
    (void)bytes;
#endif
}

// A parent that goes away (closes its end, or dies) takes the reader along at once, even in the
// middle of a read: nobody would wait for the record any more.
void end_with_parent() {
    std::thread([] {
        struct pollfd parent {
            STDIN_FILENO, POLLRDHUP, 0
        };
        while (poll(&parent, 1, -1) < 0 && errno == EINTR) {
        }
        _exit(0);
    }).detach();
}

struct Request {
    int file = -1;
    std::string hook, name;
};

// The next request; false when the parent closed its end.
bool receive(Request& request) {
    std::string packet(kMostRequestBytes, '\0');
    alignas(struct cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    struct iovec part {
        packet.data(), packet.size()
    };
    struct msghdr message {};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    while ((got = recvmsg(STDIN_FILENO, &message, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
    }
    if (got <= 0) return false;
    request.file = -1;
    for (struct cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS)
            std::memcpy(&request.file, CMSG_DATA(c), sizeof(int));
    packet.resize(static_cast<std::size_t>(got));
    const std::size_t line = packet.find('\n');
    request.hook = packet.substr(0, line);
    request.name = line == std::string::npos ? std::string() : packet.substr(line + 1);
    return true;
}

// Tests stand in for a reader that never finishes with this.
void spin() {
    volatile unsigned long turns = 0;
    for (;;) turns = turns + 1;
}

// Files from this size on give their memory back once read; smaller ones leave the heap as it is,
// ready for the next file (given back, the next read would fault all its pages in again).
constexpr std::size_t kTrimFromBytes = std::size_t(16) << 20;

// Reads one file; false when memory ran out (the process must end: its heap may be in any state).
bool serve(const Request& request) {
    if (request.hook == "spin") spin();
    bool out_of_memory = false, large = false;
    std::string brep;
    const bool ok = guarded(false, [&] {
        try {
            std::string content;
            if (request.file < 0 || !read_regular_fd(request.file, kMostStepBytes, content)) {
                fail(kStepReadFailed);
                return false;
            }
            large = content.size() >= kTrimFromBytes;
            const TopoDS_Shape shape = read_step(std::move(content), request.name.c_str());
            if (shape.IsNull()) return false;
            std::ostringstream out;
            BinTools::Write(shape, out);
            brep = std::move(out).str();
            return true;
        } catch (const Standard_OutOfMemory&) {
            out_of_memory = true;
            throw;
        } catch (const std::bad_alloc&) {
            out_of_memory = true;
            throw;
        }
    });
    if (out_of_memory) return false;
    if (!(ok ? write_record(kShapeRecord, brep) : write_record(kFailureRecord, error_text()))) _exit(1);
    if (large) {
        brep = std::string();
        malloc_trim(0);
    }
    return true;
}

}  // namespace

int run_step_child(const char* memory_bytes) {
    end_with_parent();
    limit_memory(memory_bytes);
    try {
        for (Request request; receive(request);) {
            const bool served = serve(request);
            if (request.file >= 0) close(request.file);
            if (!served) return kOutOfMemoryExit;
        }
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryExit;
    }
    return 0;
}

}  // namespace kernel
