// Hidden-line removal shared out over threads. The exact algorithm's time on a part of many bodies
// goes mostly to its free-form faces (a thread's flanks, a coil's tube): such a face first hides its
// own boundary every time it hides anything, and that repeats for every run that holds it. Only a
// body that lies, seen from the viewer, over another one and partly in front of it can hide any of
// its edges, so each costly body gets a run of its own with just those of the others (cheap bodies
// join a run that already holds all that may hide them): every body's edges come out as the whole
// part would give them, and the runs go to threads side by side. The runs together do more work
// than one pass: the gain needs idle cores.
//
// A cheap body behind several costly ones would need a run holding all of them, as costly as they
// are together; instead it is hidden in each of their runs (with all the cheap bodies that may hide
// it) and its edges keep only what every one of those runs left visible. One body may also cost
// more than all the others (a modelled thread), so the edges of a run well above the rest are cut
// into groups: each group is hidden in an algorithm of its own by every face of the run, which
// works out the same visibility for those edges, since an edge's visibility depends only on the
// faces in front of it. Every piece builds its run's data (one build at a time), a small cost beside
// the hiding.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <HLRAlgo_EdgeIterator.hxx>
#include <HLRAlgo_EdgeStatus.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_Data.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <HLRBRep_ShapeBounds.hxx>
#include <HLRTopoBRep_OutLiner.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

#include "hlr.h"
#include "kernel.h"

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

// Thrown when the bodies of a run cannot be told apart in its algorithm (a body given twice, say):
// the view is then drawn again without shared bodies.
struct UnsharedBodies {};

// Where one body's edges and faces lie among the numbers the algorithm gave them.
struct Span {
    Standard_Integer e1 = 1, e2 = 0, f1 = 1, f2 = 0;
};

// Narrows the targets (the algorithm's first shape) to the given edges and faces. The box of the
// whole targets, which decides what the others may hide, stays as it was.
void narrow(HLRBRep_Algo& algo, const Span& span) {
    HLRBRep_ShapeBounds& bounds = algo.ShapeBounds(1);
    Standard_Integer v1, v2, e1, e2, f1, f2;
    bounds.Bounds(v1, v2, e1, e2, f1, f2);
    HLRBRep_ShapeBounds narrowed(bounds.Shape(), bounds.ShapeData(), bounds.NbOfIso(), v1, v2, span.e1, span.e2,
                                 span.f1, span.f2);
    narrowed.UpdateMinMax(bounds.MinMax());
    bounds = narrowed;
}

Span targets_span(HLRBRep_Algo& algo) {
    Span span;
    Standard_Integer v1, v2;
    algo.ShapeBounds(1).Bounds(v1, v2, span.e1, span.e2, span.f1, span.f2);
    return span;
}

// The spans of the target bodies, in order. The algorithm numbers the faces of its outlined copy of
// the targets body after body and the edges face after face, so each body's edges (outlines
// included) and faces follow on from the previous body's. Empty when the counts do not add up.
std::vector<Span> body_spans(HLRBRep_Algo& algo) {
    const Span all = targets_span(algo);
    std::vector<Span> spans;
    Standard_Integer e = all.e1, f = all.f1;
    for (TopoDS_Iterator body(algo.ShapeBounds(1).Shape()->OutLinedShape()); body.More(); body.Next()) {
        TopTools_IndexedMapOfShape edges, faces;
        TopExp::MapShapes(body.Value(), TopAbs_EDGE, edges);
        TopExp::MapShapes(body.Value(), TopAbs_FACE, faces);
        spans.push_back({e, e + edges.Extent() - 1, f, f + faces.Extent() - 1});
        e += edges.Extent();
        f += faces.Extent();
    }
    if (e != all.e2 + 1 || f != all.f2 + 1) spans.clear();
    return spans;
}

// The edges of the targets outside `kept` are marked as drawn already: the lines come out face by
// face, and a face of the targets would otherwise draw every edge of its boundary (needed when the
// edges are narrowed but not the faces).
void skip_other_edges(HLRBRep_Algo& algo, const Span& all, const Span& kept) {
    HLRBRep_Array1OfEData& edges = algo.DataStructure()->EDataArray();
    for (Standard_Integer e = all.e1; e <= all.e2; ++e)
        if (e < kept.e1 || e > kept.e2) edges.ChangeValue(e).Used(Standard_True);
}

// What one run leaves: the lines of its own targets (or of its group of their edges) and, when it
// hid bodies shared with other runs, its algorithm and where those bodies lie in it.
struct Outcome {
    KindCompounds lines;
    Handle(HLRBRep_Algo) algo;
    std::vector<Span> shared;
};

