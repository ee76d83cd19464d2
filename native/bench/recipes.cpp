// The recipe's two writings and the direct program's display data (see recipes.h).
#include "recipes.h"

#include <algorithm>
#include <cmath>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Poly_Triangulation.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include "kernel_docs.h"
#include "mesh.h"

namespace recipe {

namespace {

// The loop entries of a rectangle or circle, and its curves named g<id>, g<id + 1> ...
std::vector<std::string> loop_entries(const Loop& l) {
    // A circle is one loop entry; a rectangle takes rect_loop's entries.
    if (l.circle) return {kdoc::seg_circle({l.a, l.b}, l.c)};
    return kdoc::rect_loop(l.a, l.b, l.c, l.d);
}

// id runs on across every loop of a step, so curve names stay unique in its sketch: a circle and
// then a rectangle take g0, then g1 to g4. A rectangle's four lines go (a,b) to (c,b) to (c,d) to
// (a,d) and back.
void add_curves(const Loop& l, int& id, std::vector<std::string>& geom) {
    if (l.circle) {
        geom.push_back(kdoc::circle("g" + std::to_string(id++), {l.a, l.b}, l.c));
        return;
    }
    const double x[4] = {l.a, l.c, l.c, l.a}, y[4] = {l.b, l.b, l.d, l.d};
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        geom.push_back(kdoc::line("g" + std::to_string(id++), {x[i], y[i]}, {x[j], y[j]}));
    }
}

// y = n × x completes a right-handed frame; for kXZ, (0,1,0) × (1,0,0) = (0,0,−1), so sketch v
// runs along −z.
gp_Pnt at(const Frame& f, double u, double v) {
    const gp_Vec x(f.x[0], f.x[1], f.x[2]), z(f.n[0], f.n[1], f.n[2]);
    const gp_Vec y = z.Crossed(x);
    return gp_Pnt(f.o[0], f.o[1], f.o[2]).Translated(x * u + y * v);
}

TopoDS_Wire wire(const Frame& f, const Loop& l) {
    if (l.circle) {
        // The circle's x reference is the frame's x, so its parameter starts along the sketch's u
        // axis.
        const gp_Ax2 axis(at(f, l.a, l.b), gp_Dir(f.n[0], f.n[1], f.n[2]), gp_Dir(f.x[0], f.x[1], f.x[2]));
        return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(axis, l.c)).Edge()).Wire();
    }
    // The closed polygon takes the corners in the same order as add_curves.
    BRepBuilderAPI_MakePolygon poly(at(f, l.a, l.b), at(f, l.c, l.b), at(f, l.c, l.d), at(f, l.a, l.d), Standard_True);
    return poly.Wire();
}

// Triangles, normals and edge polylines of a shape meshed by the library's mesher or the kernel's
// (the library's algorithms with a coarser circle search grid on plane faces: the same triangles),
// as the display needs them.
std::size_t display_data(const TopoDS_Shape& shape, double lin, double ang, Mesher mesher) {
    // Meshing stores a triangulation on each face, which the loops below read back; without it
    // every face would be skipped.
    if (mesher == Mesher::library) BRepMesh_IncrementalMesh(shape, lin, Standard_False, ang, Standard_True);
    else kernel::mesh_in_place(shape, lin, ang, true);
    std::vector<float> data;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face& face = TopoDS::Face(faces(i));
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
        // Faces the mesher left without triangles add nothing.
        if (tri.IsNull()) continue;
        BRepGProp_Face props(face);
        for (int k = 1; k <= tri->NbNodes(); ++k) {
            // Nodes are stored in the face's local frame, so its location is applied; the normal
            // comes from the surface at the node's UV.
            const gp_Pnt p = tri->Node(k).Transformed(loc.Transformation());
            gp_Pnt on;
            gp_Vec nrm;
            const gp_Pnt2d uv = tri->UVNode(k);
            props.Normal(uv.X(), uv.Y(), on, nrm);
            data.insert(data.end(),
                        {float(p.X()), float(p.Y()), float(p.Z()), float(nrm.X()), float(nrm.Y()), float(nrm.Z())});
        }
        for (int t = 1; t <= tri->NbTriangles(); ++t) {
            int a, b, c;
            tri->Triangle(t).Get(a, b, c);
            // Triangle corners are node indices, 1-based within the face, kept as floats.
            data.insert(data.end(), {float(a), float(b), float(c)});
        }
    }
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        // Degenerated edges have no 3D curve to sample.
        if (BRep_Tool::Degenerated(e)) continue;
        BRepAdaptor_Curve curve(e);
        // The sampler keeps at least two points per edge, at the same angular and linear
        // deflection as the faces.
        GCPnts_TangentialDeflection sampler(curve, ang, lin, 2, 1e-9, 1e-7);
        for (int k = 1; k <= sampler.NbPoints(); ++k) data.push_back(float(sampler.Value(k).X()));
    }
    // Only the count is returned, which keeps the work from being optimised away.
    return data.size();
}

}  // namespace

