// Hidden-line removal shared out over threads. The exact algorithm's time on a part of many bodies
// goes mostly to each curved body hiding its own edges (a thread's flanks, a coil's tube), work that
// grows with the body's edges times its faces and that repeats for every face that hides. Only a
// body that lies, seen from the viewer, over another one and partly in front of it can hide any of
// its edges, so each costly body gets a run of its own with just those of the others (cheap bodies
// join a run that already holds all that may hide them): every body's edges come out as the whole
// part would give them, and the runs go to threads side by side. A costly body that hides bodies
// of several runs is hidden again in each of them, so the runs together do more work than one pass:
// the gain needs idle cores.
#include <algorithm>
#include <array>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

#include "hlr.h"

namespace kernel {

namespace {

// A body's extent in the view: x and y in the view plane, z towards the viewer.
struct ViewBox {
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool empty = true;
};

ViewBox view_box(const TopoDS_Shape& body, const HLRAlgo_Projector& projector) {
    Bnd_Box box;
    BRepBndLib::Add(body, box, Standard_False);
    ViewBox out;
    if (box.IsVoid()) return out;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    for (int corner = 0; corner < 8; ++corner) {
        gp_Pnt p(corner & 1 ? x1 : x0, corner & 2 ? y1 : y0, corner & 4 ? z1 : z0);
        projector.Transform(p);
        const double at[3] = {p.X(), p.Y(), p.Z()};
        for (int k = 0; k < 3; ++k) {
            out.lo[k] = out.empty ? at[k] : std::min(out.lo[k], at[k]);
            out.hi[k] = out.empty ? at[k] : std::max(out.hi[k], at[k]);
        }
        out.empty = false;
    }
    return out;
}

// Whether `front` may hide some of `back`: their boxes overlap in the view plane and part of
// `front` is nearer the viewer than the farthest of `back`. The boxes are widened by `slack`.
bool may_hide(const ViewBox& front, const ViewBox& back, double slack) {
    if (front.empty || back.empty) return false;
    for (int k = 0; k < 2; ++k) {
        if (front.lo[k] > back.hi[k] + slack || back.lo[k] > front.hi[k] + slack) return false;
    }
    return front.hi[2] + slack > back.lo[2];
}

// Builds the algorithm's data. Two builds at once on different threads were seen to give data that
// differ from a build alone (edges missing), so builds take turns; they are a small part of the time.
void build(HLRBRep_Algo& algo, const TopoDS_Shape& shape, const TopoDS_Shape& others,
           const HLRAlgo_Projector& projector) {
    static std::mutex one_at_a_time;
    const std::lock_guard lock(one_at_a_time);
    algo.Add(shape, 0);
    if (!others.IsNull()) algo.Add(others, 0);
    algo.Projector(projector);
    algo.Update();
}

// The lines of `shape` by kind, in the order of kLineKinds; with `of` set only its lines.
using KindCompounds = std::array<TopoDS_Shape, 5>;

KindCompounds extract(const Handle(HLRBRep_Algo) & algo, const TopoDS_Shape& of) {
    HLRBRep_HLRToShape results(algo);
    if (of.IsNull()) {
        return {results.VCompound(), results.Rg1LineVCompound(), results.OutLineVCompound(), results.HCompound(),
                results.OutLineHCompound()};
    }
    return {results.VCompound(of), results.Rg1LineVCompound(of), results.OutLineVCompound(of), results.HCompound(of),
            results.OutLineHCompound(of)};
}

// The targets hidden by themselves and by the others, in one algorithm; the lines of the targets.
KindCompounds run_hiding(const TopoDS_Shape& targets, const TopoDS_Shape& others, const HLRAlgo_Projector& projector) {
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    build(*algo, targets, others, projector);
    algo->Hide(1);
    if (!others.IsNull()) algo->Hide(1, 2);
    algo->Select();
    return extract(algo, targets);
}

// How much hiding a body's faces cost, roughly: a free-form face (not a plane, cylinder, cone,
// sphere or torus) as much as a hundred others.
unsigned hiding_cost(const TopoDS_Shape& body) {
    unsigned cost = 0;
    for (TopExp_Explorer faces(body, TopAbs_FACE); faces.More(); faces.Next()) {
        const GeomAbs_SurfaceType type = BRepAdaptor_Surface(TopoDS::Face(faces.Current()), Standard_False).GetType();
        const bool analytic = type == GeomAbs_Plane || type == GeomAbs_Cylinder || type == GeomAbs_Cone ||
                              type == GeomAbs_Sphere || type == GeomAbs_Torus;
        cost += analytic ? 1 : 100;
    }
    return cost;
}

// One run: the bodies whose lines it gives (targets) and all its bodies (the targets and the others
// that may hide them), as indices into the list of bodies.
struct Run {
    std::vector<std::size_t> targets;
    std::vector<bool> in;
};

// The runs for the bodies: costly bodies first, each in a run of its own with those that may hide
// it; a cheap body joins a run that already holds all that may hide it, and adds little to it.
std::vector<Run> plan_runs(const std::vector<TopoDS_Shape>& bodies, const std::vector<std::vector<bool>>& hides) {
    const std::size_t n = bodies.size();
    std::vector<unsigned> cost(n);
    for (std::size_t i = 0; i < n; ++i) cost[i] = hiding_cost(bodies[i]);
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cost[a] > cost[b]; });
    std::vector<Run> runs;
    for (std::size_t t : order) {
        Run* home = nullptr;
        if (cost[t] < 100) {
            for (Run& run : runs) {
                bool holds = true;
                for (std::size_t j = 0; j < n && holds; ++j) holds = !hides[j][t] || run.in[j];
                if (holds) {
                    home = &run;
                    break;
                }
            }
        }
        if (!home) {
            home = &runs.emplace_back();
            home->in.assign(n, false);
            for (std::size_t j = 0; j < n; ++j) home->in[j] = hides[j][t];
        }
        home->targets.push_back(t);
        home->in[t] = true;
    }
    // Each run's lines in body order, so that the drawing does not depend on the dealing.
    for (Run& run : runs) std::sort(run.targets.begin(), run.targets.end());
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.targets[0] < b.targets[0]; });
    return runs;
}