// The targets hidden by themselves and by the others, in one algorithm. The last `shared` targets
// are hidden here only by some of what hides them and come out later (see merge_shared); with
// `groups` > 1 only group `group` of the targets' edges is worked out, each group a stretch of
// their edges in the algorithm's order, still hidden by every face of the run.
Outcome run_hiding(const TopoDS_Shape& targets, std::size_t shared, const TopoDS_Shape& others,
                   const HLRAlgo_Projector& projector, unsigned group, unsigned groups) {
    Outcome out;
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    build(*algo, targets, others, projector);
    const Span all = targets_span(*algo);
    Span kept = all;
    if (shared > 0) {
        const std::vector<Span> spans = body_spans(*algo);
        if (spans.size() <= shared) throw UnsharedBodies();
        out.shared.assign(spans.end() - static_cast<std::ptrdiff_t>(shared), spans.end());
        kept.e2 = out.shared.front().e1 - 1;
        kept.f2 = out.shared.front().f1 - 1;
    } else if (groups > 1) {
        const long count = all.e2 - all.e1 + 1;
        kept.e1 = static_cast<Standard_Integer>(all.e1 + count * group / groups);
        kept.e2 = static_cast<Standard_Integer>(all.e1 + count * (group + 1) / groups - 1);
        narrow(*algo, kept);
    }
    algo->Hide(1);
    if (!others.IsNull()) algo->Hide(1, 2);
    algo->Select();
    if (shared > 0) {
        narrow(*algo, kept);
        out.algo = algo;
    }
    if (groups > 1 && shared == 0) skip_other_edges(*algo, all, kept);
    out.lines = extract(algo, targets);
    return out;
}

// Hides on `into` whatever `from` hides: an edge's visible part is what every run that hid it
// left visible.
void hide_also(HLRAlgo_EdgeStatus& into, HLRAlgo_EdgeStatus& from) {
    if (from.AllHidden()) {
        into.HideAll();
        return;
    }
    HLRAlgo_EdgeIterator hidden;
    for (hidden.InitHidden(from); hidden.MoreHidden(); hidden.NextHidden()) {
        Standard_Real start, end;
        Standard_ShortReal tol_start, tol_end;
        hidden.Hidden(start, tol_start, end, tol_end);
        into.Hide(start, tol_start, end, tol_end, Standard_False, Standard_False);
    }
}

// The lines of a body shared by several runs: its edges as the first run left them, hidden further
// by what each other run hid (the runs number the body's edges alike, being the same body seen the
// same way), drawn from the first run's algorithm.
KindCompounds merge_shared(const std::vector<std::pair<Outcome*, std::size_t>>& at, const TopoDS_Shape& targets) {
    Outcome& first = *at.front().first;
    const Span span = first.shared[at.front().second];
    HLRBRep_Array1OfEData& edges = first.algo->DataStructure()->EDataArray();
    for (std::size_t k = 1; k < at.size(); ++k) {
        const Span other = at[k].first->shared[at[k].second];
        if (other.e2 - other.e1 != span.e2 - span.e1) throw UnsharedBodies();
        HLRBRep_Array1OfEData& from = at[k].first->algo->DataStructure()->EDataArray();
        for (Standard_Integer e = 0; e <= span.e2 - span.e1; ++e)
            hide_also(edges.ChangeValue(span.e1 + e).Status(), from.ChangeValue(other.e1 + e).Status());
    }
    // Narrowed to the body, the lines come out of its own faces and so of its own edges alone.
    narrow(*first.algo, span);
    return extract(first.algo, targets);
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

// One run: the bodies whose lines it gives (targets), the bodies it hides for other runs too
// (shared) and all its bodies (these and the others that may hide them), as indices into the list
// of bodies.
struct Run {
    std::vector<std::size_t> targets, shared;
    std::vector<bool> in;
};

// Whether a body counts as costly to hide with (see hiding_cost).
constexpr unsigned kCostly = 100;

// The most cheap bodies one run gives the lines of: the algorithm's work grows faster than its
// faces, so a crowd of small bodies (an assembly's thousands of placed screws) is dealt out in
// runs of at most this many, each with those that may hide its own.
constexpr std::size_t kMostCheapTargets = 256;

// The runs for the bodies: costly bodies first, each in a run of its own with those that may hide
// it; a cheap body joins a run that already holds all that may hide it (and has room), and adds
// little to it. A costly body's faces cost about as much in every run that holds them, so a cheap
// body behind several costly ones (with `share` set) is hidden in each of their runs, with all the
// cheap bodies that may hide it, rather than in a run of its own that holds them all.
std::vector<Run> plan_runs(const std::vector<unsigned>& cost, const std::vector<std::vector<bool>>& hides, bool share) {
    const std::size_t n = cost.size();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cost[a] > cost[b]; });
    std::vector<Run> runs;
    std::vector<std::size_t> run_of(n, n);  // the run of each costly body
    std::vector<std::size_t> hiders;
    for (std::size_t t : order) {
        hiders.clear();
        for (std::size_t j = 0; j < n; ++j)
            if (hides[j][t]) hiders.push_back(j);
        Run* home = nullptr;
        if (cost[t] < kCostly) {
            for (Run& run : runs) {
                if (run.targets.size() >= kMostCheapTargets) continue;
                bool holds = true;
                for (std::size_t k = 0; k < hiders.size() && holds; ++k) holds = run.in[hiders[k]];
                if (holds) {
                    home = &run;
                    break;
                }
            }
            std::vector<std::size_t> costly;
            for (std::size_t j : hiders)
                if (cost[j] >= kCostly) costly.push_back(j);
            if (!home && share && costly.size() >= 2) {
                for (std::size_t c : costly) {
                    Run& run = runs[run_of[c]];
                    run.shared.push_back(t);
                    run.in[t] = true;
                    for (std::size_t j : hiders) run.in[j] = run.in[j] || cost[j] < kCostly;
                }
                continue;
            }
        }
        if (!home) {
            if (cost[t] >= kCostly) run_of[t] = runs.size();
            home = &runs.emplace_back();
            home->in.assign(n, false);
            for (std::size_t j : hiders) home->in[j] = true;
        }
        home->targets.push_back(t);
        home->in[t] = true;
    }
    // Each run's lines in body order, so that the drawing does not depend on the dealing.
    for (Run& run : runs) {
        std::sort(run.targets.begin(), run.targets.end());
        std::sort(run.shared.begin(), run.shared.end());
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.targets[0] < b.targets[0]; });
    return runs;
}

