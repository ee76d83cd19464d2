// What every area of the px_ interface shares inside the kernel: the calling thread's error text,
// the guard each px_ body runs in, the shape registry with its get and put, and small conversions
// from the interface's double arrays. Not part of the interface; only the kernel's own sources and
// its white-box tests include it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <Message_ProgressRange.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

namespace kernel {

// ---- Error text ----

// Writes the calling thread's error text for the running call.
void fail(std::string_view message) noexcept;
// The same for a failure whose cause is the system's (a file that could not be written): `err` is
// its error number, which px_last_os_error answers.
void fail_os(std::string_view message, int err) noexcept;
// The calling thread's error text.
const std::string& error_text();
// The system's error number behind the calling thread's last failure; 0 when it was not the system's.
int os_error();

// The text of a signal the library raised inside a call (its own text names the signal and an
// address).
inline constexpr std::string_view kKernelFault =
    "the modelling kernel failed inside this operation (an internal fault); the input may be degenerate";

namespace detail {
// One px_ call on this thread. The outermost call decides at its end: a failure that wrote no
// message of its own empties the text, so a reader never finds an older, unrelated message.
class CallScope {
public:
    CallScope();
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    void failed();

private:
    bool outermost_;
};
void record(const Standard_Failure& failure);
}  // namespace detail

enum class Quiet { no, yes };

// Runs a px_ body: OpenCASCADE's signal scope, then one try block. An OpenCASCADE failure leaves
// its message (its type's name when it has none; kKernelFault for a caught signal), a standard
// exception its what(), anything else "unknown kernel error"; the call then answers `failure`.
// With Quiet::yes exceptions leave no text of their own (the text is emptied like any failure
// without a message).
template <class R, class Body>
R guarded(R failure, Body&& body, Quiet quiet = Quiet::no) {
    detail::CallScope scope;
    try {
        OCC_CATCH_SIGNALS
        R result = body();
        if (result == failure) scope.failed();
        return result;
    } catch (const Standard_Failure& e) {
        if (quiet == Quiet::no) detail::record(e);
    } catch (const std::exception& e) {
        if (quiet == Quiet::no) fail(e.what());
    } catch (...) {
        if (quiet == Quiet::no) fail("unknown kernel error");
    }
    scope.failed();
    return failure;
}

// ---- Shape registry ----

inline constexpr std::string_view kInvalidHandle = "invalid shape handle";
inline constexpr std::string_view kEmptyShape = "operation produced an empty shape";
inline constexpr std::string_view kIdsExhausted = "no shape ids left";

// Map from id to shape under one mutex, held only for a lookup, an insertion or a removal. Ids
// come from one counter and are never handed out twice; when the 32-bit ids run out, put fails.
class Registry {
public:
    explicit Registry(std::int64_t first_id = 1) : next_(first_id) {}
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The new id, or 0 with the error text set (a null shape, or no ids left).
    int put(const TopoDS_Shape& shape);
    // Fills `out` with the registered shape (sharing its topology); false and "invalid shape
    // handle" when the id is not held.
    bool get(int id, TopoDS_Shape& out) const;
    // Removes the id if held. The shape itself is released after the lock is let go.
    void free(int id);
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<int, TopoDS_Shape> shapes_;
    std::int64_t next_;
};

// The process-wide registry behind the px_ functions.
Registry& registry();
inline bool get(int id, TopoDS_Shape& out) { return registry().get(id, out); }
inline int put(const TopoDS_Shape& shape) { return registry().put(shape); }

// ---- Shared modelling steps ----

// Merges faces and edges that lie on one surface or curve (1e-5 mm, 1e-6 rad). Answers the input
// unchanged when the merge throws; never writes the error text. Defined in solids.cpp.
TopoDS_Shape unify(const TopoDS_Shape& shape);

// The same shape with its elements in a fixed order of their geometry (order.cpp): the faces of
// each shell, the shells of each solid, the wires of each face (the outer one first) and the
// members of each compound by a key of their kind, orientation, box and middle, each closed wire
// starting at its least edge. Equal geometry gives the same order whatever order it was built in;
// nothing is ordered by memory address. For the results of the algorithms whose order follows
// addresses: the library's other algorithms give a reproducible order that they, in turn, depend on
// (a shell's thick solid can fail on the same faces in another order), so it is not imposed on
// every shape.
TopoDS_Shape in_fixed_order(const TopoDS_Shape& shape);

// Sliver solids (slivers.cpp). A solid of a Boolean's result is a sliver when its volume is below
// kSliverShare of the volume of the box around the body the Boolean worked on, or below
// kSliverFloor when that is larger. The result without its slivers, the count in `dropped`; a null
// shape when only slivers were left. `tools` are the Boolean's other arguments and `op` its code
// (0 fuse, 1 cut, 2 common): a fuse's one solid is known to be no sliver when one of its tools is
// none, and a cut's one solid when the body's volume less the boxes of the tools stays above the
// floor (the body's volume known from the Boolean that made it), both without integrating it.
inline constexpr double kSliverShare = 1e-6;
inline constexpr double kSliverFloor = 1e-9;  // mm³: a cube of a hundred times the fuzzy value
double sliver_volume(const TopoDS_Shape& body);
TopoDS_Shape without_slivers(const TopoDS_Shape& result, const TopoDS_Shape& body,
                             const std::vector<TopoDS_Shape>& tools, int op, int& dropped);
// Tells the sliver test that `registered` (the result without slivers, merged) holds at least the
// volume found for the last result on this thread, for the next Boolean that works on it.
void keep_volume_known(const TopoDS_Shape& registered);
// What px_boolean_dropped answers on this thread.
void set_dropped_by_last(int dropped);
// ---- Stopping (stop.cpp) ----

inline constexpr std::string_view kStopped = "stopped";

// A progress range for one long operation that ends it once the thread's stop test (px_set_stop)
// answers true; an empty range, which never stops, on a thread without a test.
Message_ProgressRange job_range();
// Whether the thread's stop test answers true now (false without a test).
bool job_stopped();
// The calling thread's stop test for the threads a kernel call starts itself: asked on any of
// them while the call runs, it answers as job_stopped() on the calling thread.
std::function<bool()> job_stop_for_threads();

// ---- Conversions from interface arrays ----

inline gp_Pnt pnt(const double* p) { return gp_Pnt(p[0], p[1], p[2]); }
inline gp_Vec vec(const double* v) { return gp_Vec(v[0], v[1], v[2]); }
// Throws the gp_Dir construction error ("gp_Dir() - input vector has zero norm") for a zero vector.
inline gp_Dir dir(const double* v) { return gp_Dir(v[0], v[1], v[2]); }

// Every array argument a call needs must be there; a null one ends the call with "invalid argument".
inline bool present(const void* p) {
    if (p) return true;
    fail("invalid argument");
    return false;
}

}  // namespace kernel
