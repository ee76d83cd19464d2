// px_import_step: a STEP file read into one healed shape. The file is opened without blocking and
// must be a regular file, so a FIFO or a device never holds a worker; it is read whole into memory
// and parsed from there, under the exchange lock (the STEP parser keeps global state).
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

using namespace kernel;

namespace {

// The whole content of a regular file; false for anything else or a failed read.
bool read_regular(const char* path, std::string& out) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        out.clear();
        out.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[1 << 16];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0) out.append(buffer, static_cast<std::size_t>(got));
            else if (got == 0) break;
            else if (errno != EINTR) {
                ok = false;
                break;
            }
        }
    }
    close(fd);
    return ok;
}

}  // namespace

extern "C" {

int px_import_step(const char* path) {
    return guarded(0, [&]() -> int {
        if (!present(path)) return 0;
        std::string content;
        if (!read_regular(path, content)) {
            fail(kStepReadFailed);
            return 0;
        }
        TopoDS_Shape shape;
        {
            std::lock_guard lock(exchange_lock());
            STEPControl_Reader reader;
            std::istringstream stream(std::move(content));
            if (reader.ReadStream(path, stream) != IFSelect_RetDone) {
                fail(kStepReadFailed);
                return 0;
            }
            reader.TransferRoots();
            shape = reader.OneShape();
        }
        if (shape.IsNull()) {
            fail(kEmptyShape);
            return 0;
        }
        ShapeFix_Shape fix(shape);
        fix.Perform();
        const TopoDS_Shape healed = fix.Shape();
        // A file whose roots transfer to nothing answers an empty compound.
        if (healed.IsNull() || !TopoDS_Iterator(healed).More()) {
            fail(kEmptyShape);
            return 0;
        }
        return put(healed);
    });
}

}  // extern "C"