// A share of one run's work: all its targets' edges, or group `group` of `groups` stretches of them.
struct Piece {
    std::size_t run = 0;
    unsigned group = 0, groups = 1;
    double cost = 0;
};

// The number of edges of the body.
std::size_t edge_count(const TopoDS_Shape& body) {
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(body, TopAbs_EDGE, edges);
    return static_cast<std::size_t>(edges.Extent());
}

// The pieces of the runs, in run order. A run's time goes mostly to its free-form faces, each of
// which first hides its own boundary whenever it hides anything, so a run costs about the cost of
// all its faces, and a group of its edges about two fifths of that plus its share of the rest.
// With `edge_groups` set, every run without shared bodies is cut into that many groups (at most one
// per edge); otherwise only a run well above the next costliest is cut, into as many groups as it
// costs times the next (into four when it is alone), at most one per thread: each group repeats the
// faces' own hiding, so more groups would mostly add work.
std::vector<Piece> plan_pieces(const std::vector<Run>& runs, const std::vector<unsigned>& cost,
                               const std::vector<TopoDS_Shape>& bodies, unsigned threads, unsigned edge_groups) {
    std::vector<double> run_cost(runs.size()), run_edges(runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r) {
        for (std::size_t j = 0; j < cost.size(); ++j) run_cost[r] += runs[r].in[j] ? cost[j] : 0;
        for (std::size_t t : runs[r].targets) run_edges[r] += double(edge_count(bodies[t]));
    }
    std::vector<Piece> pieces;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        double groups = 1;
        if (!runs[r].shared.empty()) {
            groups = 1;
        } else if (edge_groups > 0) {
            groups = edge_groups;
        } else {
            double next = 0;
            for (std::size_t o = 0; o < runs.size(); ++o)
                if (o != r) next = std::max(next, run_cost[o]);
            if (next == 0 && run_cost[r] >= kCostly) groups = 4;
            else if (next > 0 && run_cost[r] > 1.25 * next) groups = std::ceil(run_cost[r] / next);
            groups = std::min<double>(groups, threads);
        }
        const auto count = static_cast<unsigned>(std::max(1.0, std::min(groups, run_edges[r])));
        for (unsigned g = 0; g < count; ++g) pieces.push_back({r, g, count, run_cost[r] * (0.4 + 0.6 / count)});
    }
    return pieces;
}

void bodies_of(const TopoDS_Shape& shape, std::vector<TopoDS_Shape>& out) {
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) out.push_back(it.Value());
}

}  // namespace

const std::array<std::uint32_t, 5> kLineKinds = {0, 1, 2, 3, 3};

