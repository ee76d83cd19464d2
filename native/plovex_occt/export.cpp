// px_export_cad (a part's bodies to STEP or IGES with names and colours) and px_export_stl (one
// shape to binary STL). Both write the path as given, into memory first (STEP and IGES under the
// exchange lock) and to the path after it, so a write the system refuses is seen and its reason
// kept (px_last_os_error); the service hands them the temporary file of a replacement that keeps
// the earlier file whole until the new one is.
//
// Readers name a body only where it is a product or a solid: a body of several solids (a pattern)
// as a sub-shape of the part's compound arrives without its name. A part with such a body is
// written as an assembly instead, each body a named part of its own placed once.
#include <algorithm>

#include <Quantity_Color.hxx>
#include <StlAPI_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include "exchange.h"
#include "kernel.h"
#include "mesh.h"
#include "plovex_occt.h"

using namespace kernel;

namespace {

bool several_solids(const TopoDS_Shape& body) {
    int n = 0;
    for (TopExp_Explorer e(body, TopAbs_SOLID); e.More(); e.Next())
        if (++n > 1) return true;
    return false;
}

// The bodies as an assembly: one part per body, named and coloured, each placed once under the
// root, whose component carries the body's name too.
TDF_Label add_bodies_as_assembly(XcafDoc& doc, const std::vector<TopoDS_Shape>& bodies,
                                 const std::vector<std::string>& names, const double* colours) {
    const Handle(XCAFDoc_ShapeTool) shape_tool = doc.shapes();
    const Handle(XCAFDoc_ColorTool) colour_tool = doc.colors();
    const TDF_Label root = shape_tool->NewShape();
    for (std::size_t k = 0; k < bodies.size(); ++k) {
        const TDF_Label part = doc.add_part({bodies[k]}, {}, nullptr, 0);
        const double* c = colours ? colours + 3 * k : nullptr;
        if (c && c[0] >= 0)
            colour_tool->SetColor(part, Quantity_Color(c[0], c[1], c[2], Quantity_TOC_sRGB), XCAFDoc_ColorSurf);
        const std::string name = k < names.size() && !names[k].empty() ? names[k] : "Body " + std::to_string(k + 1);
        XcafDoc::set_name(part, name);
        const TDF_Label component = shape_tool->AddComponent(root, part, TopLoc_Location());
        if (!component.IsNull()) XcafDoc::set_name(component, name);
    }
    shape_tool->UpdateAssemblies();
    return root;
}

}  // namespace

extern "C" {

int px_export_cad(int n, const int* ids, const char* names, const double* colours, const char* name, int iges,
                  const char* path) {
    return guarded(0, [&]() -> int {
        if (n < 1) {
            fail(kNothingToExport);
            return 0;
        }
        if (!present(ids) || !present(path)) return 0;
        const std::vector<std::string> name_list = split_lines(names);
        std::vector<TopoDS_Shape> bodies(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            if (!get(ids[i], bodies[static_cast<std::size_t>(i)])) return 0;
        }
        const std::string part = name ? name : "Part";
        const std::string_view failed = iges ? kIgesWriteFailed : kStepWriteFailed;
        const MemoryFile memory;
        bool written = memory.ok();
        if (written) {
            std::lock_guard lock(exchange_lock());
            XcafDoc doc;
            const bool assembly = bodies.size() > 1 && std::ranges::any_of(bodies, several_solids);
            const TDF_Label root = assembly ? add_bodies_as_assembly(doc, bodies, name_list, colours)
                                            : doc.add_part(bodies, name_list, colours, 0);
            XcafDoc::set_name(root, part);
            written = iges ? write_iges(doc, memory.name().c_str()) : write_step(doc, part, memory.name().c_str());
        }
        if (!written) {
            fail_os(failed, memory.limit_error());
            return 0;
        }
        if (const int err = memory.save_as(path)) {
            fail_os(failed, err);
            return 0;
        }
        return 1;
    });
}

int px_export_stl(int id, const char* path, double deflection) {
    return guarded(0, [&]() -> int {
        TopoDS_Shape shape;
        if (!get(id, shape)) return 0;
        if (!present(path)) return 0;
        // The registered shape's faces may be shared with other bodies and the import cache: the
        // triangles go into a copy of its own.
        const TopoDS_Shape meshed = mesh_copy(shape, deflection, 0.3, true);
        // Written into memory first, as STEP and IGES are: the writer does not look whether its
        // bytes reached the disk, and a full disk would leave a file cut short.
        StlAPI_Writer writer;
        writer.ASCIIMode() = Standard_False;
        const MemoryFile memory;
        if (!memory.ok() || !writer.Write(meshed, memory.name().c_str())) {
            fail_os(kStlWriteFailed, memory.limit_error());
            return 0;
        }
        if (const int err = memory.save_as(path)) {
            fail_os(kStlWriteFailed, err);
            return 0;
        }
        return 1;
    });
}

}  // extern "C"
