// px_export_assembly: an assembly to one STEP file with its product structure. Every part with
// bodies becomes one part label (named, its bodies named and coloured as a part export does), and
// every instance one placed, named component of the assembly label. The file is written into memory
// under the exchange lock and to the path as given after it (the service hands over the temporary
// file of a replacement).
#include <TopLoc_Location.hxx>
#include <gp_Trsf.hxx>

#include "exchange.h"
#include "kernel.h"
#include "plovex_occt.h"

using namespace kernel;

extern "C" {

int px_export_assembly(int part_count, const int* body_counts, const int* body_ids, const char* body_names,
                       const double* body_colours, const char* part_names, int instance_count,
                       const int* instance_parts, const char* instance_names, const double* placements,
                       const char* assembly_name, const char* path) {
    return guarded(0, [&]() -> int {
        const std::vector<std::string> bodies_named = split_lines(body_names);
        const std::vector<std::string> parts_named = split_lines(part_names);
        const std::vector<std::string> instances_named = split_lines(instance_names);
        if (part_count < 1 || instance_count < 1) {
            fail(kNothingToExport);
            return 0;
        }
        if (!present(body_counts) || !present(instance_parts) || !present(placements) || !present(path)) return 0;

        // Every part's bodies, looked up before anything is built.
        std::vector<std::vector<TopoDS_Shape>> parts(static_cast<std::size_t>(part_count));
        std::size_t total = 0;
        for (int p = 0; p < part_count; ++p) {
            if (body_counts[p] < 1) continue;
            if (!present(body_ids)) return 0;
            for (int k = 0; k < body_counts[p]; ++k) {
                TopoDS_Shape body;
                if (!get(body_ids[total + static_cast<std::size_t>(k)], body)) return 0;
                parts[static_cast<std::size_t>(p)].push_back(body);
            }
            total += static_cast<std::size_t>(body_counts[p]);
        }
        // The instances that will be written: their part exists and has bodies.
        auto written = [&](int i) {
            const int p = instance_parts[i];
            return p >= 0 && p < part_count && !parts[static_cast<std::size_t>(p)].empty();
        };
        bool any = false;
        for (int i = 0; i < instance_count && !any; ++i) any = written(i);
        if (!any) {
            fail(kNothingToExport);
            return 0;
        }
        const std::string assembly = assembly_name ? assembly_name : "Assembly";

        const MemoryFile memory;
        bool ok = memory.ok();
        if (ok) {
            std::lock_guard lock(exchange_lock());
            XcafDoc doc;
            const Handle(XCAFDoc_ShapeTool) shape_tool = doc.shapes();
            std::vector<TDF_Label> labels(static_cast<std::size_t>(part_count));
            std::size_t first = 0;
            for (int p = 0; p < part_count; ++p) {
                const auto& bodies = parts[static_cast<std::size_t>(p)];
                if (bodies.empty()) continue;
                const TDF_Label label = doc.add_part(bodies, bodies_named, body_colours, first);
                first += bodies.size();
                const auto at = static_cast<std::size_t>(p);
                XcafDoc::set_name(label, at < parts_named.size() ? parts_named[at] : std::string("Part"));
                labels[at] = label;
            }
            const TDF_Label top = shape_tool->NewShape();
            XcafDoc::set_name(top, assembly);
            for (int i = 0; i < instance_count; ++i) {
                if (!written(i)) continue;
                const double* m = placements + 12 * static_cast<std::size_t>(i);
                gp_Trsf placement;
                placement.SetValues(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
                const TDF_Label component = shape_tool->AddComponent(
                    top, labels[static_cast<std::size_t>(instance_parts[i])], TopLoc_Location(placement));
                const auto at = static_cast<std::size_t>(i);
                if (!component.IsNull() && at < instances_named.size())
                    XcafDoc::set_name(component, instances_named[at]);
            }
            shape_tool->UpdateAssemblies();
            ok = write_step(doc, assembly, memory.name().c_str());
        }
        if (!ok) {
            fail_os(kStepWriteFailed, memory.limit_error());
            return 0;
        }
        if (const int err = memory.save_as(path)) {
            fail_os(kStepWriteFailed, err);
            return 0;
        }
        return 1;
    });
}

}  // extern "C"
