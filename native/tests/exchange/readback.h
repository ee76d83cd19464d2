// Reading an exported file back with OpenCASCADE's own readers, as another program would: STEP and
// IGES through the XCAF readers (names and colours), STL through the STL reader.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <IGESCAFControl_Reader.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

namespace readback {

using Rgb = std::array<double, 3>;

// One document read from a file; closed when it goes.
class Xcaf {
public:
    // iges: read as IGES, else STEP. ok() is false when the reader refused the file.
    Xcaf(const std::string& path, bool iges = false) {
#if defined(__SANITIZE_ADDRESS__)
        // The readers' controllers register process-wide tables on first use that are never freed.
        __lsan_disable();
#endif
        read(path, iges);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }

    ~Xcaf() { XCAFApp_Application::GetApplication()->Close(doc_); }
    Xcaf(const Xcaf&) = delete;
    Xcaf& operator=(const Xcaf&) = delete;

    bool ok() const { return ok_; }
    const Handle(XCAFDoc_ShapeTool) & shapes() const { return shapes_; }

    std::vector<TDF_Label> roots() const {
        TDF_LabelSequence seq;
        shapes_->GetFreeShapes(seq);
        return {seq.begin(), seq.end()};
    }
    std::vector<TDF_Label> subshapes(const TDF_Label& label) const {
        TDF_LabelSequence seq;
        shapes_->GetSubShapes(label, seq);
        return {seq.begin(), seq.end()};
    }
    std::vector<TDF_Label> components(const TDF_Label& label) const {
        TDF_LabelSequence seq;
        shapes_->GetComponents(label, seq);
        return {seq.begin(), seq.end()};
    }
    static std::optional<std::string> name(const TDF_Label& label) {
        Handle(TDataStd_Name) attr;
        if (!label.FindAttribute(TDataStd_Name::GetID(), attr)) return std::nullopt;
        const TCollection_ExtendedString& text = attr->Get();
        std::string out(static_cast<std::size_t>(text.LengthOfCString()), '\0');
        Standard_PCharacter buffer = out.data();
        text.ToUTF8CString(buffer);
        out.resize(std::char_traits<char>::length(out.c_str()));
        return out;
    }
    // The surface (or generic) colour on the label, in sRGB; none when uncoloured.
    std::optional<Rgb> colour(const TDF_Label& label) const {
        Quantity_Color c;
        if (!colours_->GetColor(label, XCAFDoc_ColorSurf, c) && !colours_->GetColor(label, XCAFDoc_ColorGen, c))
            return std::nullopt;
        double r = 0, g = 0, b = 0;
        c.Values(r, g, b, Quantity_TOC_sRGB);
        return Rgb{r, g, b};
    }
    // Every name found on the label and below it, in label order.
    std::vector<std::string> names_below(const TDF_Label& label) const {
        std::vector<std::string> out;
        if (auto n = name(label)) out.push_back(*n);
        for (TDF_ChildIterator it(label, Standard_True); it.More(); it.Next())
            if (auto n = name(it.Value())) out.push_back(*n);
        return out;
    }

private:
    void read(const std::string& path, bool iges) {
        XCAFApp_Application::GetApplication()->NewDocument(TCollection_ExtendedString("MDTV-XCAF"), doc_);
        if (iges) {
            IGESCAFControl_Reader reader;
            reader.SetColorMode(true);
            reader.SetNameMode(true);
            ok_ = reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.Transfer(doc_);
        } else {
            STEPCAFControl_Controller::Init();
            Interface_Static::SetIVal("read.stepcaf.subshapes.name", 1);
            STEPCAFControl_Reader reader;
            reader.SetColorMode(true);
            reader.SetNameMode(true);
            ok_ = reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.Transfer(doc_);
        }
        shapes_ = XCAFDoc_DocumentTool::ShapeTool(doc_->Main());
        colours_ = XCAFDoc_DocumentTool::ColorTool(doc_->Main());
    }

    Handle(TDocStd_Document) doc_;
    Handle(XCAFDoc_ShapeTool) shapes_;
    Handle(XCAFDoc_ColorTool) colours_;
    bool ok_ = false;
};

}  // namespace readback
