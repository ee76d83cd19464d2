// What the STEP reader's two homes share inside the kernel: reading a file's bytes and turning
// them into one healed shape. The service reads STEP files in a child process of itself
// (step_reader.cpp starts it, step_child.cpp is its side); px_import_step_in_process reads in the
// calling process with the same steps (import_step.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <TopoDS_Shape.hxx>

namespace kernel {

// The largest STEP file read: the bound the service's file commands set on the files they load.
inline constexpr std::uint64_t kMostStepBytes = std::uint64_t(512) << 20;

// The whole content of the open file `fd`, when it is a regular file of at most `most_bytes`;
// false for anything else or a failed read. The descriptor is left open.
bool read_regular_fd(int fd, std::uint64_t most_bytes, std::string& out);

// The healed shape of a STEP file's content (`name` only names it in the reader's messages), or a
// null shape with the failure's text written (fail()). Takes the exchange lock while parsing.
// OpenCASCADE's failures propagate as exceptions, for the caller's guarded().
TopoDS_Shape read_step(std::string&& content, const char* name);

// The reader's child is started as "<program> --plovex-step-reader <address-space bytes>", with a
// sequenced-packet socket on its standard input and a pipe on its standard output. It serves one
// request after another until the socket closes: a request is one packet holding the test hook
// ("" in the service), a line feed and the file's name (for the reader's messages only), with the
// file's open descriptor passed along. It answers each with one record on the pipe: the kind,
// the body's length (8 bytes, this machine's order) and the body, which is the shape in
// OpenCASCADE's binary BRep format (kShapeRecord) or the failure's text (kFailureRecord). When its
// memory runs out it writes nothing and exits kOutOfMemoryExit.
inline constexpr std::string_view kStepReaderFlag = "--plovex-step-reader";
inline constexpr char kShapeRecord = 'S';
inline constexpr char kFailureRecord = 'E';
inline constexpr std::size_t kRecordHeaderBytes = 1 + sizeof(std::uint64_t);
inline constexpr int kOutOfMemoryExit = 3;
// The longest request.
inline constexpr std::size_t kMostRequestBytes = 1 << 16;

// The child's whole run (step_child.cpp): answers its exit status.
int run_step_child(const char* memory_bytes);

// The environment variable through which tests make the reader of one file stand in for a reader
// that never finishes ("spin:<path>"); the service never sets it. The parent reads it for each
// request and passes "spin" as the request's hook for that path.
inline constexpr const char* kStepReaderHookVariable = "PLOVEX_STEP_READER_TEST_HOOK";

}  // namespace kernel
