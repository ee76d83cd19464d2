// Drawing views: exact hidden-line removal of a registered shape seen along a direction, its result
// edges sorted into line kinds and discretised into polylines in the view plane, written as the
// hidden-line buffer; and the cut face of a section view.
//
// Neither function meshes anything, and their boxes are taken from the geometry alone: a registered
// shape may share its faces with shapes that other jobs are working on, so nothing here reads or
// writes a triangulation.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>

#include "hlr.h"
#include "kernel.h"
#include "plovex_occt.h"

using namespace kernel;

namespace {

constexpr std::string_view kZeroNorm = "gp_Dir() - input vector has zero norm";
constexpr std::string_view kParallel = "gp_Dir::Cross() - result vector has zero norm";
constexpr std::string_view kSectionFailed = "section failed";

// A direction from three doubles, or the zero-norm failure (also for values that are not finite).
bool direction(const double* v, gp_Vec& out) {
    out = gp_Vec(v[0], v[1], v[2]);
    const double norm = out.Magnitude();
    if (std::isfinite(norm) && norm > gp::Resolution()) return true;
    fail(kZeroNorm);
    return false;
}

// The view frame at the world origin: z along dir, x the given x made perpendicular to dir.
bool view_frame(const double* dir, const double* x, gp_Ax2& out) {
    gp_Vec z, xv;
    if (!direction(dir, z) || !direction(x, xv)) return false;
    const gp_Vec y = gp_Dir(z).XYZ().Crossed(gp_Dir(xv).XYZ());
    if (!(y.Magnitude() > gp::Resolution())) {
        fail(kParallel);
        return false;
    }
    out = gp_Ax2(gp::Origin(), gp_Dir(z), gp_Dir(gp_Dir(y).Crossed(gp_Dir(z))));
    return true;
}

// The diagonal of the shape's box over its geometry, enlarged by the box's gap; 0 for an empty box.
double box_diagonal(const TopoDS_Shape& shape, Bnd_Box& box) {
    BRepBndLib::Add(shape, box, Standard_False);
    return box.IsVoid() ? 0.0 : std::sqrt(box.SquareExtent());
}

void sample(const TopoDS_Edge& edge, double deflection, std::vector<float>& xy) {
    const BRepAdaptor_Curve curve(edge);
    const GCPnts_TangentialDeflection points(curve, 0.15, deflection, 2, 1e-9, 1e-7);
    for (int i = 1; i <= points.NbPoints(); ++i) {
        const gp_Pnt p = points.Value(i);
        xy.push_back(static_cast<float>(p.X()));
        xy.push_back(static_cast<float>(p.Y()));
    }
}

void put_u32(unsigned char*& at, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) *at++ = static_cast<unsigned char>(v >> (8 * b));
}

void put_f32(unsigned char*& at, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put_u32(at, bits);
}

// The lines as the hidden-line buffer, allocated with malloc.
bool write_buffer(const std::vector<ViewLine>& lines, unsigned char** buffer, size_t* length) {
    size_t size = 4;
    for (const ViewLine& line : lines) size += 8 + 4 * line.xy.size();
    auto* bytes = static_cast<unsigned char*>(std::malloc(size));
    if (!bytes) {
        fail("out of memory");
        return false;
    }
    unsigned char* at = bytes;
    put_u32(at, static_cast<std::uint32_t>(lines.size()));
    for (const ViewLine& line : lines) {
        put_u32(at, line.kind);
        put_u32(at, static_cast<std::uint32_t>(line.xy.size() / 2));
        for (float v : line.xy) put_f32(at, v);
    }
    *buffer = bytes;
    *length = size;
    return true;
}

int hlr(int id, const double* dir, const double* x, unsigned char** buffer, size_t* length, double deflection) {
    if (!present(dir) || !present(x) || !present(buffer) || !present(length)) return 0;
    TopoDS_Shape shape;
    if (!get(id, shape)) return 0;
    gp_Ax2 frame;
    if (!view_frame(dir, x, frame)) return 0;
    return write_buffer(viewLines(shape, frame, deflection), buffer, length) ? 1 : 0;
}

int section_face(int id, const double* origin, const double* normal) {
    if (!present(origin) || !present(normal)) return 0;
    TopoDS_Shape shape;
    if (!get(id, shape)) return 0;
    gp_Vec n;
    if (!direction(normal, n)) return 0;
    if (!std::isfinite(origin[0]) || !std::isfinite(origin[1]) || !std::isfinite(origin[2])) {
        fail("invalid argument");
        return 0;
    }
    Bnd_Box box;
    const double diagonal = box_diagonal(shape, box);
    // The square is centred where the box's centre meets the plane, so that it covers the shape
    // wherever the given point lies in the plane.
    gp_Pnt centre = pnt(origin);
    if (!box.IsVoid()) {
        double lo[3], hi[3];
        box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
        const gp_Pnt mid((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
        const gp_Dir d(n);
        centre = mid.Translated(-gp_Vec(d) * gp_Vec(pnt(origin), mid).Dot(gp_Vec(d)));
    }
    const double half = 2 * diagonal + 10;
    const TopoDS_Face square = BRepBuilderAPI_MakeFace(gp_Pln(centre, gp_Dir(n)), -half, half, -half, half);
    BRepAlgoAPI_Common common(shape, square);
    if (!common.IsDone() || common.HasErrors()) {
        fail(kSectionFailed);
        return 0;
    }
    return put(common.Shape());
}

}  // namespace

namespace kernel {

std::vector<ViewLine> viewLines(const TopoDS_Shape& shape, const gp_Ax2& frame, double deflection,
                                const HlrPlan& plan) {
    const HLRAlgo_Projector projector(frame);
    const std::vector<KindEdges> compounds = projectedEdges(shape, projector, plan);

    const std::vector<Polyline2d> seams = formSeams2d(shape, projector);
    double seam_tolerance = 0;
    if (!seams.empty()) {
        Bnd_Box box;
        seam_tolerance = std::max(0.001 * box_diagonal(shape, box), 0.0001);
    }

    std::vector<ViewLine> lines;
    for (const auto& [compound, kind] : compounds) {
        if (compound.IsNull()) continue;
        for (TopExp_Explorer edges(compound, TopAbs_EDGE); edges.More(); edges.Next()) {
            ViewLine line{kind, {}};
            sample(TopoDS::Edge(edges.Current()), deflection, line.xy);
            if (line.xy.size() < 4) continue;
            if (kind == 1 && !seams.empty()) {
                Polyline2d points;
                for (std::size_t i = 0; i < line.xy.size(); i += 2) points.push_back({line.xy[i], line.xy[i + 1]});
                if (onFormSeams(points, seams, seam_tolerance)) continue;
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

}  // namespace kernel

extern "C" {

int px_hlr(int id, const double* dir, const double* x, unsigned char** buffer, size_t* length, double deflection) {
    return guarded(0, [&] { return hlr(id, dir, x, buffer, length, deflection); });
}

int px_section_face(int id, const double* origin, const double* normal) {
    return guarded(0, [&] { return section_face(id, origin, normal); });
}

}  // extern "C"
