// What the data exchange functions (STEP, IGES and STL export, STEP import, assembly STEP) share
// inside the kernel. OpenCASCADE's exchange layer keeps its settings in process-wide statics, starts
// its controllers through unguarded static flags and keeps one XCAF application for every document,
// so all of that runs under one exchange lock. The writers write into memory under the lock, and the
// bytes go to the file only after it is let go: a slow or stuck file system never keeps the other
// exports (or the imports) waiting. (The service hands these functions the temporary file of a
// replacement, which keeps an existing file whole until the new one is.)
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

namespace kernel {

inline constexpr std::string_view kNothingToExport = "nothing to export";
inline constexpr std::string_view kStepWriteFailed = "could not write the STEP file";
inline constexpr std::string_view kIgesWriteFailed = "could not write the IGES file";
inline constexpr std::string_view kStlWriteFailed = "could not write STL file";
inline constexpr std::string_view kStepReadFailed = "could not read STEP file";

// Held around everything that touches the exchange statics, controller start-up, XCAF documents
// and each transfer, write and read.
std::mutex& exchange_lock();

// The line-feed separated list; a null text is the empty text (one empty name).
std::vector<std::string> split_lines(const char* text);

// One body as it goes into a STEP or IGES file: a compound holding exactly one solid and nothing
// else (what Booleans answer) becomes that solid, so that the name on it is kept by readers that
// name only representation items.
TopoDS_Shape exchange_body(const TopoDS_Shape& body);

// A new XCAF document ("MDTV-XCAF") in the process-wide application; closed when this goes.
class XcafDoc {
public:
    XcafDoc();
    ~XcafDoc();
    XcafDoc(const XcafDoc&) = delete;
    XcafDoc& operator=(const XcafDoc&) = delete;

    const Handle(TDocStd_Document) & doc() const { return doc_; }
    Handle(XCAFDoc_ShapeTool) shapes() const;
    Handle(XCAFDoc_ColorTool) colors() const;

    // The part's bodies as one shape label (added with make-assembly off): one body is the root
    // itself and takes the first colour; several make a compound with one named, coloured sub-shape
    // label per body. names and colours are indexed from `first`; a colour whose red is below 0 is
    // none, colours null means no colours at all.
    TDF_Label add_part(const std::vector<TopoDS_Shape>& bodies, const std::vector<std::string>& names,
                       const double* colours, std::size_t first);
    static void set_name(const TDF_Label& label, const std::string& name);

private:
    Handle(TDocStd_Document) doc_;
};

// A file in memory (an anonymous memory file) that the kernel's writers write by name, put in its
// place on disk once the exchange lock is let go.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Whether the memory file could be made.
    bool ok() const { return fd_ >= 0; }
    // The name the writers open it by ("/proc/self/fd/N").
    const std::string& name() const { return name_; }
    // EFBIG when the memory file has reached the process's file-size limit: the writer's bytes
    // past it were refused, so what it holds is cut short (a file of exactly the limit's size is
    // taken as cut too). 0 otherwise.
    int limit_error() const;
    // Its bytes as the whole file at `path` (made or cut to them). The path is opened without
    // waiting, so a named pipe nobody reads fails instead of blocking. 0, or the system's error
    // number of the failure (EIO when the memory file itself is missing, EFBIG when it was cut at
    // the file-size limit).
    int save_as(const char* path) const;

private:
    int fd_ = -1;
    std::string name_;
};

// Writes the document as STEP AP214 IS in millimetres with names and colours, the product named
// `product`; true when written to `path`.
bool write_step(const XcafDoc& doc, const std::string& product, const char* path);
// Writes the document as IGES in millimetres, solids as B-rep, with names and colours; the same
// document gives the same bytes (names in the order of its labels, the header's dates fixed).
bool write_iges(const XcafDoc& doc, const char* path);

}  // namespace kernel
