#!/usr/bin/env python3
"""Writes the form documents of the rebuild corpus (corpus/form_*.json) as the workbench stores
them: the default primitives' cages (box 40 mm of 2 x 2 x 2 quads, plane 60 mm of 4 x 4, torus
60 / 15 of 8 x 4), their vertices rounded to 5 decimals, creases as ordered pairs. Run it again
after changing a document here; corpus_form_test.cpp holds what each document must rebuild to."""
import json
import math
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def r5(x):
    v = math.floor(x * 100000 + 0.5) / 100000
    return 0 if v == 0 else (int(v) if v == int(v) else v)


def box(n, size, at=(0, 0, 0)):
    verts, faces, index = [], [], {}

    def vertex(q):
        if q not in index:
            index[q] = len(verts)
            verts.append([r5((q[k] / n[k] - 0.5) * size[k] + at[k]) for k in range(3)])
        return index[q]

    for a in range(3):
        u, v = (a + 1) % 3, (a + 2) % 3
        for high in (False, True):
            for i in range(n[u]):
                for j in range(n[v]):
                    def q(di, dj):
                        c = [0, 0, 0]
                        c[a] = n[a] if high else 0
                        c[u] = i + di
                        c[v] = j + dj
                        return vertex(tuple(c))
                    quad = [q(0, 0), q(1, 0), q(1, 1), q(0, 1)]
                    faces.append(quad if high else quad[::-1])
    return {"verts": verts, "faces": faces}


def plane(nx, ny, length, width, at=(0, 0, 0)):
    verts = [[r5((i / nx - 0.5) * length + at[0]), r5((j / ny - 0.5) * width + at[1]), r5(at[2])]
             for j in range(ny + 1) for i in range(nx + 1)]
    faces = []
    for j in range(ny):
        for i in range(nx):
            v = j * (nx + 1) + i
            faces.append([v, v + 1, v + nx + 2, v + nx + 1])
    return {"verts": verts, "faces": faces}


def torus(a, b, ring, tube, at=(0, 0, 0)):
    R, rho = ring / 2, tube / 2
    verts = []
    for i in range(a):
        for j in range(b):
            s, t = 2 * math.pi * i / a, 2 * math.pi * j / b
            verts.append([r5((R + rho * math.cos(t)) * math.cos(s) + at[0]),
                          r5((R + rho * math.cos(t)) * math.sin(s) + at[1]), r5(rho * math.sin(t) + at[2])])
    faces = [[(i % a) * b + j % b, ((i + 1) % a) * b + j % b, ((i + 1) % a) * b + (j + 1) % b, (i % a) * b + (j + 1) % b]
             for i in range(a) for j in range(b)]
    return {"verts": verts, "faces": faces}


def crease_all(cage):
    seen = []
    for f in cage["faces"]:
        for i in range(len(f)):
            a, b = f[i], f[(i + 1) % len(f)]
            key = [min(a, b), max(a, b)]
            if key not in seen:
                seen.append(key)
    cage["creases"] = seen
    return cage


def form(fid, name, cage):
    return {"id": fid, "name": name, "type": "form", "suppressed": False, **cage}


def shell(fid, body, points, thickness=1):
    return {"id": fid, "name": "Shell " + fid, "type": "shell", "suppressed": False,
            "faces": [{"body": body, "p": p} for p in points], "thickness": thickness}


def mirror(fid, body, origin, normal):
    return {"id": fid, "name": "Mirror " + fid, "type": "mirror", "suppressed": False, "body": body,
            "origin": origin, "normal": normal, "merge": False, "features": []}


# The top of the smooth default box: the middle of its top stays in the plane of the cage's top.
SMOOTH_BOX_TOP = 20


DOCS = {
    "form_quad_and_plane.json": [
        form("quad", "Form1", plane(1, 1, 10, 10)),
        form("plane", "Form2", plane(4, 4, 60, 60, at=(100, 0, 0))),
    ],
    "form_default_box.json": [form("box", "Form1", box((2, 2, 2), (40, 40, 40)))],
    "form_torus_and_mirror.json": [
        form("torus", "Form1", torus(8, 4, 60, 15, at=(50, 0, 0))),
        mirror("m", 0, [0, 0, 0], [1, 0, 0]),
    ],
    "form_creased_cube_and_failures.json": [
        form("cube", "Form1", crease_all(box((1, 1, 1), (10, 10, 10)))),
        form("missing", "Form2", {"verts": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "faces": [[0, 1, 5]]}),
        form("empty", "Form3", {"verts": [[0, 0, 0]], "faces": [[0, 0, 0]]}),
        form("fan", "Form4", {"verts": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, -1, 0], [0, 0, 1]],
                              "faces": [[0, 1, 2], [1, 0, 3], [0, 1, 4]]}),
        form("cube2", "Form5", crease_all(box((1, 1, 1), (10, 10, 10), at=(30, 0, 0)))),
    ],
    "form_shells.json": [
        form("c10", "Form1", crease_all(box((1, 1, 1), (10, 10, 10)))),
        shell("s10", 0, [[0, 0, 5]]),
        form("c20", "Form2", crease_all(box((1, 1, 1), (20, 20, 10), at=(50, 0, 0)))),
        shell("s20", 1, [[50, 0, 5]]),
        form("c2", "Form3", crease_all(box((1, 1, 1), (10, 10, 10), at=(100, 0, 0)))),
        shell("s2", 2, [[100, 0, 5], [105, 0, 0]]),
        form("smooth", "Form4", box((2, 2, 2), (40, 40, 40), at=(200, 0, 0))),
        shell("ss", 3, [[200, 0, SMOOTH_BOX_TOP]]),
    ],
}

for name, features in DOCS.items():
    with open(os.path.join(HERE, name), "w") as out:
        json.dump({"features": features, "meshes": []}, out, separators=(",", ":"))
        out.write("\n")
