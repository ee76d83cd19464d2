// Seams between form faces: which edges of a body lie between two form faces that meet smoothly,
// and which lie on a border span that the cage creased. Such a seam is a join of the surface, not
// an edge of the body; the display mesh draws no line along it and averages the normals across it.
#include "form_registry.h"

#include <algorithm>
#include <cmath>

#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt2d.hxx>

namespace kernel {

bool formCreaseSide(const FormInfo& info, const Handle(Geom2d_Curve) & pcurve, double first, double last) {
    const int nu = info.nu, nv = info.nv;
    if (static_cast<int>(info.crease.size()) != 2 * (nu + nv)) return false;
    const gp_Pnt2d uv = pcurve->Value((first + last) / 2);
    const double tol = std::max(nu, nv) * 1e-6;
    const auto span = [](double t, int n) { return std::clamp(static_cast<int>(std::floor(t)), 0, n - 1); };
    int index;
    if (std::abs(uv.X()) < tol) index = span(uv.Y(), nv);
    else if (std::abs(uv.X() - nu) < tol) index = nv + span(uv.Y(), nv);
    else if (std::abs(uv.Y()) < tol) index = 2 * nv + span(uv.X(), nu);
    else if (std::abs(uv.Y() - nv) < tol) index = 2 * nv + nu + span(uv.X(), nu);
    else return false;
    return info.crease[static_cast<std::size_t>(index)] != 0;
}

bool formSeamFaces(const TopoDS_Edge& edge, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                   TopoDS_Face& face1, TopoDS_Face& face2) {
    if (form_registry().empty()) return false;
    const TopTools_ListOfShape* faces = edge_faces.Seek(edge);
    if (!faces || faces->Extent() != 2 || BRep_Tool::Degenerated(edge)) return false;
    face1 = TopoDS::Face(faces->First());
    face2 = TopoDS::Face(faces->Last());
    if (face1.IsSame(face2)) return false;
    FormInfo info1, info2;
    if (!formSurface(face1, &info1) || !formSurface(face2, &info2)) return false;
    double f1, l1, f2, l2;
    const Handle(Geom2d_Curve) c1 = BRep_Tool::CurveOnSurface(edge, face1, f1, l1);
    const Handle(Geom2d_Curve) c2 = BRep_Tool::CurveOnSurface(edge, face2, f2, l2);
    if (c1.IsNull() || c2.IsNull()) return false;
    if (formCreaseSide(info1, c1, f1, l1) || formCreaseSide(info2, c2, f2, l2)) return false;
    BRepAdaptor_Surface s1(face1), s2(face2);
    int counted = 0;
    for (double fraction : {0.1, 0.35, 0.65, 0.9}) {
        const gp_Pnt2d a = c1->Value(f1 + fraction * (l1 - f1)), b = c2->Value(f2 + fraction * (l2 - f2));
        gp_Pnt p;
        gp_Vec du, dv;
        s1.D1(a.X(), a.Y(), p, du, dv);
        gp_Vec n1 = du.Crossed(dv);
        s2.D1(b.X(), b.Y(), p, du, dv);
        gp_Vec n2 = du.Crossed(dv);
        if (face1.Orientation() == TopAbs_REVERSED) n1.Reverse();
        if (face2.Orientation() == TopAbs_REVERSED) n2.Reverse();
        if (n1.Magnitude() < 1e-12 || n2.Magnitude() < 1e-12) continue;
        if (n1.Angle(n2) > 0.08726646259971647) return false;  // 5 degrees
        ++counted;
    }
    return counted > 0;
}

bool formSeam(const TopoDS_Edge& edge, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces) {
    TopoDS_Face face1, face2;
    return formSeamFaces(edge, edge_faces, face1, face2);
}

}  // namespace kernel
