// Mass properties by adaptive quadrature (see mass_props.h). On a face S(u, v) with the natural
// normal N = S_u × S_v and X = S - P0 (P0 a point near the shape), the face contributes
//   area    ∫∫ |N|,   volume  ∫∫ X·N / 3,   moment  ∫∫ (X·N) X / 4
// over its parameter domain, the last two taken with the outward sense, so that summed over a
// closed shell they are the volume and the first moment about P0 of the solid inside (divergence
// theorem). By Green's theorem each double integral is the boundary integral of F(u, v) dv along
// the face's edges, taken on their parameter curves in the face's own sense, where F(u, v) is the
// integral from the domain's first u to u. Both integrals are split where the surface or the curve
// changes its piece (a knot, the joint of two Bezier spans), since the integrand may have a kink
// there, and each piece is refined where its error is largest. Faces outside the closed solids of
// a shape that has some add only their area.
#include "mass_props.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_Curve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>

namespace kernel {

namespace {

// area, volume, moment x, y, z
constexpr std::size_t kParts = 5;
using Values = std::array<double, kParts>;
// The power of length beyond an area that each part carries; sets the scale below which an error
// no longer counts (a part that is zero up to rounding would otherwise be refined for ever).
constexpr std::array<int, kParts> kExtraLength = {0, 1, 2, 2, 2};

// Relative precision of the inner integral F and of each edge's boundary integral.
constexpr double kInnerPrecision = 1e-11;
constexpr double kEdgePrecision = 1e-10;
// Bisections stop at this many intervals per integral, whatever the error, so that a nasty
// integrand costs a bounded number of evaluations.
constexpr std::size_t kMaxIntervals = 64;

// The 15-point Kronrod rule on [-1, 1] (nodes ± x, the last one 0) and its embedded 7-point Gauss
// rule (the odd-numbered nodes and 0).
constexpr double kNode[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                             0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                             0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                             0.207784955007898467600689403773245, 0.0};
constexpr double kKronrod[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                                0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                                0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                                0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double kGauss[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                              0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

struct Piece {
    double a, b;
    Values value;      // Kronrod estimate
    Values error;      // |Kronrod - Gauss|
    Values magnitude;  // Kronrod estimate of the integral of |f|, the scale an error is judged by
    double worst;      // the largest error relative to its allowance, for choosing what to halve
};

class Integrator {
public:
    Integrator(double precision, double length) : precision_(precision), length_(length) {}

    // The integral of f over [a, b] (a < b): the interval with the worst error is halved until
    // every part's summed error is within its allowance.
    template <class F>
    Values over(F& f, double a, double b) const {
        const auto better = [](const Piece& x, const Piece& y) { return x.worst < y.worst; };
        std::vector<Piece> pieces{rule(f, a, b)};
        while (pieces.size() < kMaxIntervals && !settled(pieces)) {
            std::pop_heap(pieces.begin(), pieces.end(), better);
            const Piece halved = pieces.back();
            const double mid = (halved.a + halved.b) / 2;
            if (!(mid > halved.a && mid < halved.b)) break;
            pieces.back() = rule(f, halved.a, mid);
            std::push_heap(pieces.begin(), pieces.end(), better);
            pieces.push_back(rule(f, mid, halved.b));
            std::push_heap(pieces.begin(), pieces.end(), better);
        }
        Values sum{};
        for (const Piece& p : pieces)
            for (std::size_t i = 0; i < kParts; ++i) sum[i] += p.value[i];
        return sum;
    }

    // The integral of f from `from` to `to` (either order), split at the breaks between them.
    template <class F>
    Values between(F& f, double from, double to, const std::vector<double>& breaks) const {
        const double lo = std::min(from, to), hi = std::max(from, to);
        Values sum{};
        if (!(hi > lo)) return sum;
        const auto add = [&](double a, double b) {
            const Values part = over(f, a, b);
            for (std::size_t i = 0; i < kParts; ++i) sum[i] += part[i];
        };
        double start = lo;
        for (double b : breaks) {
            if (b <= start || b >= hi) continue;
            add(start, b);
            start = b;
        }
        add(start, hi);
        if (to < from)
            for (double& s : sum) s = -s;
        return sum;
    }

private:
    // What an error in part i may be: a share of the part's own size, or of the area's size
    // carried to the part's dimension when the part itself is next to nothing.
    double allowance(const Values& magnitude, std::size_t i) const {
        return precision_ * (magnitude[i] + magnitude[0] * std::pow(length_, kExtraLength[i]));
    }

    template <class F>
    Piece rule(F& f, double a, double b) const {
        const double centre = (a + b) / 2, half = (b - a) / 2;
        Values kronrod{}, gauss{}, magnitude{};
        const auto add = [&](double x, double wk, double wg) {
            const Values v = f(x);
            for (std::size_t i = 0; i < kParts; ++i) {
                kronrod[i] += wk * v[i];
                gauss[i] += wg * v[i];
                magnitude[i] += wk * std::abs(v[i]);
            }
        };
        add(centre, kKronrod[7], kGauss[3]);
        for (int j = 0; j < 7; ++j) {
            const double wg = j % 2 == 1 ? kGauss[j / 2] : 0.0;
            add(centre - half * kNode[j], kKronrod[j], wg);
            add(centre + half * kNode[j], kKronrod[j], wg);
        }
        Piece p{a, b, {}, {}, {}, 0};
        for (std::size_t i = 0; i < kParts; ++i) {
            p.value[i] = kronrod[i] * half;
            p.error[i] = std::abs((kronrod[i] - gauss[i]) * half);
            p.magnitude[i] = magnitude[i] * std::abs(half);
        }
        for (std::size_t i = 0; i < kParts; ++i) {
            const double allowed = allowance(p.magnitude, i);
            p.worst = std::max(p.worst, allowed > 0 ? p.error[i] / allowed : p.error[i] > 0 ? HUGE_VAL : 0.0);
        }
        return p;
    }

    bool settled(const std::vector<Piece>& pieces) const {
        Values error{}, magnitude{};
        for (const Piece& p : pieces)
            for (std::size_t i = 0; i < kParts; ++i) {
                error[i] += p.error[i];
                magnitude[i] += p.magnitude[i];
            }
        for (std::size_t i = 0; i < kParts; ++i)
            if (!(error[i] <= allowance(magnitude, i))) return false;
        return true;
    }

    double precision_;
    double length_;
};

std::vector<double> breaks(const TColStd_Array1OfReal& knots) {
    std::vector<double> out;
    for (int i = knots.Lower(); i <= knots.Upper(); ++i) out.push_back(knots(i));
    return out;
}

// The element's integral in u from u0 at a fixed v, in closed form where the surface makes it
// elementary: on a plane S = O + u X + v Y the element is linear in u; on a cylinder
// S = C + r (cos u X + sin u Y) + v Z it is a polynomial in cos u and sin u of degree two. Other
// surfaces leave it to the quadrature.
class ExactInner {
public:
    ExactInner(const BRepAdaptor_Surface& surface, const gp_Pnt& reference, double u0) : u0_(u0) {
        gp_Ax3 frame;
        switch (surface.GetType()) {
            case GeomAbs_Plane:
                kind_ = kPlane;
                frame = surface.Plane().Position();
                break;
            case GeomAbs_Cylinder:
                kind_ = kCylinder;
                frame = surface.Cylinder().Position();
                r_ = surface.Cylinder().Radius();
                break;
            default: return;
        }
        x_ = frame.XDirection().XYZ();
        y_ = frame.YDirection().XYZ();
        z_ = frame.Direction().XYZ();
        offset_ = frame.Location().XYZ() - reference.XYZ();
        // X × Y is Z in a right-handed frame and -Z in a left-handed one.
        sense_ = x_.Crossed(y_).Dot(z_) < 0 ? -1.0 : 1.0;
    }

    explicit operator bool() const { return kind_ != kNone; }

    Values operator()(double u, double v) const { return kind_ == kPlane ? plane(u, v) : cylinder(u, v); }

private:
    // N = X × Y = sense Z, and X·N = sense (O - P0)·Z throughout.
    Values plane(double u, double v) const {
        const double d1 = u - u0_, d2 = (u * u - u0_ * u0_) / 2;
        const double flux = sense_ * offset_.Dot(z_);
        const gp_XYZ moment = (offset_ * d1 + x_ * d2 + y_ * (v * d1)) * (flux / 4);
        return Values{d1, flux * d1 / 3, moment.X(), moment.Y(), moment.Z()};
    }

    // N = sense r (cos u X + sin u Y), and with a = C - P0 + v Z,
    // X·N = sense (r² + r (a·X) cos u + r (a·Y) sin u).
    Values cylinder(double u, double v) const {
        const double d1 = u - u0_;
        const double c = std::cos(u), s = std::sin(u), c0 = std::cos(u0_), s0 = std::sin(u0_);
        const double ic = s - s0, is = c0 - c;              // ∫cos, ∫sin
        const double i2 = (s * c - s0 * c0) / 2;            // ∫(cos² - sin²) / 2
        const double icc = d1 / 2 + i2, iss = d1 / 2 - i2;  // ∫cos², ∫sin²
        const double ics = (s * s - s0 * s0) / 2;           // ∫cos sin
        const gp_XYZ a = offset_ + z_ * v;
        const double ax = a.Dot(x_), ay = a.Dot(y_), r = r_;
        const double flux = r * r * d1 + r * ax * ic + r * ay * is;  // without the sense
        const gp_XYZ moment = (a * flux + x_ * (r * (r * r * ic + r * ax * icc + r * ay * ics)) +
                               y_ * (r * (r * r * is + r * ax * ics + r * ay * iss))) *
                              (sense_ / 4);
        return Values{r * d1, sense_ * flux / 3, moment.X(), moment.Y(), moment.Z()};
    }

    enum Kind { kNone, kPlane, kCylinder } kind_ = kNone;
    double u0_;
    gp_XYZ x_, y_, z_, offset_;
    double r_ = 0, sense_ = 1;
};

// The face's five integrals in the sense of its edges as they lie in the shape, so that the
// volume and moment come out with the outward sense; false when the face cannot be integrated.
bool integrate_face(const TopoDS_Face& face, const gp_Pnt& reference, double length, Values& out) {
    const BRepAdaptor_Surface surface(face, Standard_True);
    const double u0 = surface.FirstUParameter();
    TColStd_Array1OfReal u_knots(1, surface.NbUIntervals(GeomAbs_C2) + 1);
    surface.UIntervals(u_knots, GeomAbs_C2);
    const std::vector<double> u_breaks = breaks(u_knots);
    const Integrator inner(kInnerPrecision, length), outer(kEdgePrecision, length);

    double v = 0;
    auto element = [&](double u) {
        gp_Pnt p;
        gp_Vec du, dv;
        surface.D1(u, v, p, du, dv);
        const gp_XYZ n = du.Crossed(dv).XYZ();
        const gp_XYZ x = p.XYZ() - reference.XYZ();
        const double flux = x.Dot(n);
        return Values{n.Modulus(), flux / 3, flux * x.X() / 4, flux * x.Y() / 4, flux * x.Z() / 4};
    };

    const ExactInner exact(surface, reference, u0);

    Values sum{};
    bool bounded = false;
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        // An internal or external edge lies inside or outside the face without bounding it.
        if (edge.Orientation() != TopAbs_FORWARD && edge.Orientation() != TopAbs_REVERSED) continue;
        double first, last;
        const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
        if (pcurve.IsNull() || !(last > first)) return false;
        bounded = true;
        const Geom2dAdaptor_Curve curve(pcurve, first, last);
        TColStd_Array1OfReal t_knots(1, curve.NbIntervals(GeomAbs_C2) + 1);
        curve.Intervals(t_knots, GeomAbs_C2);
        auto boundary = [&](double t) {
            gp_Pnt2d uv;
            gp_Vec2d d;
            curve.D1(t, uv, d);
            Values f{};
            if (d.Y() == 0) return f;
            v = uv.Y();
            f = exact ? exact(uv.X(), v) : inner.between(element, u0, uv.X(), u_breaks);
            for (double& c : f) c *= d.Y();
            return f;
        };
        const Values along = outer.between(boundary, first, last, breaks(t_knots));
        const double sense = edge.Orientation() == TopAbs_REVERSED ? -1 : 1;
        for (std::size_t i = 0; i < kParts; ++i) sum[i] += sense * along[i];
    }
    if (!bounded) return false;
    // The area does not depend on the sense: a face taken reversed runs its boundary backwards.
    sum[0] = std::abs(sum[0]);
    for (double s : sum)
        if (!std::isfinite(s)) return false;
    out = sum;
    return true;
}

// Whether the solid encloses a volume: it has a shell, and no edge bounds only one face of its
// shells (a seam counts twice on its own face; degenerate, internal and external edges bound
// nothing).
bool closed_solid(const TopoDS_Shape& solid) {
    TopTools_DataMapOfShapeInteger uses;
    bool bounded = false;
    for (TopExp_Explorer ex(solid, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        if (edge.Orientation() != TopAbs_FORWARD && edge.Orientation() != TopAbs_REVERSED) continue;
        if (BRep_Tool::Degenerated(edge)) continue;
        bounded = true;
        if (int* n = uses.ChangeSeek(edge)) ++*n;
        else uses.Bind(edge, 1);
    }
    for (TopTools_DataMapOfShapeInteger::Iterator it(uses); it.More(); it.Next())
        if (it.Value() == 1) return false;
    return bounded;
}

// The shape's solids (each occurrence) and whether each is closed.
std::vector<std::pair<TopoDS_Shape, bool>> solids_of(const TopoDS_Shape& shape) {
    std::vector<std::pair<TopoDS_Shape, bool>> out;
    for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next())
        out.emplace_back(ex.Current(), closed_solid(ex.Current()));
    return out;
}

bool any_closed(const std::vector<std::pair<TopoDS_Shape, bool>>& solids) {
    return std::any_of(solids.begin(), solids.end(), [](const auto& s) { return s.second; });
}

}  // namespace

TopoDS_Shape volume_part(const TopoDS_Shape& shape) {
    const auto solids = solids_of(shape);
    if (!any_closed(solids)) return shape;
    BRep_Builder builder;
    TopoDS_Compound closed;
    builder.MakeCompound(closed);
    for (const auto& [solid, is_closed] : solids)
        if (is_closed) builder.Add(closed, solid);
    return closed;
}

std::optional<MassProps> mass_props(const TopoDS_Shape& shape) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box, Standard_False);
    MassProps props;
    if (box.IsVoid()) return props;  // no geometry at all
    double xmin, ymin, zmin, xmax, ymax, zmax;
    box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    // Integrating about a point near the shape keeps the volume's terms small where the shape lies
    // far from the origin.
    const gp_Pnt reference((xmin + xmax) / 2, (ymin + ymax) / 2, (zmin + zmax) / 2);
    const double length = std::max(std::sqrt(box.SquareExtent()), 1e-9);

