// The shared steps of the exchange functions: the exchange lock, XCAF documents with named and
// coloured bodies, the STEP and IGES writers with their settings, and the memory file they write
// into.
#include "exchange.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRep_Builder.hxx>
#include <IGESBasic_Name.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <NCollection_IndexedDataMap.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <Standard_ExtCharacter.hxx>
#include <StepData_StepModel.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TCollection_HExtendedString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TransferBRep.hxx>
#include <TransferBRep_ShapeMapper.hxx>
#include <Transfer_FinderProcess.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>

namespace kernel {

namespace {

// The exchange layer's one-time start: its controllers (each registers its settings and editors
// in process-wide tables that live until the process ends, so the leak checker is told not to
// report them) and the XCAF application. The exchange classes report every transfer on standard
// output through the default messenger; the service keeps its standard output for its own lines.
void start_exchange() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    STEPControl_Controller::Init();
    STEPCAFControl_Controller::Init();
    IGESControl_Controller::Init();
    XCAFApp_Application::GetApplication();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}

}  // namespace

std::mutex& exchange_lock() {
    static std::mutex lock;
    static std::once_flag started;
    std::call_once(started, start_exchange);
    return lock;
}

std::vector<std::string> split_lines(const char* text) {
    std::vector<std::string> out(1);
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\n') out.emplace_back();
        else out.back() += *p;
    }
    return out;
}

TopoDS_Shape exchange_body(const TopoDS_Shape& body) {
    if (body.ShapeType() != TopAbs_COMPOUND) return body;
    TopoDS_Iterator it(body, Standard_True, Standard_True);
    if (!it.More()) return body;
    const TopoDS_Shape only = it.Value();
    it.Next();
    if (it.More() || only.ShapeType() != TopAbs_SOLID) return body;
    return only;
}

XcafDoc::XcafDoc() {
    XCAFApp_Application::GetApplication()->NewDocument(TCollection_ExtendedString("MDTV-XCAF"), doc_);
}

XcafDoc::~XcafDoc() {
    try {
        if (!doc_.IsNull()) XCAFApp_Application::GetApplication()->Close(doc_);
    } catch (...) {
    }
}

Handle(XCAFDoc_ShapeTool) XcafDoc::shapes() const { return XCAFDoc_DocumentTool::ShapeTool(doc_->Main()); }
Handle(XCAFDoc_ColorTool) XcafDoc::colors() const { return XCAFDoc_DocumentTool::ColorTool(doc_->Main()); }

void XcafDoc::set_name(const TDF_Label& label, const std::string& name) {
    if (name.empty()) return;
    TDataStd_Name::Set(label, TCollection_ExtendedString(name.c_str(), Standard_True));
}

TDF_Label XcafDoc::add_part(const std::vector<TopoDS_Shape>& bodies, const std::vector<std::string>& names,
                            const double* colours, std::size_t first) {
    const Handle(XCAFDoc_ShapeTool) shape_tool = shapes();
    const Handle(XCAFDoc_ColorTool) colour_tool = colors();
    auto colour_of = [&](std::size_t k, TDF_Label label) {
        const double* c = colours ? colours + 3 * (first + k) : nullptr;
        if (c && c[0] >= 0)
            colour_tool->SetColor(label, Quantity_Color(c[0], c[1], c[2], Quantity_TOC_sRGB), XCAFDoc_ColorSurf);
    };
    if (bodies.size() == 1) {
        const TDF_Label root = shape_tool->AddShape(exchange_body(bodies[0]), Standard_False, Standard_True);
        colour_of(0, root);
        return root;
    }
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& body : bodies) builder.Add(compound, exchange_body(body));
    const TDF_Label root = shape_tool->AddShape(compound, Standard_False, Standard_True);
    std::size_t k = 0;
    for (TopoDS_Iterator it(compound, Standard_True, Standard_True); it.More() && k < bodies.size(); it.Next(), ++k) {
        const TDF_Label sub = shape_tool->AddSubShape(root, it.Value());
        if (sub.IsNull()) continue;
        if (first + k < names.size()) set_name(sub, names[first + k]);
        colour_of(k, sub);
    }
    return root;
}

