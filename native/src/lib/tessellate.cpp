// Meshing one shape into its mesh blob (see tessellate.h). Registered shapes share topology with
// other ids and other threads, so the shape is never meshed in place: the kernel meshes a private
// copy (mesh.h) and the blob is read from that copy, whose faces and edges come in the same order.
#include "lib/tessellate.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp_Face.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>

#include "kernel.h"
#include "mesh.h"

static_assert(std::endian::native == std::endian::little, "the mesh blob is written in the machine's byte order");

namespace {

// The first word of every blob, as tessellate.h lays it out.
constexpr std::uint32_t kMagic = 0x314D5850;

// The values written as a face record's type; any surface other than a plane or a cylinder is
// kOther and keeps the record's default fields.
enum FaceType : std::uint32_t { kPlane = 0, kCylinder = 1, kOther = 2 };

// Appends 4-byte fields in the machine's byte order; doubles are narrowed to float on the way in.
class Blob {
public:
    void u32(std::uint32_t v) { put(&v); }
    void f32(double v) {
        const float f = static_cast<float>(v);
        put(&f);
    }
    void xyz(const gp_XYZ& p) {
        f32(p.X());
        f32(p.Y());
        f32(p.Z());
    }
    // Each float and each uint32 is 4 bytes, so a vector of n values adds 4n bytes with no count
    // before them.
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

// Fields that surface_record does not set keep these defaults: an "other" face writes dir 0, 0, 1,
// radius 0 and an axis point at the origin.
struct FaceRecord {
    FaceType type = kOther;
    gp_XYZ center{0, 0, 0};
    gp_XYZ dir{0, 0, 1};
    double radius = 0;
    gp_XYZ axis_pt{0, 0, 0};
};

// Positions and normals hold 3 floats per node; indices 3 per triangle; tri_face one face number
// per triangle; faces one record per face; edges one polyline per edge, empty for a hidden edge.
struct Mesh {
    std::vector<float> positions, normals;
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
        // A left-handed frame's main axis points against x × y, hence this first turn before the
        // one for the face's orientation.
        if (!plane.Position().Direct()) n.Reverse();
        if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
        r.type = kPlane;
        r.dir = n.XYZ();
        break;
    }
    case GeomAbs_Cylinder: {
        const gp_Cylinder cylinder = surface.Cylinder();
        r.type = kCylinder;
        // A cylinder's axis direction is written as the surface gives it, not turned for a
        // reversed face.
        r.dir = cylinder.Axis().Direction().XYZ();
        r.axis_pt = cylinder.Axis().Location().XYZ();
        r.radius = cylinder.Radius();
        break;
    }
    default: break;
    }
    return r;
}

void mesh_face(const TopoDS_Face& face, std::uint32_t index, Mesh& m) {
    FaceRecord record = surface_record(face);
    TopLoc_Location loc;
    // The triangulation's nodes are in the face's own frame; loc holds the placement that takes
    // them to world coordinates below.
    const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
    // A face left without triangles still gets its record, so that face numbers stay the map's
    // numbers; its center is the origin and no triangle names it.
    if (tri.IsNull() || tri->NbNodes() == 0) {
        record.center = gp_XYZ(0, 0, 0);
        m.faces.push_back(record);
        return;
    }
    const gp_Trsf placement = loc.Transformation();
    // The nodes of this face follow those already stored; the kernel numbers nodes from 1, so
    // after 40 vertices node 1 becomes index 40.
    const std::uint32_t start = static_cast<std::uint32_t>(m.positions.size() / 3);
    const bool uv = tri->HasUVNodes();
    BRepGProp_Face props(face);
    gp_XYZ sum(0, 0, 0);
    for (int i = 1; i <= tri->NbNodes(); ++i) {
        const gp_Pnt p = tri->Node(i).Transformed(placement);
        sum += p.XYZ();
        m.positions.insert(m.positions.end(), {float(p.X()), float(p.Y()), float(p.Z())});
        gp_Vec n(0, 0, 0);
        // Without UV nodes the normal stays the zero vector; a computed normal is scaled to unit
        // length unless it is shorter than 1e-12.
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
        // Swapping two corners reverses the triangle's winding, so it agrees with a reversed
        // face's orientation.
        if (reversed) std::swap(b, c);
        m.indices.insert(m.indices.end(), {start + std::uint32_t(a - 1), start + std::uint32_t(b - 1), start + std::uint32_t(c - 1)});
        m.tri_face.push_back(index);
    }
    // The center is the plain mean of the nodes, not weighted by area: nodes (0,0,0), (2,0,0),
    // (0,2,0) give (2/3, 2/3, 0).
    record.center = sum / tri->NbNodes();
    m.faces.push_back(record);
}

