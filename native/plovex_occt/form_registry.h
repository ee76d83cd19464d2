// The kernel's registry of form surfaces: for every B-spline surface that form modelling built,
// its grid size and the sharp flags of its border spans. It keeps the 30,000 most recently
// registered surfaces alive (the oldest is dropped first) under its own mutex, apart from the shape
// registry's. The queries below are what the rest of the kernel asks of it, the seam queries among
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <Geom2d_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

namespace kernel {

struct FormInfo {
    int nu = 0;  // cells along u
    int nv = 0;  // cells along v
    // 2·(nu+nv) border-span flags: u = 0 side by v span, u = nu side, v = 0 side by u span,
    // v = nv side; non-zero = sharp.
    std::vector<std::uint8_t> crease;
};

class FormRegistry {
public:
    static constexpr std::size_t kCapacity = 30000;

    explicit FormRegistry(std::size_t capacity = kCapacity) : capacity_(capacity) {}
    FormRegistry(const FormRegistry&) = delete;
    FormRegistry& operator=(const FormRegistry&) = delete;

    // Records a surface unless it is already there (then its first record stays); drops the
    // oldest surfaces beyond the capacity.
    void add(const Handle(Geom_Surface) & surface, FormInfo info);
    // The face's surface, or the basis of up to three trimmed or offset wrappers around it, looked
    // up by identity; its record copied into `info` when given.
    bool find(const TopoDS_Face& face, FormInfo* info) const;
    bool empty() const;
    std::size_t size() const;
    // Drops every record and the registry's hold on its surfaces.
    void clear();

private:
    mutable std::mutex mutex_;
    std::unordered_map<const Geom_Surface*, FormInfo> info_;
    std::deque<Handle(Geom_Surface)> order_;  // owning, oldest first
    std::size_t capacity_;
};

FormRegistry& form_registry();

// `flags` holds 2·(nu+nv) bytes (may be null when that is 0).
void formRegister(const Handle(Geom_Surface) & surface, int nu, int nv, const std::uint8_t* flags);
bool formSurface(const TopoDS_Face& face, FormInfo* info);
// True as soon as one face of the shape lies on a registered surface.
bool hasFormFaces(const TopoDS_Shape& shape);

// ---- Seams between form faces (form_seams.cpp). `edge_faces` maps every edge of the whole shape to
// the faces that hold it (TopExp::MapShapesAndAncestors). None of these fails: a doubtful case
// answers false. ----

// Whether the edge, given by its parameter curve on a form face with that record, lies on a border
// span of the surface that is flagged sharp.
bool formCreaseSide(const FormInfo& info, const Handle(Geom2d_Curve) & pcurve, double first, double last);
// Whether the edge is a smooth seam between two form faces: two different faces, neither side on a
// creased span, their normals within 5 degrees wherever sampled along it. face1 and face2 receive
// the edge's first and last face.
bool formSeamFaces(const TopoDS_Edge& edge, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                   TopoDS_Face& face1, TopoDS_Face& face2);
bool formSeam(const TopoDS_Edge& edge, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces);

}  // namespace kernel
