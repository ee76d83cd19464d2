// Bodies from profiles and bodies from bodies: prism, tapered prism, revolve, loft and the three
// booleans, with the same-domain merge (unify) that their results pass through.
#include <cmath>
#include <vector>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <LocOpe_DPrism.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include "kernel.h"
#include "plovex_occt.h"
#include "topology_copy.h"

namespace kernel {

namespace {

bool freeform(const TopoDS_Face& face) {
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    while (surface->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
        surface = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)->BasisSurface();
    return !surface->IsKind(STANDARD_TYPE(Geom_ElementarySurface));
}

bool on_round_surface(const TopoDS_Face& face) { return !freeform(face) && BRep_Tool::Surface(face)->IsUPeriodic(); }

// Faces on a round surface (a cylinder, cone, sphere or torus) that border a freeform face are left
// as they are. A screw thread cut through a bore leaves its crest as pieces of one cylinder, each a
// turn long and joined to the next across the bore's seam; merged, they would make one face that
// winds round its own surface again and again, and merging such a face never finishes.
void keep_round_faces_by_freeform(const TopoDS_Shape& shape, ShapeUpgrade_UnifySameDomain& unifier) {
    TopTools_IndexedDataMapOfShapeListOfShape faces_of_edge;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces_of_edge);
    TopTools_IndexedMapOfShape kept;
    for (int i = 1; i <= faces_of_edge.Extent(); ++i) {
        const TopTools_ListOfShape& faces = faces_of_edge(i);
        bool by_freeform = false;
        for (const TopoDS_Shape& f : faces) by_freeform = by_freeform || freeform(TopoDS::Face(f));
        if (!by_freeform) continue;
        for (const TopoDS_Shape& f : faces)
            if (on_round_surface(TopoDS::Face(f))) kept.Add(f);
    }
    for (int i = 1; i <= kept.Extent(); ++i)
        for (TopExp_Explorer e(kept(i), TopAbs_EDGE); e.More(); e.Next()) unifier.KeepShape(e.Current());
}

}  // namespace

TopoDS_Shape unify(const TopoDS_Shape& shape) {
    try {
        OCC_CATCH_SIGNALS
        ShapeUpgrade_UnifySameDomain unifier(shape, Standard_True, Standard_True, Standard_False);
        unifier.SetLinearTolerance(1e-5);
        unifier.SetAngularTolerance(1e-6);
        keep_round_faces_by_freeform(shape, unifier);
        unifier.Build();
        return unifier.Shape();
    } catch (...) {
        return shape;
    }
}

namespace {

// The largest taper that is still attempted: just short of a right angle, where the drafted
// prism's height |d| / cos(a) grows without bound.
constexpr double kTaperLimit = 1.5707953267948966;

// px_prism_taper's refusals carry no message of their own (the guard leaves an empty text).
int refuse() { return 0; }

// How far the drafted prism rises above its sketch plane. An inward taper whose walls meet before
// the distance makes a solid that ends in a point or a ridge below it; the library answers that
// short solid as done.
double rise(const TopoDS_Shape& prism, const gp_Pln& plane) {
    gp_Trsf to_plane;
    to_plane.SetTransformation(gp_Ax3(plane.Location(), plane.Axis().Direction()));
    Bnd_Box box;
    BRepBndLib::AddOptimal(prism.Moved(TopLoc_Location(to_plane)), box, Standard_False, Standard_False);
    if (box.IsVoid()) return 0;
    double xmin, ymin, zmin, xmax, ymax, zmax;
    box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    return zmax;
}

int tapered(int id, const gp_Vec& v, double degrees) {
    TopoDS_Shape shape;
    if (!get(id, shape)) return 0;
    if (shape.ShapeType() != TopAbs_FACE || v.Magnitude() < 1e-9) return refuse();
    TopoDS_Face face = TopoDS::Face(shape);
    BRepAdaptor_Surface surface(face, Standard_True);
    if (surface.GetType() != GeomAbs_Plane) return refuse();
    const gp_Pln plane = surface.Plane();
    const gp_Dir normal = plane.Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED) face.Orientation(TopAbs_FORWARD);

    const double angle = degrees * M_PI / 180.0;
    if (!(std::abs(angle) < kTaperLimit)) return refuse();
    const double length = v.Magnitude();
    LocOpe_DPrism prism(face, length / std::cos(angle), angle);
    if (!prism.IsDone() || prism.Shape().IsNull()) return refuse();
    TopoDS_Shape result = prism.Shape();
    if (rise(result, plane) < length - std::max(1e-6 * length, 1e-7)) return refuse();
    if (result.ShapeType() == TopAbs_SHELL) result = BRepBuilderAPI_MakeSolid(TopoDS::Shell(result)).Solid();

    // The drafted prism rises along the plane's normal; a vector against it asks for the mirror.
    if (gp_Dir(v).Dot(normal) < 0) {
        gp_Trsf mirror;
        mirror.SetMirror(gp_Ax2(plane.Location(), normal));
        result = BRepBuilderAPI_Transform(result, mirror, Standard_True).Shape();
    }
    GProp_GProps props;
    BRepGProp::VolumeProperties(result, props);
    if (props.Mass() < 0) result.Reverse();
    return put(unify(result));
}

