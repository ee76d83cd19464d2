# Run by freecadcmd (freecad_readback.sh): reads the program's STEP, IGES and STL files with FreeCAD
# and checks their volume within 0.5 % of PLOVEX_VOLUME (the STL also closed), then writes a STEP
# file of a FreeCAD solid for the program to import. Ends with exit status 1 on any mismatch.
import os
import sys

import FreeCAD
import Mesh
import Part

folder = os.environ["PLOVEX_FC_DIR"]
expected = float(os.environ["PLOVEX_VOLUME"])
failures = []


def check(what, volume):
    ok = abs(volume - expected) <= 0.005 * expected
    print("%s: volume %.4f (expected %.4f)%s" % (what, volume, expected, "" if ok else "  MISMATCH"))
    if not ok:
        failures.append(what)


for name in ("part.step", "part.igs"):
    shape = Part.read(os.path.join(folder, name))
    check(name, shape.Volume)

mesh = Mesh.Mesh(os.path.join(folder, "part.stl"))
check("part.stl", mesh.Volume)
if not mesh.isSolid() or mesh.hasNonManifolds():
    print("part.stl: not a closed mesh")
    failures.append("part.stl closed")

solid = Part.makeBox(30, 20, 10).cut(Part.makeCylinder(4, 10, FreeCAD.Vector(15, 10, 0)))
solid.exportStep(os.path.join(folder, "freecad.step"))
with open(os.path.join(folder, "freecad.volume"), "w") as out:
    out.write("%.6f\n" % solid.Volume)

if failures:
    print("FreeCAD read-back failed: " + ", ".join(failures))
    sys.exit(1)
print("FreeCAD read-back ok")
