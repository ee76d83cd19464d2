// Shapes in a fixed order of their geometry (see kernel.h). Some of the library's algorithms (the
// offset with rounded joins) collect what they make in maps ordered by memory address, so the same
// input gives its faces and edges in another order from one run to the next; the faces' and
// edges' numbers, and every sum taken over them (volume, area, centre), change with it. The ordering takes that order
// away: the faces of each shell, the shells of each solid, the wires of each face (the outer one first) and the members
// of each compound follow a key of their geometry, and each closed wire runs from the edge with the least key in the
// order its edges join. The key is the element's kind, its orientation, how many edges it has, the box round its
// vertices and a point at its middle, each coordinate on a grid of a millionth of a millimetre so that results
// differing in their last bits still agree on the order. Nothing is keyed on an address. Only the containers whose
// order changes are made again (with the same geometry and flags); edges and vertices are never copied, and an element
// used in two places stays one element.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <vector>

#include <BRepTools.hxx>
#include <BRep_TFace.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_TShape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include "kernel.h"

namespace kernel {

namespace {

// kind, orientation, edges, vertex box (6), middle point (3)
using Key = std::array<std::int64_t, 12>;

std::int64_t grid(double v) {
    constexpr double kSteps = 1e6;  // per millimetre
    constexpr double kLimit = 1e12;
    if (std::isnan(v)) return 0;
    if (!(std::abs(v) < kLimit))
        return v > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return std::llround(v * kSteps);
}

void put_point(Key& key, std::size_t at, const gp_Pnt& p) {
    key[at] = grid(p.X());
    key[at + 1] = grid(p.Y());
    key[at + 2] = grid(p.Z());
}

// The kind of the element's geometry: a face's surface type, an edge's curve type (a degenerated
// edge or one without a curve below every other), otherwise the shape type.
std::int64_t kind_of(const TopoDS_Shape& shape) {
    if (shape.ShapeType() == TopAbs_FACE) {
        const Handle(Geom_Surface)& surface = BRep_Tool::Surface(TopoDS::Face(shape));
        return surface.IsNull() ? -1 : static_cast<std::int64_t>(GeomAdaptor_Surface(surface).GetType());
    }
    if (shape.ShapeType() == TopAbs_EDGE) {
        double first = 0, last = 0;
        const Handle(Geom_Curve)& curve = BRep_Tool::Curve(TopoDS::Edge(shape), first, last);
        return curve.IsNull() ? -1 : static_cast<std::int64_t>(GeomAdaptor_Curve(curve).GetType());
    }
    return 100 + static_cast<std::int64_t>(shape.ShapeType());
}

// A point at the middle of a face (its surface at the middle of its parameter range) or an edge
// (its curve at the middle of its range); the middle of the vertex box otherwise.
gp_Pnt middle_of(const TopoDS_Shape& shape, const Bnd_Box& fallback) {
    try {
        if (shape.ShapeType() == TopAbs_FACE) {
            const TopoDS_Face& face = TopoDS::Face(shape);
            TopLoc_Location where;
            const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, where);
            if (!surface.IsNull()) {
                double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
                BRepTools::UVBounds(face, u0, u1, v0, v1);
                return surface->Value((u0 + u1) / 2, (v0 + v1) / 2).Transformed(where.Transformation());
            }
        } else if (shape.ShapeType() == TopAbs_EDGE) {
            TopLoc_Location where;
            double first = 0, last = 0;
            const Handle(Geom_Curve)& curve = BRep_Tool::Curve(TopoDS::Edge(shape), where, first, last);
            if (!curve.IsNull()) return curve->Value((first + last) / 2).Transformed(where.Transformation());
        }
    } catch (const Standard_Failure&) {
        // an element the library cannot evaluate is keyed by its vertices alone
    }
    if (fallback.IsVoid()) return gp_Pnt();
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    fallback.Get(x0, y0, z0, x1, y1, z1);
    return gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
}

// The element's key, in the frame of the container that holds it.
Key key_of(const TopoDS_Shape& shape) {
    Key key{};
    key[0] = kind_of(shape);
    key[1] = static_cast<std::int64_t>(shape.Orientation());
    Bnd_Box box;
    if (shape.ShapeType() == TopAbs_VERTEX) {
        box.Add(BRep_Tool::Pnt(TopoDS::Vertex(shape)));
    } else {
        std::int64_t edges = 0;
        for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) ++edges;
        key[2] = edges;
        for (TopExp_Explorer v(shape, TopAbs_VERTEX); v.More(); v.Next())
            box.Add(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())));
    }
    if (!box.IsVoid()) {
        double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        box.Get(x0, y0, z0, x1, y1, z1);
        put_point(key, 3, gp_Pnt(x0, y0, z0));
        put_point(key, 6, gp_Pnt(x1, y1, z1));
    }
    put_point(key, 9, middle_of(shape, box));
    return key;
}

// The diagonal of the vertex box (grid units) of a key.
double diagonal(const Key& key) {
    const double dx = static_cast<double>(key[6]) - static_cast<double>(key[3]);
    const double dy = static_cast<double>(key[7]) - static_cast<double>(key[4]);
    const double dz = static_cast<double>(key[8]) - static_cast<double>(key[5]);
    return dx * dx + dy * dy + dz * dz;
}