int loft(int n, const int* ids, bool solid, bool ruled) {
    // Fewer than two sections make no loft; the builder would read past its one section.
    if (n < 2) {
        fail("loft failed");
        return 0;
    }
    BRepOffsetAPI_ThruSections builder(solid ? Standard_True : Standard_False, ruled ? Standard_True : Standard_False,
                                       1e-6);
    builder.CheckCompatibility(Standard_True);
    for (int i = 0; i < n; ++i) {
        TopoDS_Shape section;
        if (!get(ids[i], section)) return 0;
        switch (section.ShapeType()) {
            case TopAbs_FACE: builder.AddWire(BRepTools::OuterWire(TopoDS::Face(section))); break;
            case TopAbs_WIRE: builder.AddWire(TopoDS::Wire(section)); break;
            case TopAbs_VERTEX: builder.AddVertex(TopoDS::Vertex(section)); break;
            default: fail("loft section must be a profile"); return 0;
        }
    }
    builder.Build();
    if (!builder.IsDone()) {
        fail("loft failed");
        return 0;
    }
    return put(builder.Shape());
}

// `body` joined with (op 0), cut by (1) or intersected with (2) `tools`, each tool an argument of
// its own, so tools that overlap one another are intersected with each other as well (the
// sub-shapes of one argument never are): the result is the body combined with the tools' union,
// without making that union first.
int combine(const TopoDS_Shape& body, const std::vector<TopoDS_Shape>& tools, int op) {
    BRepAlgoAPI_Fuse fuse;
    BRepAlgoAPI_Cut cut;
    BRepAlgoAPI_Common common;
    BRepAlgoAPI_BooleanOperation& builder = op == 0   ? static_cast<BRepAlgoAPI_BooleanOperation&>(fuse)
                                            : op == 1 ? static_cast<BRepAlgoAPI_BooleanOperation&>(cut)
                                                      : static_cast<BRepAlgoAPI_BooleanOperation&>(common);
    // Registered shapes share topology with other entries and other threads, and the builder
    // widens tolerances and adds parameter curves in place: it works on private copies.
    // (Its non-destructive mode protects them too, but costs a quarter more on a Boolean with a
    // large body.) One copy for all keeps what they share shared.
    TopologyCopy copy(Vertices::copied);
    TopTools_ListOfShape arguments, tool_list;
    arguments.Append(copy(body));
    for (const TopoDS_Shape& s : tools) tool_list.Append(copy(s));
    builder.SetArguments(arguments);
    builder.SetTools(tool_list);
    builder.SetFuzzyValue(1e-5);
    builder.SetRunParallel(Standard_True);
    set_dropped_by_last(0);
    builder.Build(job_range());
    // Merging the faces of a large result is long and cannot be stopped: a stopped job skips it.
    if (job_stopped()) {
        fail(kStopped);
        return 0;
    }
    if (builder.HasErrors()) {
        fail(op == 0 ? "join failed" : op == 1 ? "cut failed" : "intersect failed");
        return 0;
    }
    int dropped = 0;
    const TopoDS_Shape kept = without_slivers(builder.Shape(), body, tools, op, dropped);
    if (kept.IsNull()) {
        fail("only sliver solids would be left of the body");
        return 0;
    }
    set_dropped_by_last(dropped);
    const TopoDS_Shape merged = unify(kept);
    keep_volume_known(merged);
    return put(merged);
}

int boolean(int a, int b, int op) {
    TopoDS_Shape sa, sb;
    if (!get(a, sa) || !get(b, sb)) return 0;
    return combine(sa, {sb}, op);
}

// The body fused with or cut by n tools in one Boolean.
int boolean_all(int a, int n, const int* ids, int op) {
    if (n < 1) {
        fail("invalid argument");
        return 0;
    }
    TopoDS_Shape body;
    if (!get(a, body)) return 0;
    std::vector<TopoDS_Shape> shapes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (!get(ids[i], shapes[static_cast<std::size_t>(i)])) return 0;
    return combine(body, shapes, op == 0 ? 0 : 1);
}

}  // namespace

}  // namespace kernel

using namespace kernel;

extern "C" {

int px_prism(int id, double dx, double dy, double dz) {
    return guarded(0, [&] {
        TopoDS_Shape shape;
        if (!get(id, shape)) return 0;
        // The sweep starts from a copy of the shape, never the registered shape itself (it adds
        // parameter curves and vertex parameters to its base), and places the copy again at the far
        // end: its end faces are then one face at two places, which a mesher meshes once. (The
        // sweep's own copying makes two faces of it.)
        const TopoDS_Shape base = TopologyCopy(Vertices::copied)(shape);
        BRepPrimAPI_MakePrism prism(base, gp_Vec(dx, dy, dz), Standard_False, Standard_True);
        return put(unify(prism.Shape()));
    });
}

int px_prism_taper(int id, double dx, double dy, double dz, double degrees) {
    return guarded(0, [&] { return tapered(id, gp_Vec(dx, dy, dz), degrees); });
}

int px_revolve(int id, const double* origin, const double* direction, double angle) {
    return guarded(0, [&] {
        if (!present(origin) || !present(direction)) return 0;
        TopoDS_Shape shape;
        if (!get(id, shape)) return 0;
        // Refused here, in the program's words: the library's direction would throw a text about its
        // own vector class.
        if (vec(direction).Magnitude() <= gp::Resolution()) {
            fail("revolve axis has zero length");
            return 0;
        }
        const gp_Ax1 axis(pnt(origin), dir(direction));
        BRepPrimAPI_MakeRevol revol(shape, axis, angle, Standard_True);
        return put(unify(revol.Shape()));
    });
}

int px_loft(int n, const int* ids, int solid, int ruled) {
    return guarded(0, [&] {
        if (n > 0 && !present(ids)) return 0;
        return loft(n, ids, solid != 0, ruled != 0);
    });
}

int px_boolean(int a, int b, int op) {
    return guarded(0, [&] { return boolean(a, b, op); });
}

int px_boolean_all(int a, int n, const int* ids, int op) {
    return guarded(0, [&] {
        if (n > 0 && !present(ids)) return 0;
        return boolean_all(a, n, ids, op);
    });
}

}  // extern "C"
