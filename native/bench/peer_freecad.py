# The peer figure for the plates of bench_peer_parts: the same two plates as parametric documents
# of FreeCAD's Part workbench, recomputed and meshed at the reply's tolerances (0.0006 x the
# diagonal, 0.35 rad), best of five. Run with: freecadcmd native/bench/peer_freecad.py
import math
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


def run(make):
    best = float("inf")
    for _ in range(5):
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


for name, make in (("GridPlate", grid_plate), ("BossesPockets", bosses_and_pockets)):
    ms, facets, volume = run(make)
    print(f"freecad {name}: best of 5 {ms:.1f} ms, {facets} triangles, volume {volume:.1f}")
