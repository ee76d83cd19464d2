// Meshing one shape into its mesh blob (px_tessellate, plovex_occt.h). Registered shapes share
// topology with other ids and other threads, so the shape is never meshed in place: the kernel
// meshes a private copy (mesh.h) and the blob is read from that copy, whose faces and edges come in
// the same order and whose faces keep their surfaces. Between two faces of form surfaces that meet
// smoothly (formSeamFaces, form_registry.h) the edge is a seam of the surface, not an edge of the
// body: it gets no display line, and the normals on its two sides are averaged so that the shading
// runs on across it.
#include "plovex_occt.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp_Face.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>

#include "form_registry.h"
#include "kernel.h"
#include "mesh.h"

// Blob copies each value's bytes as they lie in memory, so the blob is little-endian only because
// this assert refuses to build anywhere else.
static_assert(std::endian::native == std::endian::little, "the mesh blob is written in the machine's byte order");

namespace {

// Written as the blob's first word, ahead of every count.
constexpr std::uint32_t kMagic = 0x314D5850;

// Written as one u32 per face record; any surface other than a plane or a cylinder is kOther and
// keeps the record's default dir, radius and axis point.
enum FaceType : std::uint32_t { kPlane = 0, kCylinder = 1, kOther = 2 };

// Appends 4-byte words to a growing byte vector; floats and words add no count of their own, so
// write() puts each count ahead of its array.
class Blob {
public:
    void u32(std::uint32_t v) { put(&v); }
    // Narrowed to float, so coordinates keep about seven significant digits.
    void f32(double v) {
        const float f = static_cast<float>(v);
        put(&f);
    }
    void xyz(const gp_XYZ& p) {
        f32(p.X());
        f32(p.Y());
        f32(p.Z());
    }
    void floats(const std::vector<float>& v) { append(v.data(), v.size() * 4); }
    void words(const std::vector<std::uint32_t>& v) { append(v.data(), v.size() * 4); }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    void put(const void* word) { append(word, 4); }
    void append(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    std::vector<unsigned char> bytes_;
};

// Written as 11 words (type, center, dir, radius, axis_pt); a plane fills only dir, a cylinder
// dir, radius and axis_pt, and center is set by mesh_face.
struct FaceRecord {
    FaceType type = kOther;
    gp_XYZ center{0, 0, 0};
    gp_XYZ dir{0, 0, 1};
    double radius = 0;
    gp_XYZ axis_pt{0, 0, 0};
};

// positions and normals hold 3 floats per vertex in step; indices hold 3 vertex numbers per
// triangle and tri_face one face index per triangle. faces and face_start hold one entry per face
// and edges one polyline per edge, in the order of the shape maps, so an index into either matches
// the maps.
struct Mesh {
    std::vector<float> positions, normals;
    std::vector<std::optional<std::uint32_t>> face_start;  // first vertex of each face that has some
    std::vector<std::uint32_t> indices, tri_face;
    std::vector<FaceRecord> faces;
    std::vector<std::vector<float>> edges;
};

FaceRecord surface_record(const TopoDS_Face& face) {
    FaceRecord r;
    BRepAdaptor_Surface surface(face, Standard_True);
    switch (surface.GetType()) {
        case GeomAbs_Plane: {
            const gp_Pln plane = surface.Plane();
            // The surface's normal (x × y of its frame), turned for a reversed face: out of the material.
            gp_Dir n = plane.Axis().Direction();
            // An indirect frame's main direction points against x × y, hence this first flip
            // before the one for orientation.
            if (!plane.Position().Direct()) n.Reverse();
            if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
            r.type = kPlane;
            r.dir = n.XYZ();
            break;
        }
        // The cylinder's axis direction is written as it is; unlike the plane's normal it is not
        // turned for a reversed face.
        case GeomAbs_Cylinder: {
            const gp_Cylinder cylinder = surface.Cylinder();
            r.type = kCylinder;
            r.dir = cylinder.Axis().Direction().XYZ();
            r.axis_pt = cylinder.Axis().Location().XYZ();
            r.radius = cylinder.Radius();
            break;
        }
        default: break;
    }
    return r;
}

// Vertex numbers are global and 0-based: after faces of 4 and 6 nodes, start is 10 and a triangle
// (1, 2, 3) is written as (10, 11, 12). A face without triangles still gets a record and an empty
// face_start, so later face indices stay in line.
void mesh_face(const TopoDS_Face& face, std::uint32_t index, Mesh& m) {
    FaceRecord record = surface_record(face);
    TopLoc_Location loc;
    const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
    if (tri.IsNull() || tri->NbNodes() == 0) {
        record.center = gp_XYZ(0, 0, 0);
        m.faces.push_back(record);
        m.face_start.emplace_back();
        return;
    }
    // Triangulation nodes lie in the face's own frame; the placement moves them into the shape's
    // frame.
    const gp_Trsf placement = loc.Transformation();
    const std::uint32_t start = static_cast<std::uint32_t>(m.positions.size() / 3);
    m.face_start.emplace_back(start);
    const bool uv = tri->HasUVNodes();
    BRepGProp_Face props(face);
    gp_XYZ sum(0, 0, 0);
    for (int i = 1; i <= tri->NbNodes(); ++i) {
        const gp_Pnt p = tri->Node(i).Transformed(placement);
        sum += p.XYZ();
        m.positions.insert(m.positions.end(), {float(p.X()), float(p.Y()), float(p.Z())});
        gp_Vec n(0, 0, 0);
        // Without UV nodes, or where the surface normal vanishes, the normal stays (0, 0, 0).
        if (uv) {
            const gp_Pnt2d st = tri->UVNode(i);
            gp_Pnt on;
            props.Normal(st.X(), st.Y(), on, n);
            const double l = n.Magnitude();
            if (l > 1e-12) n /= l;
        }
        m.normals.insert(m.normals.end(), {float(n.X()), float(n.Y()), float(n.Z())});
    }
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (int t = 1; t <= tri->NbTriangles(); ++t) {
        int a, b, c;
        tri->Triangle(t).Get(a, b, c);
        // Swapping two corners reverses the winding, so a triangle's winding follows the face's
        // orientation rather than the surface's.
        if (reversed) std::swap(b, c);
        m.indices.insert(m.indices.end(),
                         {start + std::uint32_t(a - 1), start + std::uint32_t(b - 1), start + std::uint32_t(c - 1)});
        m.tri_face.push_back(index);
    }
    // The plain mean of the nodes, so dense meshing on one side pulls it toward that side.
    record.center = sum / tri->NbNodes();
    m.faces.push_back(record);
}

// An edge without a display line: degenerated, without a 3D curve, or the seam of one of its faces.
bool hidden_edge(const TopoDS_Edge& edge, const TopTools_ListOfShape* faces) {
    if (BRep_Tool::Degenerated(edge)) return true;
    double first, last;
    if (BRep_Tool::Curve(edge, first, last).IsNull()) return true;
    if (faces) {
        for (TopTools_ListIteratorOfListOfShape it(*faces); it.More(); it.Next()) {
            // An edge closed on a face is the seam of its periodic surface, used twice in that
            // face's boundary. With no owning faces only the first two tests apply.
            if (BRep_Tool::IsClosed(edge, TopoDS::Face(it.Value()))) return true;
        }
    }
    return false;
}

std::vector<float> edge_points(const TopoDS_Edge& edge, double lin, double ang) {
    BRepAdaptor_Curve curve(edge);
    // lin bounds the sag and ang the turn between successive points, with at least two points, so
    // a straight edge gives just its two ends.
    GCPnts_TangentialDeflection sampler(curve, ang, lin, 2, 1e-9, 1e-7);
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(sampler.NbPoints()) * 3);
    for (int i = 1; i <= sampler.NbPoints(); ++i) {
        const gp_Pnt p = sampler.Value(i);
        out.insert(out.end(), {float(p.X()), float(p.Y()), float(p.Z())});
    }
    return out;
}

// Averages the normals of the vertices the two faces have along the seam, pairing the nodes of
// the edge's polygon on each face's triangulation (they may run opposite ways).
void formSeamNormals(const TopoDS_Edge& edge, const TopoDS_Face& face1, const TopoDS_Face& face2,
                     const TopTools_IndexedMapOfShape& faces, Mesh& m) {
    // FindIndex gives 0 for a face missing from the map; map index i is face_start[i - 1].
    const int i1 = faces.FindIndex(face1), i2 = faces.FindIndex(face2);
    if (i1 == 0 || i2 == 0) return;
    const auto start1 = m.face_start[static_cast<std::size_t>(i1 - 1)],
               start2 = m.face_start[static_cast<std::size_t>(i2 - 1)];
    if (!start1 || !start2) return;
    TopLoc_Location loc1, loc2;
    const Handle(Poly_Triangulation) t1 = BRep_Tool::Triangulation(face1, loc1);
    const Handle(Poly_Triangulation) t2 = BRep_Tool::Triangulation(face2, loc2);
    if (t1.IsNull() || t2.IsNull()) return;
    const Handle(Poly_PolygonOnTriangulation) p1 = BRep_Tool::PolygonOnTriangulation(edge, t1, loc1);
    const Handle(Poly_PolygonOnTriangulation) p2 = BRep_Tool::PolygonOnTriangulation(edge, t2, loc2);
    // Nodes are paired one to one, so both polygons need the same count.
    if (p1.IsNull() || p2.IsNull() || p1->NbNodes() != p2->NbNodes() || p1->NbNodes() == 0) return;
    const int k = p1->NbNodes();
    // Guards against polygon node numbers that point past the vertices written so far.
    const std::size_t written = m.normals.size() / 3;
    const auto vertex = [](std::uint32_t start, int node) {
        return static_cast<std::size_t>(start) + static_cast<std::size_t>(node - 1);
    };
    const auto position = [&](std::size_t v) {
        return gp_XYZ(m.positions[3 * v], m.positions[3 * v + 1], m.positions[3 * v + 2]);
    };
    const std::size_t a0 = vertex(*start1, p1->Node(1));
    const std::size_t b0 = vertex(*start2, p2->Node(1)), bk = vertex(*start2, p2->Node(k));
    if (a0 >= written || b0 >= written || bk >= written) return;
    // Example: a0 at (0,0,0), b0 at (10,0,0), bk at (0,0,0); a0 lies nearer bk, so the runs are
    // opposite and node j of p1 pairs with node k + 1 - j of p2.
    const bool opposite = (position(a0) - position(b0)).SquareModulus() > (position(a0) - position(bk)).SquareModulus();
    for (int j = 1; j <= k; ++j) {
        const std::size_t a = vertex(*start1, p1->Node(j));
        const std::size_t b = vertex(*start2, p2->Node(opposite ? k + 1 - j : j));
        if (a >= written || b >= written) continue;
        gp_XYZ sum(m.normals[3 * a] + m.normals[3 * b], m.normals[3 * a + 1] + m.normals[3 * b + 1],
                   m.normals[3 * a + 2] + m.normals[3 * b + 2]);
        const double l = sum.Modulus();
        // Normals that cancel, facing opposite ways, are left as they are rather than given an
        // arbitrary direction.
        if (l < 1e-9) continue;
        sum /= l;
        for (std::size_t v : {a, b}) {
            m.normals[3 * v] = static_cast<float>(sum.X());
            m.normals[3 * v + 1] = static_cast<float>(sum.Y());
            m.normals[3 * v + 2] = static_cast<float>(sum.Z());
        }
    }
}

// Faces are meshed before the edges are walked, because formSeamNormals edits normals that
// mesh_face must already have written.
Mesh build(const TopoDS_Shape& meshed, double lin, double ang) {
    Mesh m;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(meshed, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) mesh_face(TopoDS::Face(faces(i)), std::uint32_t(i - 1), m);

    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(meshed, TopAbs_EDGE, edges);
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    TopExp::MapShapesAndAncestors(meshed, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    m.edges.reserve(static_cast<std::size_t>(edges.Extent()));
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
        TopoDS_Face face1, face2;
        if (kernel::formSeamFaces(edge, edge_faces, face1, face2)) {
            formSeamNormals(edge, face1, face2, faces, m);
            // A seam keeps its slot with an empty line, so edge indices still match the edge map.
            m.edges.emplace_back();
            continue;
        }
        // Null for an edge that bounds no face; hidden_edge then tests only degeneracy and the 3D
        // curve.
        const TopTools_ListOfShape* owners = edge_faces.Seek(edge);
        m.edges.push_back(hidden_edge(edge, owners) ? std::vector<float>() : edge_points(edge, lin, ang));
    }
    return m;
}

// Layout in words: magic, V, 3V positions, 3V normals, T, 3T indices, T face indices, F, 11F face
// words, E, then per edge its point count n and 3n floats, 5 + 6V + 4T + 11F + Σ(1 + 3n) words in
// all.
Blob write(const Mesh& m) {
    Blob b;
    b.u32(kMagic);
    b.u32(std::uint32_t(m.positions.size() / 3));
    b.floats(m.positions);
    b.floats(m.normals);
    b.u32(std::uint32_t(m.tri_face.size()));
    b.words(m.indices);
    b.words(m.tri_face);
    b.u32(std::uint32_t(m.faces.size()));
    for (const auto& f : m.faces) {
        b.u32(f.type);
        b.xyz(f.center);
        b.xyz(f.dir);
        b.f32(f.radius);
        b.xyz(f.axis_pt);
    }
    b.u32(std::uint32_t(m.edges.size()));
    for (const auto& e : m.edges) {
        b.u32(std::uint32_t(e.size() / 3));
        b.floats(e);
    }
    return b;
}

}  // namespace

// The same lin and ang drive the face mesh and the edge sampling. On success the blob is a
// malloc'd buffer handed to the caller with its size and 1 is returned; on any failure neither
// output is written.
extern "C" int px_tessellate(int id, unsigned char** blob, size_t* size, double lin, double ang) {
    return kernel::guarded(0, [&] {
        if (!kernel::present(blob) || !kernel::present(size)) return 0;
        TopoDS_Shape shape;
        if (!kernel::get(id, shape)) return 0;
        const TopoDS_Shape meshed = kernel::mesh_copy(shape, lin, ang, true);
        // A stopped mesher leaves faces without triangles: no mesh rather than a mesh with holes.
        if (kernel::job_stopped()) {
            kernel::fail(kernel::kStopped);
            return 0;
        }
        const Blob b = write(build(meshed, lin, ang));
        // Never a zero-byte request: the magic and four counts alone take 20 bytes.
        auto* out = static_cast<unsigned char*>(std::malloc(b.bytes().size()));
        if (!out) {
            kernel::fail("out of memory");
            return 0;
        }
        std::memcpy(out, b.bytes().data(), b.bytes().size());
        *blob = out;
        *size = b.bytes().size();
        return 1;
    });
}