MemoryFile::MemoryFile() : fd_(::memfd_create("plovex-export", MFD_CLOEXEC)) {
    if (fd_ >= 0) name_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() {
    if (fd_ >= 0) ::close(fd_);
}

int MemoryFile::limit_error() const {
    struct rlimit limit;
    struct stat st;
    if (fd_ < 0 || ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || ::fstat(fd_, &st) != 0)
        return 0;
    return static_cast<rlim_t>(st.st_size) >= limit.rlim_cur ? EFBIG : 0;
}

int MemoryFile::save_as(const char* path) const {
    struct stat st;
    if (fd_ < 0) return EIO;
    // a writer need not look whether its last bytes were taken
    if (const int err = limit_error()) return err;
    if (::fstat(fd_, &st) != 0) return errno;
    const int out = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (out < 0) return errno;
    std::vector<char> buffer(std::size_t(1) << 20);
    int err = 0;
    for (off_t at = 0; err == 0 && at < st.st_size;) {
        const ssize_t n = ::pread(fd_, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        for (ssize_t done = 0; err == 0 && done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) err = w < 0 ? errno : ENOSPC;
            else done += w;
        }
        at += n;
    }
    // a full disk may show only when the file is closed
    if (::close(out) != 0 && err == 0) err = errno;
    return err;
}

namespace {

// The header's time stamp of every STEP file: the file system keeps when a file was written, and
// the same input gives the same bytes.
constexpr const char* kStepTimeStamp = "2000-01-01T00:00:00";

// The writer numbers the occurrences of components (their "next assembly usage" ids) with one
// counter for the whole process and stamps the header with the clock: the ids are numbered
// afresh per file, in the file's own order, and the stamp is fixed.
void same_bytes_for_same_input(const Handle(StepData_StepModel) & model) {
    if (model.IsNull()) return;
    Standard_Integer next = 0;
    for (Standard_Integer i = 1; i <= model->NbEntities(); ++i) {
        const auto occurrence = Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(model->Value(i));
        if (!occurrence.IsNull()) occurrence->SetId(new TCollection_HAsciiString(++next));
    }
    APIHeaderSection_MakeHeader header(model);
    if (header.IsDone()) header.SetTimeStamp(new TCollection_HAsciiString(kStepTimeStamp));
}

// The header's creation and change dates of every IGES file, as the STEP header's time stamp.
constexpr const char* kIgesDate = "20000101.000000";

using ShapeNames = NCollection_IndexedDataMap<TopoDS_Shape, TCollection_ExtendedString, TopTools_ShapeMapHasher>;

void bind_name(ShapeNames& names, const TopoDS_Shape& shape, const TCollection_ExtendedString& name) {
    if (const Standard_Integer at = names.FindIndex(shape)) names.ChangeFromIndex(at) = name;
    else names.Add(shape, name);
}

// The names of the shapes under `label`, in the order of the labels: a sub-shape by its own name,
// a component's shape (placed) by the component's, a plain shape by the name above it.
void collect_names(const TDF_Label& label, const TopLoc_Location& location, const Handle(TDataStd_Name) & above,
                   ShapeNames& names) {
    Handle(TDataStd_Name) own;
    label.FindAttribute(TDataStd_Name::GetID(), own);
    bool placed = false;
    TDF_Label referred;
    if (XCAFDoc_ShapeTool::GetReferredShape(label, referred)) {
        collect_names(referred, location.Multiplied(XCAFDoc_ShapeTool::GetLocation(label)), own, names);
        placed = true;
    }
    TDF_LabelSequence labels;
    if (XCAFDoc_ShapeTool::GetComponents(label, labels)) {
        for (const TDF_Label& component : labels) collect_names(component, location, own, names);
        placed = true;
    }
    labels.Clear();
    if (XCAFDoc_ShapeTool::GetSubShapes(label, labels)) {
        for (const TDF_Label& sub : labels) {
            TopoDS_Shape shape;
            Handle(TDataStd_Name) name;
            if (XCAFDoc_ShapeTool::GetShape(sub, shape) && sub.FindAttribute(TDataStd_Name::GetID(), name))
                bind_name(names, shape, name->Get());
        }
    }
    TopoDS_Shape shape;
    if (!placed && !above.IsNull() && XCAFDoc_ShapeTool::GetShape(label, shape))
        bind_name(names, shape.Moved(location), above->Get());
}

// The entity's 8-character label: the name's first eight characters, a shorter name right-aligned,
// a character beyond Latin-1 as '?'.
Handle(TCollection_HAsciiString) short_label(const TCollection_ExtendedString& name) {
    const Handle(TCollection_HAsciiString) label = new TCollection_HAsciiString("        ");
    const Standard_Integer length = std::min(name.Length(), 8);
    for (Standard_Integer k = 1; k <= length; ++k) {
        const Standard_ExtCharacter c = name.Value(k);
        label->SetValue(8 - length + k, IsAnAscii(c) ? static_cast<Standard_Character>(c) : '?');
    }
    return label;
}

// The writer's own naming numbers the name entities in the order of a hash map keyed by the
// shapes' addresses, which changes from one export to the next; here the shapes are named in the
// order of the document's labels instead, each entity with its short label and its full name (a
// name property entity, type 406 form 15).
void name_entities(IGESCAFControl_Writer& writer, const XcafDoc& doc) {
    TDF_LabelSequence roots;
    doc.shapes()->GetFreeShapes(roots);
    ShapeNames names;
    for (const TDF_Label& root : roots) {
        Handle(TDataStd_Name) name;
        TopoDS_Shape shape;
        if (!XCAFDoc_ShapeTool::GetShape(root, shape) || !root.FindAttribute(TDataStd_Name::GetID(), name)) continue;
        bind_name(names, shape, name->Get());
        collect_names(root, TopLoc_Location(), name, names);
    }
    const Handle(Transfer_FinderProcess)& process = writer.TransferProcess();
    for (Standard_Integer k = 1; k <= names.Extent(); ++k) {
        Handle(IGESData_IGESEntity) entity;
        const Handle(TransferBRep_ShapeMapper) mapper = TransferBRep::ShapeMapper(process, names.FindKey(k));
        if (!process->FindTypedTransient(mapper, STANDARD_TYPE(IGESData_IGESEntity), entity)) continue;
        const TCollection_ExtendedString& name = names.FindFromIndex(k);
        entity->SetLabel(short_label(name));
        const Handle(IGESBasic_Name) full = new IGESBasic_Name;
        full->Init(1, new TCollection_HAsciiString(new TCollection_HExtendedString(name), '_'));
        entity->AddProperty(full);
        writer.AddEntity(full);
    }
}

// The header's dates follow the clock: they are fixed, as the STEP header's time stamp is.
void fixed_dates(const Handle(IGESData_IGESModel) & model) {
    IGESData_GlobalSection header = model->GlobalSection();
    header.SetDate(new TCollection_HAsciiString(kIgesDate));
    if (header.HasLastChangeDate()) header.SetLastChangeDate(new TCollection_HAsciiString(kIgesDate));
    model->SetGlobalSection(header);
}

}  // namespace

bool write_step(const XcafDoc& doc, const std::string& product, const char* path) {
    // 7.6 has no parameter object for the STEP writer: it reads these process-wide statics, the
    // schema when the writer is made and the rest during the transfer, so they are set here each
    // time, under the exchange lock the caller holds.
    Interface_Static::SetIVal("write.step.schema", 4);  // AP214 IS
    Interface_Static::SetCVal("write.step.unit", "MM");
    Interface_Static::SetCVal("write.step.product.name", product.c_str());
    Interface_Static::SetIVal("write.stepcaf.subshapes.name", 1);
    STEPCAFControl_Writer writer;
    writer.SetColorMode(Standard_True);
    writer.SetNameMode(Standard_True);
    if (!writer.Transfer(doc.doc(), STEPControl_AsIs, nullptr)) return false;
    same_bytes_for_same_input(writer.ChangeWriter().Model());
    return writer.Write(path) == IFSelect_RetDone;
}

bool write_iges(const XcafDoc& doc, const char* path) {
    Interface_Static::SetCVal("write.iges.unit", "MM");
    Interface_Static::SetIVal("write.iges.brep.mode", 1);
    IGESCAFControl_Writer writer;
    writer.SetColorMode(Standard_True);
    // the names are written in the document's order below, not by the writer
    writer.SetNameMode(Standard_False);
    if (!writer.Transfer(doc.doc())) return false;
    name_entities(writer, doc);
    fixed_dates(writer.Model());
    return writer.Write(path) == Standard_True;
}

}  // namespace kernel
