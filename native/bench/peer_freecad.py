# The peer figure for the parts of bench_peer_parts: the same parts as parametric documents of
# FreeCAD's Part workbench, recomputed and meshed at the reply's tolerances (0.0006 x the diagonal,
# 0.35 rad), best of five (of PEER_RUNS in the environment when set). The small parts: a
# 400 x 400 x 10 plate with four bosses joined one at a time (ten features: a sketch and an
# extrusion each) and a 400 x 400 x 5 plate with a row of ten holes. Run with:
# freecadcmd native/bench/peer_freecad.py
import os
import time

import FreeCAD as App
import MeshPart
import Part  # noqa: F401  (registers the Part features)


def grid_plate(doc):
    plate = doc.addObject("Part::Box", "plate")
    plate.Length, plate.Width, plate.Height = 200, 200, 5
    holes = []
    for i in range(10):
        for j in range(10):
            c = doc.addObject("Part::Cylinder", f"h{i}_{j}")
            c.Radius, c.Height = 4, 7
            c.Placement.Base = App.Vector(10 + 20 * i, 10 + 20 * j, -1)
            holes.append(c)
    tools = doc.addObject("Part::MultiFuse", "tools")
    tools.Shapes = holes
    cut = doc.addObject("Part::Cut", "cut")
    cut.Base, cut.Tool = plate, tools
    cut.Refine = True
    return cut


def ten_features(doc):
    body = doc.addObject("Part::Box", "plate")
    body.Length, body.Width, body.Height = 400, 400, 10
    for k in range(1, 5):
        c = doc.addObject("Part::Cylinder", f"b{k}")
        c.Radius, c.Height = 5, 4
        c.Placement.Base = App.Vector(10 + 20 * (k % 19), 10 + 20 * (k // 19), 10)
        op = doc.addObject("Part::Fuse", f"f{k}")
        op.Base, op.Tool = body, c
        op.Refine = True
        body = op
    return body


def ten_holes(doc):
    plate = doc.addObject("Part::Box", "plate")
    plate.Length, plate.Width, plate.Height = 400, 400, 5
    holes = []
    for i in range(10):
        c = doc.addObject("Part::Cylinder", f"h{i}")
        c.Radius, c.Height = 2, 7
        c.Placement.Base = App.Vector(5 + 9 * i, 5, -1)
        holes.append(c)
    tools = doc.addObject("Part::MultiFuse", "tools")
    tools.Shapes = holes
    cut = doc.addObject("Part::Cut", "cut")
    cut.Base, cut.Tool = plate, tools
    cut.Refine = True
    return cut


def bosses_and_pockets(doc):
    body = doc.addObject("Part::Box", "plate")
    body.Length, body.Width, body.Height = 300, 40, 10
    for i in range(29):
        x = 10 + 10 * i
        c = doc.addObject("Part::Cylinder", f"c{i}")
        if i % 2 == 0:
            c.Radius, c.Height = 3, 5
            c.Placement.Base = App.Vector(x, 20, 10)
            op = doc.addObject("Part::Fuse", f"f{i}")
        else:
            c.Radius, c.Height = 2, 6
            c.Placement.Base = App.Vector(x, 20, 4)
            op = doc.addObject("Part::Cut", f"f{i}")
        op.Base, op.Tool = body, c
        op.Refine = True
        body = op
    return body


RUNS = int(os.environ.get("PEER_RUNS", "5"))


def run(make):
    best = float("inf")
    for _ in range(RUNS):
        doc = App.newDocument("peer")
        start = time.perf_counter()
        last = make(doc)
        doc.recompute()
        shape = last.Shape
        lin = min(max(shape.BoundBox.DiagonalLength * 0.0006, 0.002), 0.5)
        mesh = MeshPart.meshFromShape(Shape=shape, LinearDeflection=lin, AngularDeflection=0.35, Relative=False)
        best = min(best, time.perf_counter() - start)
        App.closeDocument(doc.Name)
    return best * 1000, mesh.CountFacets, shape.Volume


PARTS = (
    ("TenFeatures", ten_features),
    ("TenHoles", ten_holes),
    ("GridPlate", grid_plate),
    ("BossesPockets", bosses_and_pockets),
)
ONLY = os.environ.get("PEER_PARTS", "")
for name, make in PARTS:
    if ONLY and name not in ONLY.split(","):
        continue
    ms, facets, volume = run(make)
    print(f"freecad {name}: best of {RUNS} {ms:.1f} ms, {facets} triangles, volume {volume:.1f}")