    Values sum{};
    // Adds the faces of `part`, all five integrals of each when they bound the volume, else its area.
    const auto add_faces = [&](const TopoDS_Shape& part, TopAbs_ShapeEnum avoid, bool bounds) {
        for (TopExp_Explorer ex(part, TopAbs_FACE, avoid); ex.More(); ex.Next()) {
            Values face{};
            if (!integrate_face(TopoDS::Face(ex.Current()), reference, length, face)) return false;
            for (std::size_t i = 0; i < (bounds ? kParts : 1); ++i) sum[i] += face[i];
        }
        return true;
    };
    const auto solids = solids_of(shape);
    if (!any_closed(solids)) {
        if (!add_faces(shape, TopAbs_SHAPE, true)) return std::nullopt;
    } else {
        for (const auto& [solid, is_closed] : solids)
            if (!add_faces(solid, TopAbs_SHAPE, is_closed)) return std::nullopt;
        if (!add_faces(shape, TopAbs_SOLID, false)) return std::nullopt;
    }
    props.area = sum[0];
    props.volume = sum[1];
    // No volume to speak of: its sum is rounding left over from faces that cancel.
    const double scale = sum[0] * length;
    if (std::abs(sum[1]) <= 1e-12 * scale) {
        props.volume = 0;
        return props;
    }
    props.centre = gp_Pnt(reference.XYZ() + gp_XYZ(sum[2], sum[3], sum[4]) / sum[1]);
    return props;
}

}  // namespace kernel