void bodies_of(const TopoDS_Shape& shape, std::vector<TopoDS_Shape>& out) {
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) out.push_back(it.Value());
}

}  // namespace

const std::array<std::uint32_t, 5> kLineKinds = {0, 1, 2, 3, 3};

std::vector<KindEdges> projectedEdges(const TopoDS_Shape& shape, const HLRAlgo_Projector& projector,
                                      const HlrPlan& how) {
    std::vector<TopoDS_Shape> bodies;
    if (!how.single_pass && shape.ShapeType() == TopAbs_COMPOUND) bodies_of(shape, bodies);
    std::vector<KindCompounds> runs;
    if (bodies.size() < 2) {
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        build(*algo, shape, TopoDS_Shape(), projector);
        algo->Hide();
        runs.push_back(extract(algo, TopoDS_Shape()));
    } else {
        std::vector<ViewBox> boxes;
        double size = 0;
        for (const TopoDS_Shape& body : bodies) {
            boxes.push_back(view_box(body, projector));
            if (!boxes.back().empty)
                for (int k = 0; k < 3; ++k) size = std::max(size, boxes.back().hi[k] - boxes.back().lo[k]);
        }
        const double slack = 1e-3 * size + 1e-6;
        std::vector<std::vector<bool>> hides(bodies.size(), std::vector<bool>(bodies.size(), false));
        for (std::size_t j = 0; j < bodies.size(); ++j)
            for (std::size_t i = 0; i < bodies.size(); ++i) hides[j][i] = i != j && may_hide(boxes[j], boxes[i], slack);
        const std::vector<Run> plan = plan_runs(bodies, hides);
        runs.resize(plan.size());
        auto run = [&](std::size_t r) {
            BRep_Builder builder;
            TopoDS_Compound targets, others;
            builder.MakeCompound(targets);
            bool any = false;
            for (std::size_t i : plan[r].targets) builder.Add(targets, bodies[i]);
            for (std::size_t j = 0; j < bodies.size(); ++j) {
                if (!plan[r].in[j] ||
                    std::find(plan[r].targets.begin(), plan[r].targets.end(), j) != plan[r].targets.end())
                    continue;
                if (!any) builder.MakeCompound(others);
                builder.Add(others, bodies[j]);
                any = true;
            }
            runs[r] = run_hiding(targets, any ? TopoDS_Shape(others) : TopoDS_Shape(), projector);
        };
        const unsigned threads = static_cast<unsigned>(std::min<std::size_t>(
            plan.size(), std::max(1u, how.threads ? how.threads : std::thread::hardware_concurrency())));
        // The bodies go to the threads in turn; an exception in one reaches the caller from get().
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t i; (i = next.fetch_add(1)) < plan.size();) run(i);
        };
        std::vector<std::future<void>> running;
        for (unsigned t = 1; t < threads; ++t) running.push_back(std::async(std::launch::async, work));
        std::exception_ptr broke;
        try {
            work();
        } catch (...) {
            broke = std::current_exception();
            next = plan.size();
        }
        for (auto& r : running) {
            try {
                r.get();
            } catch (...) {
                if (!broke) broke = std::current_exception();
                next = plan.size();
            }
        }
        if (broke) std::rethrow_exception(broke);
    }
    std::vector<KindEdges> out;
    for (std::size_t k = 0; k < kLineKinds.size(); ++k) {
        for (const KindCompounds& run : runs) {
            if (!run[k].IsNull()) out.push_back({run[k], kLineKinds[k]});
        }
    }
    return out;
}

}  // namespace kernel
