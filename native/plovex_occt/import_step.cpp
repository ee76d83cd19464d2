// Reading a STEP file into one healed shape, the steps the reader's child takes, and
// px_import_step_in_process, which takes them in the calling process. The file is opened without
// blocking and must be a regular file, so a FIFO or a device never holds a worker; it is read whole
// into memory and parsed from there, under the exchange lock (the STEP parser keeps global state).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>

#include <STEPControl_Reader.hxx>
#include <ShapeFix_Shape.hxx>
#include <TopoDS_Iterator.hxx>

#include "exchange.h"
#include "kernel.h"
#include "plovex_occt.h"
#include "step_read.h"

namespace kernel {

bool read_regular_fd(int fd, std::uint64_t most_bytes, std::string& out) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > most_bytes)
        return false;
    out.clear();
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            out.append(buffer, static_cast<std::size_t>(got));
            if (out.size() > most_bytes) return false;  // grew while being read
        } else if (got == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

TopoDS_Shape read_step(std::string&& content, const char* name) {
    TopoDS_Shape shape;
    {
        std::lock_guard lock(exchange_lock());
        STEPControl_Reader reader;
        std::istringstream stream(std::move(content));
        if (reader.ReadStream(name, stream) != IFSelect_RetDone) {
            fail(kStepReadFailed);
            return {};
        }
        reader.TransferRoots();
        shape = reader.OneShape();
    }
    if (shape.IsNull()) {
        fail(kEmptyShape);
        return {};
    }
    ShapeFix_Shape fix(shape);
    fix.Perform();
    const TopoDS_Shape healed = fix.Shape();
    // A file whose roots transfer to nothing answers an empty compound.
    if (healed.IsNull() || !TopoDS_Iterator(healed).More()) {
        fail(kEmptyShape);
        return {};
    }
    return healed;
}

}  // namespace kernel

using namespace kernel;

extern "C" {

int px_import_step_in_process(const char* path) {
    return guarded(0, [&]() -> int {
        if (!present(path)) return 0;
        std::string content;
        const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const bool read = fd >= 0 && read_regular_fd(fd, kMostStepBytes, content);
        if (fd >= 0) close(fd);
        if (!read) {
            fail(kStepReadFailed);
            return 0;
        }
        const TopoDS_Shape shape = read_step(std::move(content), path);
        return shape.IsNull() ? 0 : put(shape);
    });
}

}  // extern "C"