// An edge without a display line: degenerated, without a 3D curve, or the seam of one of its faces.
bool hidden_edge(const TopoDS_Edge& edge, const TopTools_ListOfShape* faces) {
    // A hidden edge still takes its place in the list, as an empty polyline, so edge numbers match
    // the map's.
    if (BRep_Tool::Degenerated(edge)) return true;
    double first, last;
    if (BRep_Tool::Curve(edge, first, last).IsNull()) return true;
    if (faces) {
        for (TopTools_ListIteratorOfListOfShape it(*faces); it.More(); it.Next()) {
            // An edge closed on a face is that face's seam, where the surface meets itself.
            if (BRep_Tool::IsClosed(edge, TopoDS::Face(it.Value()))) return true;
        }
    }
    return false;
}

std::vector<float> edge_points(const TopoDS_Edge& edge, double lin, double ang) {
    BRepAdaptor_Curve curve(edge);
    // ang is the angular deflection, lin the curvature deflection, and at least 2 points are
    // taken, so a straight edge gives its two ends.
    GCPnts_TangentialDeflection sampler(curve, ang, lin, 2, 1e-9, 1e-7);
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(sampler.NbPoints()) * 3);
    for (int i = 1; i <= sampler.NbPoints(); ++i) {
        const gp_Pnt p = sampler.Value(i);
        out.insert(out.end(), {float(p.X()), float(p.Y()), float(p.Z())});
    }
    return out;
}

// Faces and edges are numbered by their indexed maps over the meshed copy; face i of the map is
// written as number i - 1.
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
        // Null for an edge no face holds; hidden_edge then tests only degeneracy and the 3D curve.
        const TopTools_ListOfShape* owners = edge_faces.Seek(edge);
        m.edges.push_back(hidden_edge(edge, owners) ? std::vector<float>() : edge_points(edge, lin, ang));
    }
    return m;
}

Blob write(const Mesh& m) {
    Blob b;
    b.u32(kMagic);
    // The counts come from the vectors: nv is positions / 3 and nt is the tri_face size, which
    // equals indices / 3.
    b.u32(std::uint32_t(m.positions.size() / 3));
    b.floats(m.positions);
    b.floats(m.normals);
    b.u32(std::uint32_t(m.tri_face.size()));
    b.words(m.indices);
    b.words(m.tri_face);
    b.u32(std::uint32_t(m.faces.size()));
    // Each face record is 11 fields, 44 bytes.
    for (const auto& f : m.faces) {
        b.u32(f.type);
        b.xyz(f.center);
        b.xyz(f.dir);
        b.f32(f.radius);
        b.xyz(f.axis_pt);
    }
    b.u32(std::uint32_t(m.edges.size()));
    for (const auto& e : m.edges) {
        // Each edge writes its point count and then 3 floats per point; a hidden edge writes 0 and
        // nothing after it.
        b.u32(std::uint32_t(e.size() / 3));
        b.floats(e);
    }
    return b;
}

}  // namespace

// Returns 1 with a new blob in *blob and its length in *size; the caller owns the block.
extern "C" int px_tessellate(int id, unsigned char** blob, size_t* size, double lin, double ang) {
    return kernel::guarded(0, [&] {
        // Null out-pointers, or an id that names no shape, end the call with 0 and nothing
        // allocated.
        if (!kernel::present(blob) || !kernel::present(size)) return 0;
        TopoDS_Shape shape;
        if (!kernel::get(id, shape)) return 0;
        // The same lin and ang that mesh the copy also sample the edge lines in build.
        const TopoDS_Shape meshed = kernel::mesh_copy(shape, lin, ang, true);
        const Blob b = write(build(meshed, lin, ang));
        // The bytes are copied into a malloc block so that they outlive the Blob, which is freed
        // on return.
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