namespace {

std::vector<KindEdges> project(const TopoDS_Shape& shape, const HLRAlgo_Projector& projector, const HlrPlan& how) {
    std::vector<KindCompounds> results;
    if (how.single_pass) {
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        build(*algo, shape, TopoDS_Shape(), projector);
        algo->Hide();
        results.push_back(extract(algo, TopoDS_Shape()));
    } else {
        std::vector<TopoDS_Shape> bodies;
        if (shape.ShapeType() == TopAbs_COMPOUND) bodies_of(shape, bodies);
        if (bodies.empty()) bodies.push_back(shape);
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
        const unsigned threads = std::max(1u, how.threads ? how.threads : std::thread::hardware_concurrency());
        std::vector<unsigned> cost(bodies.size());
        for (std::size_t i = 0; i < bodies.size(); ++i) cost[i] = hiding_cost(bodies[i]);
        const std::vector<Run> plan = plan_runs(cost, hides, how.shared_bodies);
        const std::vector<Piece> pieces = plan_pieces(plan, cost, bodies, threads, how.edge_groups);
        // Each run's targets (its own, then the shared ones) and others as compounds.
        std::vector<TopoDS_Shape> targets(plan.size()), others(plan.size());
        for (std::size_t r = 0; r < plan.size(); ++r) {
            BRep_Builder builder;
            TopoDS_Compound compound;
            builder.MakeCompound(compound);
            std::vector<bool> target(bodies.size(), false);
            for (const auto* list : {&plan[r].targets, &plan[r].shared}) {
                for (std::size_t i : *list) {
                    builder.Add(compound, bodies[i]);
                    target[i] = true;
                }
            }
            targets[r] = compound;
            bool any = false;
            for (std::size_t j = 0; j < bodies.size(); ++j) {
                if (!plan[r].in[j] || target[j]) continue;
                if (!any) builder.MakeCompound(compound);
                builder.Add(compound, bodies[j]);
                any = true;
            }
            if (any) others[r] = compound;
        }
        // The costliest pieces go first, so that the last to finish is a short one; the lines keep
        // the order of the pieces (runs in body order, groups in edge order) whatever the dealing.
        std::vector<std::size_t> dealing(pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) dealing[i] = i;
        std::stable_sort(dealing.begin(), dealing.end(),
                         [&](std::size_t a, std::size_t b) { return pieces[a].cost > pieces[b].cost; });
        std::vector<Outcome> outcomes(pieces.size());
        // A stopped job hides no further piece: the projection fails as stopped.
        const std::function<bool()> stopped = job_stop_for_threads();
        auto run = [&](std::size_t i) {
            if (stopped()) throw std::runtime_error(std::string(kStopped));
            const Piece& piece = pieces[i];
            outcomes[i] = run_hiding(targets[piece.run], plan[piece.run].shared.size(), others[piece.run], projector,
                                     piece.group, piece.groups);
        };
        const auto workers = static_cast<unsigned>(std::min<std::size_t>(pieces.size(), threads));
        // An exception in one piece reaches the caller from get().
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t i; (i = next.fetch_add(1)) < dealing.size();) run(dealing[i]);
        };
        std::vector<std::future<void>> running;
        try {
            for (unsigned t = 1; t < workers; ++t) running.push_back(std::async(std::launch::async, work));
        } catch (const std::system_error&) {
            // at the thread limit: the workers started and this thread hide every piece between them
        }
        std::exception_ptr broke;
        try {
            work();
        } catch (...) {
            broke = std::current_exception();
            next = dealing.size();
        }
        for (auto& r : running) {
            try {
                r.get();
            } catch (...) {
                if (!broke) broke = std::current_exception();
                next = dealing.size();
            }
        }
        if (broke) std::rethrow_exception(broke);
        for (const Outcome& outcome : outcomes) results.push_back(outcome.lines);
        // The shared bodies last, in body order, each from all the runs that hid it.
        std::vector<std::vector<std::pair<Outcome*, std::size_t>>> shared_at(bodies.size());
        std::vector<std::size_t> first_run(bodies.size(), plan.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Run& owner = plan[pieces[i].run];
            for (std::size_t k = 0; k < owner.shared.size(); ++k) {
                shared_at[owner.shared[k]].emplace_back(&outcomes[i], k);
                if (first_run[owner.shared[k]] == plan.size()) first_run[owner.shared[k]] = pieces[i].run;
            }
        }
        for (std::size_t t = 0; t < bodies.size(); ++t)
            if (!shared_at[t].empty()) results.push_back(merge_shared(shared_at[t], targets[first_run[t]]));
    }
    std::vector<KindEdges> out;
    for (std::size_t k = 0; k < kLineKinds.size(); ++k) {
        for (const KindCompounds& result : results) {
            if (!result[k].IsNull()) out.push_back({result[k], kLineKinds[k]});
        }
    }
    return out;
}

}  // namespace

std::vector<KindEdges> projectedEdges(const TopoDS_Shape& shape, const HLRAlgo_Projector& projector,
                                      const HlrPlan& how) {
    try {
        return project(shape, projector, how);
    } catch (const UnsharedBodies&) {
        HlrPlan apart = how;
        apart.shared_bodies = false;
        return project(shape, projector, apart);
    }
}

}  // namespace kernel
