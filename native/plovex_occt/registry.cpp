// The shape registry, the per-thread error text and the interface's housekeeping functions
// (px_last_error, px_free, px_copy, px_buffer_free), plus the kernel's start-up: the registries
// exist and OpenCASCADE's signal handlers are set before main runs.
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <utility>

#include <BRepLib.hxx>
#include <OSD.hxx>
#include <OSD_Parallel.hxx>
#include <OSD_Signal.hxx>
#include <OSD_ThreadPool.hxx>
#include <ShapeBuild.hxx>
#include <Standard_Type.hxx>

#include "form_registry.h"
#include "kernel.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

struct ThreadState {
    std::string text;
    int os_error = 0;      // the system's error number behind the text, 0 for none
    int depth = 0;         // px_ calls in progress on this thread (nested calls count)
    bool written = false;  // the outermost call wrote a message
};

ThreadState& state() {
    thread_local ThreadState s;
    return s;
}

}  // namespace

void fail(std::string_view message) noexcept {
    ThreadState& s = state();
    try {
        s.text.assign(message);
    } catch (...) {
        s.text.clear();  // no memory for the message: at least no stale one
    }
    s.os_error = 0;
    s.written = true;
}

void fail_os(std::string_view message, int err) noexcept {
    fail(message);
    state().os_error = err;
}

const std::string& error_text() { return state().text; }

int os_error() { return state().os_error; }

namespace detail {

CallScope::CallScope() : outermost_(state().depth == 0) {
    ThreadState& s = state();
    if (outermost_) s.written = false;
    ++s.depth;
}

CallScope::~CallScope() { --state().depth; }

void CallScope::failed() {
    ThreadState& s = state();
    if (outermost_ && !s.written) {
        s.text.clear();
        s.os_error = 0;
    }
}

void record(const Standard_Failure& failure) {
    // a signal caught inside the library (an access fault on degenerate input) speaks of addresses
    // and signal names, nothing a user can act on
    if (failure.IsKind(STANDARD_TYPE(OSD_Signal))) {
        fail(kKernelFault);
        return;
    }
    const char* message = failure.GetMessageString();
    if (message && *message) {
        fail(message);
    } else {
        fail(failure.DynamicType()->Name());
    }
}

}  // namespace detail

int Registry::put(const TopoDS_Shape& shape) {
    if (shape.IsNull()) {
        fail(kEmptyShape);
        return 0;
    }
    std::lock_guard lock(mutex_);
    if (next_ > std::numeric_limits<int>::max()) {
        fail(kIdsExhausted);
        return 0;
    }
    const int id = static_cast<int>(next_);
    shapes_.emplace(id, shape);
    ++next_;
    return id;
}

bool Registry::get(int id, TopoDS_Shape& out) const {
    {
        std::lock_guard lock(mutex_);
        auto it = shapes_.find(id);
        if (it != shapes_.end()) {
            out = it->second;
            return true;
        }
    }
    fail(kInvalidHandle);
    return false;
}

void Registry::free(int id) {
    decltype(shapes_)::node_type node;
    {
        std::lock_guard lock(mutex_);
        node = shapes_.extract(id);
    }
    // `node` goes out of scope here, releasing the topology without holding the lock.
}

std::size_t Registry::size() const {
    std::lock_guard lock(mutex_);
    return shapes_.size();
}

Registry& registry() {
    static Registry instance;
    return instance;
}

namespace {

// Static start-up of the kernel: both registries are made before any call, and OpenCASCADE's own
// signal handlers are set (floating-point exceptions off) so that OCC_CATCH_SIGNALS in every
// px_ call turns an access fault inside the library into a failure instead of a crash.
// The library's handlers also take the terminal signals (interrupt, hang-up, quit) and swallow
// them, so Ctrl-C would no longer end the program; those keep the handling they had before.
// Under ThreadSanitizer the library's parallel loops run on its own thread pool, built on pthread
// primitives the race detector understands, instead of TBB, whose synchronisation it cannot see
// (it would report every hand-over of memory between TBB workers as a race). That pool is made
// here too, before any thread: made on the first parallel loop, the second thread to use it would
// find it through the library's uninstrumented once-only guard, which the race detector cannot
// see, and report the pool's own memory as a race.
// The library makes a few shared objects on their first use without a lock, so two threads making
// the first one at once can each store their own and free the other's under it: the plane that
// every 2D edge lies on (hidden-line removal's threads make their lines' edges side by side, and
// one of them was seen to crash on the plane another had freed) and shape healing's own plane.
// They are made here, before any thread can ask for them.
struct Startup {
    Startup() {
        registry();
        form_registry();
        BRepLib::Plane();
        ShapeBuild::PlaneXOY();
        constexpr int kTerminal[] = {SIGINT, SIGHUP, SIGQUIT};
        struct sigaction before[std::size(kTerminal)];
        for (std::size_t i = 0; i < std::size(kTerminal); ++i) sigaction(kTerminal[i], nullptr, &before[i]);
        OSD::SetSignal(OSD_SignalMode_Set, Standard_False);
        for (std::size_t i = 0; i < std::size(kTerminal); ++i) sigaction(kTerminal[i], &before[i], nullptr);
#if defined(__SANITIZE_THREAD__)
        OSD_Parallel::SetUseOcctThreads(Standard_True);
        OSD_ThreadPool::DefaultPool();
#endif
    }
} const startup;

}  // namespace

}  // namespace kernel

extern "C" {

const char* px_last_error(void) { return kernel::error_text().c_str(); }

int px_last_os_error(void) { return kernel::os_error(); }

void px_free(int id) {
    kernel::guarded(0, [&] {
        kernel::registry().free(id);
        return 1;
    });
}

int px_copy(int id) {
    return kernel::guarded(0, [&] {
        TopoDS_Shape shape;
        if (!kernel::get(id, shape)) return 0;
        return kernel::put(shape);
    });
}

void px_buffer_free(void* buffer) { std::free(buffer); }

}  // extern "C"