// A step is added while 2k < features, so chain(10) gives k = 1 to 4 after the plate. Bosses sit
// on a 20 mm grid of 19 per row: k = 19 starts a second row at (10, 30).
std::vector<Step> chain(int features) {
    std::vector<Step> s = {{kXY, {{rect(0, 0, 400, 400)}}, 10, "new"}};
    for (int k = 1; 2 * k < features; ++k)
        s.push_back({lifted(10), {{circle(10 + 20 * (k % 19), 10 + 20 * (k / 19), 5)}}, 4, "join"});
    return s;
}

std::vector<Step> shifted(std::vector<Step> steps, double dx) {
    // Only the origin moves; every frame's axes are unchanged.
    for (Step& s : steps) s.plane.o[0] += dx;
    return steps;
}

std::string hole_pattern_document(int n, double dx) {
    using namespace kdoc;
    // Up to 10 holes form one row, up to 100 rows of 10, beyond that rows of 40; count2 = n /
    // across drops the remainder, so n = 150 gives 3 rows of 40, 120 holes.
    const int across = n <= 10 ? n : n <= 100 ? 10 : 40;
    return doc({
        rect_sketch("s", dx, 0, dx + 400, 400),
        extrude("plate", "s", 5),
        feature("h", "hole",
                R"("body":0,"positions":[[)" + num(dx + 5) +
                    R"(,5,5]],"normal":[0,0,1],"diameter":4,"depth":0,"through":true)"),
        feature("grid", "patternRect",
                R"("body":0,"features":["h"],"dir1":[1,0,0],"count1":)" + std::to_string(across) +
                    R"(,"spacing1":9,"dir2":[0,1,0],"count2":)" + std::to_string(n / across) + R"(,"spacing2":9)"),
    });
}

std::string tray_document(double grid_hole) {
    using namespace kdoc;
    std::vector<std::string> edges, counterbores;
    // Each upright corner edge is named by a point at z 10, halfway up the 20 mm box, along +z.
    for (const auto& c : {P2{0, 0}, P2{200, 0}, P2{0, 200}, P2{200, 200}})
        edges.push_back(R"({"body":0,"p":)" + p3({c[0], c[1], 10}) + R"(,"d":[0,0,1]})");
    for (const auto& c : kTrayCorners) counterbores.push_back(p3({c[0], c[1], 4}));
    return doc({
        rect_sketch("s", 0, 0, 200, 200),
        extrude("box", "s", 20),
        feature("round", "fillet", R"("edges":)" + list(edges) + R"(,"radius":10)"),
        feature("hollow", "shell", R"("faces":[{"body":0,"p":[100,100,20]}],"thickness":4)"),
        feature("cb", "hole",
                R"("body":0,"positions":)" + list(counterbores) +
                    R"(,"normal":[0,0,1],"diameter":6.6,"depth":0,"through":true,"holeType":"counterbore",)"
                    R"("cbDiameter":11,"cbDepth":2)"),
        feature("h", "hole",
                R"("body":0,"positions":[[30,30,4]],"normal":[0,0,1],"diameter":)" + num(grid_hole) +
                    R"(,"depth":0,"through":true)"),
        feature("grid", "patternRect",
                R"("body":0,"features":["h"],"dir1":[1,0,0],"count1":10,"spacing1":15,"dir2":[0,1,0],"count2":10,)"
                R"("spacing2":15)"),
    });
}

