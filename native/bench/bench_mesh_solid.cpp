// What mesh to solid costs on top of OpenCASCADE: a closed sphere mesh of about 80,000 triangles
// (the most the workbench converts) through px_mesh_to_solid, beside the same faces built and
// sewn, and the shell made a solid and fixed, with direct library calls (no index and coordinate
// checks, no closedness checks, no registry). The pair should differ by little more than noise.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include "plovex_occt.h"

namespace {

// positions are flat x, y, z floats, three per vertex; indices are three per triangle, counted
// from 0.
struct Mesh {
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
};

// A latitude-longitude sphere of radius 50: 200 segments around, 200 bands from pole to pole,
// 79,600 triangles wound outward.
const Mesh& sphere() {
    // The mesh is built once, on the first call, and shared by both benchmarks.
    static const Mesh mesh = [] {
        constexpr int segments = 200, bands = 200;
        constexpr double r = 50;
        Mesh m;
        auto add = [&](double x, double y, double z) {
            m.positions.push_back(static_cast<float>(x));
            m.positions.push_back(static_cast<float>(y));
            m.positions.push_back(static_cast<float>(z));
        };
        add(0, 0, r);  // 0: north pole
        // Rings 1 to 199 of 200 vertices each give 39,800, plus the two poles.
        for (int b = 1; b < bands; ++b) {
            const double theta = std::numbers::pi * b / bands;
            for (int s = 0; s < segments; ++s) {
                const double phi = 2 * std::numbers::pi * s / segments;
                add(r * std::sin(theta) * std::cos(phi), r * std::sin(theta) * std::sin(phi), r * std::cos(theta));
            }
        }
        // The south pole's index is 1 + 199 × 200 = 39,801.
        const auto south = static_cast<std::uint32_t>(m.positions.size() / 3);
        add(0, 0, -r);
        // s % segments closes the seam: ring(1, 200) is ring(1, 0), index 1.
        auto ring = [&](int b, int s) { return static_cast<std::uint32_t>(1 + (b - 1) * segments + s % segments); };
        auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            m.indices.insert(m.indices.end(), {a, b, c});
        };
        // Each segment gives 2 cap triangles and 2 × 198 band triangles, 398 in all; 200 segments
        // give 79,600.
        for (int s = 0; s < segments; ++s) {
            tri(0, ring(1, s), ring(1, s + 1));
            for (int b = 1; b + 1 < bands; ++b) {
                tri(ring(b, s), ring(b + 1, s), ring(b + 1, s + 1));
                tri(ring(b, s), ring(b + 1, s + 1), ring(b, s + 1));
            }
            // At the south cap the ring order is reversed, which keeps the winding outward.
            tri(south, ring(bands - 1, s + 1), ring(bands - 1, s));
        }
        return m;
    }();
    return mesh;
}

void MeshToSolid_px(benchmark::State& state) {
    const Mesh& m = sphere();
    for (auto _ : state) {
        const int id = px_mesh_to_solid(static_cast<int>(m.positions.size() / 3), m.positions.data(),
                                        static_cast<int>(m.indices.size() / 3), m.indices.data());
        // An id of 0 marks failure; the run stops with the kernel's message.
        if (id == 0) state.SkipWithError(px_last_error());
        px_free(id);
    }
    state.counters["triangles"] = static_cast<double>(m.indices.size() / 3);
}

void MeshToSolid_direct(benchmark::State& state) {
    const Mesh& m = sphere();
    for (auto _ : state) {
        // Converting the floats to points is done inside the loop, so the direct side pays for it
        // too.
        std::vector<gp_Pnt> points;
        for (std::size_t i = 0; i < m.positions.size(); i += 3)
            points.emplace_back(m.positions[i], m.positions[i + 1], m.positions[i + 2]);
        // The sewing tolerance is 1e-4. Neighbouring triangles share exact float vertices, so
        // their edges meet within it.
        BRepBuilderAPI_Sewing sewing(1e-4, Standard_True, Standard_True, Standard_True, Standard_False);
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            BRepBuilderAPI_MakePolygon polygon(points[m.indices[t]], points[m.indices[t + 1]], points[m.indices[t + 2]],
                                               Standard_True);
            // The flag asks for a planar face, one per triangle.
            BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_True);
            sewing.Add(face.Face());
        }
        sewing.Perform();
        TopExp_Explorer ex(sewing.SewedShape(), TopAbs_SHELL);
        // Only the first shell of the sewn result is made a solid.
        BRepBuilderAPI_MakeSolid maker(TopoDS::Shell(ex.Current()));
        // ShapeFix_Solid repairs the solid, such as its orientation, after it is made.
        ShapeFix_Solid fix(maker.Solid());
        fix.Perform();
        benchmark::DoNotOptimize(fix.Solid());
    }
    state.SetLabel("twin: one planar face per triangle, sewn at 1e-4, solid made and fixed, nothing merged, no checks");
}

}  // namespace

// One conversion per repetition and three repetitions, as each run takes seconds.
BENCHMARK(MeshToSolid_px)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(MeshToSolid_direct)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
