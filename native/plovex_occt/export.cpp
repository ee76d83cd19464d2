// px_export_cad (a part's bodies to STEP or IGES with names and colours) and px_export_stl (one
// shape to binary STL). Both write the path as given; the service hands them the temporary file
// of a replacement that keeps the earlier file whole until the new one is.
#include <StlAPI_Writer.hxx>

#include "exchange.h"
#include "kernel.h"
#include "mesh.h"
#include "plovex_occt.h"

using namespace kernel;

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
        bool written = false;
        {
            std::lock_guard lock(exchange_lock());
            XcafDoc doc;
            const TDF_Label root = doc.add_part(bodies, name_list, colours, 0);
            XcafDoc::set_name(root, part);
            written = iges ? write_iges(doc, path) : write_step(doc, part, path);
        }
        if (!written) {
            fail(failed);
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
        StlAPI_Writer writer;
        writer.ASCIIMode() = Standard_False;
        if (!writer.Write(meshed, path)) {
            fail(kStlWriteFailed);
            return 0;
        }
        return 1;
    });
}

}  // extern "C"
