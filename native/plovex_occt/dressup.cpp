// Dressing a body on edges or faces named by reference points: fillets, chamfers, drafts about a
// neutral plane, and removing faces so that the body closes over the gap.
#include <string_view>
#include <unordered_set>

#include <BOPAlgo_Alerts.hxx>
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include "kernel.h"
#include "modelling.h"
#include "plovex_occt.h"

namespace kernel {

namespace {

constexpr std::string_view kFilletFailed = "fillet failed (radius too large?)";
constexpr std::string_view kChamferFailed = "chamfer failed (distance too large?)";
constexpr std::string_view kFaceNotDrafted = "face cannot be drafted (must be planar/ruled and touch the fixed plane)";
constexpr std::string_view kDraftFailed = "draft failed";
constexpr std::string_view kNotHealed = "faces cannot be removed and healed (try fillets, chamfers or holes)";

// One face at two places (an extrusion's end faces, as the kernel makes them) slows the fillet and
// chamfer builders threefold, so such a body is dressed as a copy whose faces are all its own.
TopoDS_Shape unshared(const TopoDS_Shape& body) {
    TopTools_IndexedMapOfShape placed;
    TopExp::MapShapes(body, TopAbs_FACE, placed);
    std::unordered_set<const TopoDS_TShape*> faces;
    for (int i = 1; i <= placed.Extent(); ++i) faces.insert(placed(i).TShape().get());
    if (faces.size() == static_cast<std::size_t>(placed.Extent())) return body;
    return BRepBuilderAPI_Copy(body, Standard_False, Standard_False).Shape();
}

// The body (unshared) and the sub-shapes its reference points name, or false with the text set.
bool body_and_picks(int id, int n, const double* points, TopAbs_ShapeEnum kind, TopoDS_Shape& body,
                    TopTools_ListOfShape& picked) {
    if (!finite(points, 3 * n)) return false;
    if (!get(id, body)) return false;
    body = unshared(body);
    return pick(body, kind, n, points, picked);
}

template <class Builder>
int dress(int id, int n, const double* points, double value, std::string_view failure) {
    if (!finite({value})) return 0;
    TopoDS_Shape body;
    TopTools_ListOfShape edges;
    if (!body_and_picks(id, n, points, TopAbs_EDGE, body, edges)) return 0;
    Builder builder(body);  // a fillet takes the rational fillet shape, the builder's default
    for (TopTools_ListOfShape::Iterator it(edges); it.More(); it.Next()) builder.Add(value, TopoDS::Edge(it.Value()));
    builder.Build(job_range());
    // The builder may answer done after a stop, without every edge dressed.
    if (job_stopped()) {
        fail(kStopped);
        return 0;
    }
    if (!builder.IsDone()) {
        fail(failure);
        return 0;
    }
    return put(builder.Shape());
}

int draft(int id, int n, const double* points, const double* pull, const double* plane_point,
          const double* plane_normal, double angle) {
    if (!finite(pull, 3) || !finite(plane_point, 3) || !finite(plane_normal, 3) || !finite({angle})) return 0;
    TopoDS_Shape body;
    TopTools_ListOfShape faces;
    if (!body_and_picks(id, n, points, TopAbs_FACE, body, faces)) return 0;
    BRepOffsetAPI_DraftAngle builder(body);
    const gp_Pln neutral(pnt(plane_point), dir(plane_normal));
    for (TopTools_ListOfShape::Iterator it(faces); it.More(); it.Next()) {
        builder.Add(TopoDS::Face(it.Value()), dir(pull), angle, neutral, Standard_True);
        if (!builder.AddDone()) {
            fail(kFaceNotDrafted);
            return 0;
        }
    }
    builder.Build(job_range());
    if (!builder.IsDone()) {
        fail(kDraftFailed);
        return 0;
    }
    return put(builder.Shape());
}

int delete_faces(int id, int n, const double* points) {
    TopoDS_Shape body;
    TopTools_ListOfShape faces;
    if (!body_and_picks(id, n, points, TopAbs_FACE, body, faces)) return 0;
    BRepAlgoAPI_Defeaturing defeaturing;
    defeaturing.SetShape(body);
    defeaturing.AddFacesToRemove(faces);
    defeaturing.SetRunParallel(Standard_True);
    defeaturing.Build(job_range());
    // A face the algorithm cannot remove is only a warning to it, and it hands back the body
    // without that change: for the caller that is a failure, not the body it asked for.
    if (!defeaturing.IsDone() || defeaturing.HasErrors() ||
        defeaturing.HasWarning(STANDARD_TYPE(BOPAlgo_AlertUnableToRemoveTheFeature))) {
        fail(kNotHealed);
        return 0;
    }
    return put(defeaturing.Shape());
}

}  // namespace

}  // namespace kernel

using namespace kernel;

extern "C" {

int px_fillet(int id, int n, const double* points, double radius) {
    return guarded(0, [&] { return dress<BRepFilletAPI_MakeFillet>(id, n, points, radius, kFilletFailed); });
}

int px_chamfer(int id, int n, const double* points, double distance) {
    return guarded(0, [&] { return dress<BRepFilletAPI_MakeChamfer>(id, n, points, distance, kChamferFailed); });
}

int px_draft(int id, int n, const double* points, const double* pull, const double* plane_point,
             const double* plane_normal, double angle) {
    return guarded(0, [&] { return draft(id, n, points, pull, plane_point, plane_normal, angle); });
}

int px_delete_faces(int id, int n, const double* points) {
    return guarded(0, [&] { return delete_faces(id, n, points); });
}

}  // extern "C"