// The places of a closed wire's edges in the order they run (each edge, in its own orientation,
// begins where the one before it ends), from the edge with the least key; where several edges
// begin at one vertex (a seam), the least of them comes first. The library gives a wire's edges in
// any order (some of its algorithms in the order of memory addresses), so the run is followed from
// the vertices, not from the list. Empty when the edges make no single closed run or a tie of keys
// leaves the run open to choice.
std::vector<std::size_t> run_from_least(const std::vector<TopoDS_Shape>& edges, const std::vector<Key>& keys) {
    const std::size_t n = edges.size();
    std::vector<TopoDS_Vertex> first(n), last(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (edges[i].ShapeType() != TopAbs_EDGE) return {};
        first[i] = TopExp::FirstVertex(TopoDS::Edge(edges[i]), Standard_True);
        last[i] = TopExp::LastVertex(TopoDS::Edge(edges[i]), Standard_True);
        if (first[i].IsNull() || last[i].IsNull()) return {};
    }
    // the least of the places `from` that are not used yet and satisfy `fits`; n when there is none
    // or when two are least
    std::vector<bool> used(n, false);
    const auto least_of = [&](const auto& fits) {
        std::size_t best = n;
        bool tied = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (used[i] || !fits(i)) continue;
            if (best == n || keys[i] < keys[best]) {
                best = i;
                tied = false;
            } else if (keys[i] == keys[best]) {
                tied = true;
            }
        }
        return tied ? n : best;
    };
    std::vector<std::size_t> run;
    run.reserve(n);
    std::size_t at = least_of([](std::size_t) { return true; });
    while (at != n) {
        used[at] = true;
        run.push_back(at);
        if (run.size() == n) break;
        const TopoDS_Vertex& end = last[at];
        at = least_of([&](std::size_t i) { return first[i].IsSame(end); });
    }
    if (run.size() != n || !last[run.back()].IsSame(first[run.front()])) return {};
    return run;
}

// The order of a container's members: a permutation of their places.
// `originals` are the members as the container holds them, `members` the same ordered within.
std::vector<std::size_t> order_of(const TopoDS_Shape& container, const std::vector<TopoDS_Shape>& originals,
                                  const std::vector<TopoDS_Shape>& members) {
    std::vector<std::size_t> order(members.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (members.size() < 2) return order;
    std::vector<Key> keys;
    keys.reserve(members.size());
    for (const TopoDS_Shape& m : members) keys.push_back(key_of(m));

    switch (container.ShapeType()) {
        case TopAbs_WIRE: {
            // A closed wire runs from its least edge; any other keeps the library's order.
            std::vector<std::size_t> run = run_from_least(members, keys);
            return run.empty() ? order : run;
        }
        case TopAbs_FACE: {
            // The outer wire first, then the others by key.
            const TopoDS_Wire outer = BRepTools::OuterWire(TopoDS::Face(container));
            const auto is_outer = [&](std::size_t i) { return !outer.IsNull() && originals[i].IsSame(outer); };
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                if (is_outer(a) != is_outer(b)) return is_outer(a);
                return keys[a] < keys[b];
            });
            return order;
        }
        case TopAbs_SOLID:
            // The widest shell (the outer one) first, then the others by key.
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                const double da = diagonal(keys[a]), db = diagonal(keys[b]);
                if (da != db) return da > db;
                return keys[a] < keys[b];
            });
            return order;
        default:
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
            return order;
    }
}

class Orderer {
public:
    TopoDS_Shape operator()(const TopoDS_Shape& shape) {
        if (shape.IsNull() || shape.ShapeType() == TopAbs_EDGE || shape.ShapeType() == TopAbs_VERTEX) return shape;
        const Handle(TopoDS_TShape)& original = shape.TShape();
        Handle(TopoDS_TShape) made;
        if (const auto done = made_.find(original.get()); done != made_.end()) {
            made = done->second;
        } else {
            made = rebuilt(shape);
            made_.emplace(original.get(), made);
        }
        TopoDS_Shape placed = shape;
        placed.TShape(made);
        return placed;
    }

private:
    // The element itself when its members are ordered already, else a new element of the same
    // geometry holding them in order.
    Handle(TopoDS_TShape) rebuilt(const TopoDS_Shape& shape) {
        // The members as placed in the element's own frame, each ordered within.
        TopoDS_Shape home = shape;
        home.Location(TopLoc_Location());
        home.Orientation(TopAbs_FORWARD);
        std::vector<TopoDS_Shape> originals, members;
        bool changed = false;
        for (TopoDS_Iterator sub(home, Standard_False, Standard_False); sub.More(); sub.Next()) {
            originals.push_back(sub.Value());
            members.push_back((*this)(sub.Value()));
            changed = changed || members.back().TShape() != sub.Value().TShape();
        }
        const std::vector<std::size_t> order = order_of(home, originals, members);
        for (std::size_t i = 0; i < order.size() && !changed; ++i) changed = order[i] != i;
        const Handle(TopoDS_TShape)& original = shape.TShape();
        if (!changed) return original;

        TopoDS_Shape copy = home.EmptyCopied();
        const TopoDS_Builder builder;
        for (const std::size_t i : order) builder.Add(copy, members[i]);
        const Handle(TopoDS_TShape)& made = copy.TShape();
        made->Orientable(original->Orientable());
        made->Closed(original->Closed());
        made->Infinite(original->Infinite());
        made->Convex(original->Convex());
        if (shape.ShapeType() == TopAbs_FACE) {
            const Handle(BRep_TFace) from = Handle(BRep_TFace)::DownCast(original);
            const Handle(BRep_TFace) to = Handle(BRep_TFace)::DownCast(made);
            to->NaturalRestriction(from->NaturalRestriction());
            if (!from->Triangulations().IsEmpty()) to->Triangulations(from->Triangulations(), from->Triangulation());
        }
        return made;
    }

    std::unordered_map<const TopoDS_TShape*, Handle(TopoDS_TShape)> made_;
};

}  // namespace

TopoDS_Shape in_fixed_order(const TopoDS_Shape& shape) { return Orderer()(shape); }

}  // namespace kernel