// Step i becomes sketch s<i> and extrusion e<i>, which names it; curve ids restart at 0 in each
// sketch.
std::string document(const std::vector<Step>& steps) {
    std::vector<std::string> features;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        const std::string k = std::to_string(i);
        std::vector<std::string> geom, regions;
        int id = 0;
        for (const auto& region : s.regions) {
            std::vector<std::vector<std::string>> loops;
            for (const auto& l : region) {
                add_curves(l, id, geom);
                loops.push_back(loop_entries(l));
            }
            // A region's loops stay in order: the outline first, then its holes.
            regions.push_back(kdoc::region(loops));
        }
        const kdoc::Plane plane{{s.plane.o[0], s.plane.o[1], s.plane.o[2]},
                                {s.plane.x[0], s.plane.x[1], s.plane.x[2]},
                                {s.plane.n[0], s.plane.n[1], s.plane.n[2]}};
        features.push_back(kdoc::sketch("s" + k, plane, geom, regions));
        features.push_back(
            kdoc::extrude("e" + k, "s" + k, s.distance,
                          R"("distance2":0,"direction":"one","through":false,"reverse":false,"operation":)" +
                              kdoc::quoted(s.op) + R"(,"taper":0,"surface":false,"curves":[])"));
    }
    return kdoc::doc(features);
}

TopoDS_Shape unify(const TopoDS_Shape& s) {
    // Edges and faces are both merged; B-spline joining is off.
    ShapeUpgrade_UnifySameDomain u(s, Standard_True, Standard_True, Standard_False);
    u.SetLinearTolerance(1e-5);
    u.SetAngularTolerance(1e-6);
    u.Build();
    return u.Shape();
}

TopoDS_Shape boolean(const TopoDS_Shape& body, const TopTools_ListOfShape& tools, bool cut, Twin twin) {
    BRepAlgoAPI_Fuse fuse;
    BRepAlgoAPI_Cut subtract;
    // Both operators are built but only the chosen one runs, driven through their common base.
    BRepAlgoAPI_BooleanOperation& op = cut ? static_cast<BRepAlgoAPI_BooleanOperation&>(subtract)
                                           : static_cast<BRepAlgoAPI_BooleanOperation&>(fuse);
    TopTools_ListOfShape args;
    args.Append(body);
    op.SetArguments(args);
    op.SetTools(tools);
    // plain: no fuzzy value, default threading, and the result is not merged.
    if (twin == Twin::plain) {
        op.Build();
        return op.Shape();
    }
    op.SetFuzzyValue(1e-5);
    op.SetRunParallel(Standard_True);
    op.Build();
    return unify(op.Shape());
}

TopoDS_Shape direct(const std::vector<Step>& steps, Twin twin) {
    TopoDS_Shape body;
    for (const Step& s : steps) {
        const gp_Pln plane(gp_Ax3(at(s.plane, 0, 0), gp_Dir(s.plane.n[0], s.plane.n[1], s.plane.n[2]),
                                  gp_Dir(s.plane.x[0], s.plane.x[1], s.plane.x[2])));
        const gp_Vec v = gp_Vec(s.plane.n[0], s.plane.n[1], s.plane.n[2]) * s.distance;
        TopTools_ListOfShape prisms;
        for (const auto& region : s.regions) {
            BRepBuilderAPI_MakeFace face(plane, wire(s.plane, region[0]));
            // Hole wires are reversed so they run against the outline and bound the face's
            // interior.
            for (std::size_t h = 1; h < region.size(); ++h) face.Add(TopoDS::Wire(wire(s.plane, region[h]).Reversed()));
            const TopoDS_Shape prism = BRepPrimAPI_MakePrism(face.Face(), v).Shape();
            prisms.Append(twin == Twin::plain ? prism : unify(prism));
        }
        // The first step's body is its first region's prism; each later step meets all its prisms
        // in one Boolean.
        if (body.IsNull()) {
            body = prisms.First();
        } else {
            // Only "cut" subtracts; "new", "join" and any other op fuse.
            body = boolean(body, prisms, std::string(s.op) == "cut", twin);
        }
    }
    return body;
}

std::size_t mesh_direct(const TopoDS_Shape& body, Mesher mesher) {
    Bnd_Box box;
    BRepBndLib::Add(body, box);
    // size is the bounding box diagonal: a diagonal of about 566 gives 0.0006 × 566 ≈ 0.34 mm,
    // while 1000 gives 0.6, clamped to 0.5.
    const double size = std::sqrt(box.SquareExtent());
    return display_data(body, std::clamp(size * 0.0006, 0.002, 0.5), 0.35, mesher);
}

}  // namespace recipe
