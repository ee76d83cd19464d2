// What the mesh environment does: the operations on the selected mesh under their busy labels,
// import and export, meshes made from scratch, sections to sketches, fits to work features and
// the conversion to a solid feature. Each tells the user what it did in the status bar.
import { hasKernel, loadBytes, saveBase64 } from '../kernel/api';
import { open as openDialog, save as saveDialog } from '../kernel/dialogs';
import { newId } from '../model/ids';
import { insertAt, useStore } from '../model/store';
import type { Feature, SketchFeature, V3 } from '../model/types';
import { computeRegions, sketchGeom } from '../sketch/profiles';
import { loftSections, mirrored, primitive, type PrimParams } from './create';
import { MESH_EXTENSIONS, readMeshFile } from './importers';
import {
  center,
  decimate as reduce,
  fillHoles as fill,
  fitCylinder as cylinderFit,
  fitPlane as planeFit,
  flip,
  growRegion,
  holeCount,
  meshStats,
  planeCut as cut,
  repair as repairMesh,
  section,
  simplify2,
  smooth as smoothMesh,
  toStl,
  transform,
  type P2,
} from './ops';
import { toBase64 } from './serialize';
import { selectedEntry, useMesh, type MeshEntry, type PlaneAxis } from './store';
import type { Mesh } from './types';

export const MAX_SOLID_TRIANGLES = 80_000;

const count = (n: number): string => n.toLocaleString();
const toast = (text: string, level: 'info' | 'error' = 'info') => useStore.getState().toast(text, level);
const markChanged = () => useStore.getState().markUnsaved();
const fitView = () => useStore.getState().requestView('fit');

/** Runs `work` under a busy label: painted first, a failure reported, the label cleared at the end. */
export async function runBusy(label: string, work: () => Promise<void> | void): Promise<void> {
  useMesh.getState().setBusy(label);
  await new Promise((r) => setTimeout(r, 20));
  try {
    await work();
  } catch (e) {
    toast(`${label} failed: ${e instanceof Error ? e.message : String(e)}`, 'error');
  } finally {
    useMesh.getState().setBusy(null);
  }
}

/** Adds a mesh as a new entry, selected, and marks the document changed. */
export function addMesh(name: string, mesh: Mesh): MeshEntry {
  const entry: MeshEntry = { id: newId('m'), name, mesh, visible: true };
  useMesh.getState().change([...useMesh.getState().meshes, entry], entry.id);
  markChanged();
  return entry;
}

/** Stores `mesh` in place of the selected entry's, as one undo step. */
function replace(id: string, mesh: Mesh): void {
  const s = useMesh.getState();
  s.change(s.meshes.map((m) => (m.id === id ? { ...m, mesh } : m)));
  markChanged();
}

const AXIS_INDEX: Record<PlaneAxis, 0 | 1 | 2> = { X: 0, Y: 1, Z: 2 };

/** The cut plane of the parameters: across the axis at the offset. */
function cutPlane(): { point: V3; normal: V3 } {
  const { axis, offset, flip: other } = useMesh.getState().params;
  const k = AXIS_INDEX[axis];
  const point: V3 = [0, 0, 0];
  const normal: V3 = [0, 0, 0];
  point[k] = offset;
  normal[k] = other ? -1 : 1;
  return { point, normal };
}

function addFeatureAtMarker(feature: Feature): void {
  const s = useStore.getState();
  s.commit(insertAt(s.features, feature, s.marker));
  s.advanceMarker();
}

/** Runs `f` on the selected mesh; nothing without one. */
function onSelected(f: (entry: MeshEntry) => void | Promise<void>): Promise<void> | void {
  const entry = selectedEntry(useMesh.getState());
  if (entry) return f(entry);
}

/** Picks a file in the desktop shell, or through a file input in a plain browser. */
async function pickMeshFile(): Promise<{ name: string; bytes: () => Promise<ArrayBuffer> } | null> {
  if (hasKernel()) {
    const path = await openDialog({
      filters: [
        {
          name: 'Mesh / scan / model',
          extensions: [...MESH_EXTENSIONS, ...MESH_EXTENSIONS.map((e) => e.toUpperCase())],
        },
      ],
    });
    if (typeof path !== 'string') return null;
    const name = path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
    return { name, bytes: () => loadBytes(path) };
  }
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = MESH_EXTENSIONS.map((e) => `.${e}`).join(',');
    input.onchange = () => {
      const file = input.files?.[0];
      resolve(file ? { name: file.name, bytes: () => file.arrayBuffer() } : null);
    };
    input.click();
  });
}

/**
 * Reads the bytes of a named file as a new mesh and reports it. `place`, when given, makes the
 * document the mesh goes to once the file has read (a file that does not read changes nothing).
 */
export async function importBytes(name: string, bytes: () => Promise<ArrayBuffer>, place?: () => void): Promise<void> {
  await runBusy('Import', async () => {
    const mesh = await readMeshFile(name, await bytes());
    place?.();
    addMesh(name, mesh);
    toast(`${name}: ${count(meshStats(mesh).triangles)} triangles, ${count(holeCount(mesh))} hole(s)`);
    fitView();
  });
}

function sketchPlaneFor(axis: PlaneAxis, offset: number) {
  // the origin planes across each axis, with the x directions of the origin planes
  const planes: Record<PlaneAxis, { xDir: V3; normal: V3 }> = {
    X: { xDir: [0, 0, -1], normal: [1, 0, 0] },
    Y: { xDir: [1, 0, 0], normal: [0, 1, 0] },
    Z: { xDir: [1, 0, 0], normal: [0, 0, 1] },
  };
  const { xDir, normal } = planes[axis];
  return { origin: normal.map((v) => v * offset) as V3, xDir, normal };
}

const cross = (a: V3, b: V3): V3 => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
const dot = (a: V3, b: V3) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const unit = (a: V3): V3 => {
  const l = Math.hypot(...a);
  return [a[0] / l, a[1] / l, a[2] / l];
};

function sectionSketch(entry: MeshEntry): void {
  const { axis, offset, tolerance } = useMesh.getState().params;
  const plane = sketchPlaneFor(axis, offset);
  const lines = section(entry.mesh, plane.origin, plane.normal);
  if (!lines.length) {
    toast('The plane does not cut the mesh - change the offset', 'error');
    return;
  }
  const yDir = cross(plane.normal, plane.xDir);
  const points: SketchFeature['sketch']['points'] = [{ id: 'o', x: 0, y: 0, fixed: true }];
  const entities: SketchFeature['sketch']['entities'] = [];
  let lineCount = 0;
  for (const line of lines) {
    const flat: P2[] = line.map((p) => {
      const d: V3 = [p[0] - plane.origin[0], p[1] - plane.origin[1], p[2] - plane.origin[2]];
      return [dot(d, plane.xDir), dot(d, yDir)];
    });
    const first = flat[0];
    const last = flat[flat.length - 1];
    const closed = Math.hypot(first[0] - last[0], first[1] - last[1]) < tolerance;
    let pts = simplify2(flat, tolerance);
    if (closed && pts.length > 2) pts = pts.slice(0, -1);
    if (pts.length < 2) continue;
    const ids = pts.map(([x, y]) => {
      const id = newId('p');
      points.push({ id, x, y });
      return id;
    });
    const join = (a: string, b: string) => {
      entities.push({ id: newId('l'), kind: 'line', p1: a, p2: b });
      lineCount++;
    };
    for (let i = 0; i + 1 < ids.length; i++) join(ids[i], ids[i + 1]);
    if (closed && ids.length > 2) join(ids[ids.length - 1], ids[0]);
  }
  const sketch = { points, entities, constraints: [] };
  const regions = computeRegions(sketch);
  const features = useStore.getState().features;
  const feature: SketchFeature = {
    id: newId('s'),
    name: `ScanSection${features.filter((f) => f.type === 'sketch').length + 1}`,
    type: 'sketch',
    plane,
    sketch,
    geom: sketchGeom(sketch),
    regions,
  };
  addFeatureAtMarker(feature);
  toast(
    `Section sketch created: ${count(lineCount)} lines, ${count(regions.length)} closed profile(s) - edit it like any sketch`,
  );
}

function unitLabel(): { unitName: string; per: number } {
  return useStore.getState().units === 'in' ? { unitName: 'in', per: 25.4 } : { unitName: 'mm', per: 1 };
}

/** The fit waiting for a click, applied to the clicked triangle of a mesh. */
export function fitAt(meshId: string, triangle: number): void {
  const kind = useMesh.getState().fit;
  useMesh.getState().setFit(null);
  const entry = useMesh.getState().meshes.find((m) => m.id === meshId);
  if (!kind || !entry) return;
  if (!(triangle >= 0 && triangle < meshStats(entry.mesh).triangles)) {
    toast('Pick a triangle on the scan', 'error');
    return;
  }
  const { unitName, per } = unitLabel();
  const features = useStore.getState().features;
  if (kind === 'plane') {
    const region = growRegion(entry.mesh, triangle, 6);
    if (region.length < 3) {
      toast('That area is not flat enough to fit a plane', 'error');
      return;
    }
    const f = planeFit(entry.mesh, region);
    const a: V3 = Math.abs(f.normal[1]) >= 0.9 ? [1, 0, 0] : [0, 1, 0];
    const base = { origin: f.origin, xDir: unit(cross(a, f.normal)), normal: f.normal };
    addFeatureAtMarker({
      id: newId('f'),
      name: `ScanPlane${features.length + 1}`,
      type: 'workPlane',
      base,
      offset: 0,
      plane: base,
    });
    toast(`Plane fitted to ${count(region.length)} triangles · flatness RMS ${(f.rms / per).toFixed(3)} ${unitName}`);
    return;
  }
  const region = growRegion(entry.mesh, triangle, 25);
  if (region.length < 12) {
    toast('Too few triangles in that area to fit a cylinder', 'error');
    return;
  }
  const c = cylinderFit(entry.mesh, region);
  if (!Number.isFinite(c.radius) || !(c.radius > 0) || !c.origin.every(Number.isFinite)) {
    toast('No cylinder found there - click on a shaft or bore', 'error');
    return;
  }
  const d = 2 * c.radius;
  addFeatureAtMarker({
    id: newId('f'),
    name: `ScanAxis Ø${d.toFixed(2)}`,
    type: 'workAxis',
    origin: c.origin,
    dir: c.axis,
  });
  toast(
    `Cylinder Ø${(d / per).toFixed(3)} ${unitName} fitted to ${count(region.length)} triangles · RMS ${(c.rms / per).toFixed(3)} ${unitName}`,
  );
}

export const meshActions = {
  /** a fit waiting for its click is given up */
  cancelFit(): void {
    useMesh.getState().setFit(null);
  },

  createPrimitive(p: PrimParams, name?: string): void {
    const n = useMesh.getState().meshes.length + 1;
    addMesh(name?.trim() || `${p.kind[0].toUpperCase()}${p.kind.slice(1)} ${n}`, primitive(p));
    fitView();
  },
  loftMesh(sketchIds: readonly string[], samples: number, color: string, name?: string): void {
    const features = useStore.getState().features;
    const sketches = sketchIds
      .map((id) => features.find((f): f is SketchFeature => f.id === id && f.type === 'sketch'))
      .filter((f): f is SketchFeature => !!f);
    try {
      const mesh = loftSections(sketches, samples, color);
      addMesh(name?.trim() || `Loft ${useMesh.getState().meshes.length + 1}`, mesh);
      fitView();
    } catch (e) {
      toast(`Loft failed: ${e instanceof Error ? e.message : String(e)}`, 'error');
    }
  },
  mirrorCopy(): void {
    void onSelected((e) => {
      const { axis, offset } = useMesh.getState().params;
      addMesh(`${e.name} (mirror)`, mirrored(e.mesh, AXIS_INDEX[axis], offset));
    });
  },
  /**
   * Asks for a mesh file and adds it to the open document; `toNewDocument` puts it in a new mesh
   * document of its own instead (a new tab, as New › Mesh / Scan makes it), for a document that
   * keeps no meshes.
   */
  async importFile(toNewDocument = false): Promise<void> {
    let picked;
    try {
      picked = await pickMeshFile();
    } catch (e) {
      toast(`Import failed: ${e instanceof Error ? e.message : String(e)}`, 'error');
      return;
    }
    if (!picked) return;
    if (!toNewDocument) return importBytes(picked.name, picked.bytes);
    await importBytes(picked.name, picked.bytes, () => {
      if (!useStore.getState().newPartTab('mesh')) throw new Error('no document tab to open the mesh in');
    });
  },
  async exportStl(): Promise<void> {
    const entry = selectedEntry(useMesh.getState());
    if (!entry) return;
    if (!hasKernel()) {
      toast('Saving needs the desktop app', 'error');
      return;
    }
    try {
      const stem = entry.name.replace(/\.[^.]*$/, '');
      const path = await saveDialog({ defaultPath: `${stem}.stl`, filters: [{ name: 'STL', extensions: ['stl'] }] });
      if (!path) return;
      await saveBase64(path, toBase64(toStl(entry.mesh)));
      toast('STL saved');
    } catch (e) {
      toast(`Export STL failed: ${e instanceof Error ? e.message : String(e)}`, 'error');
    }
  },
  repair: () =>
    onSelected((e) =>
      runBusy('Repair', () => {
        const fixed = repairMesh(e.mesh);
        replace(e.id, fixed);
        const removed = meshStats(e.mesh).triangles - meshStats(fixed).triangles;
        toast(`Repaired: ${count(removed)} bad/noise triangles removed, ${count(holeCount(fixed))} hole(s) left`);
      }),
    ),
  decimate: () =>
    onSelected((e) =>
      runBusy('Reduce', async () => {
        const r = await reduce(e.mesh, useMesh.getState().params.reduce);
        replace(e.id, r);
        toast(`Reduced to ${count(meshStats(r).triangles)} triangles`);
      }),
    ),
  smooth: () =>
    onSelected((e) => runBusy('Smooth', () => replace(e.id, smoothMesh(e.mesh, useMesh.getState().params.smoothIter)))),
  fillHoles: () =>
    onSelected((e) =>
      runBusy('Fill holes', () => {
        const before = holeCount(e.mesh);
        replace(e.id, fill(e.mesh));
        toast(`Filled ${count(before)} hole(s)`);
      }),
    ),
  flipNormals: () => onSelected((e) => replace(e.id, flip(e.mesh))),
  remove: () =>
    onSelected((e) => {
      useMesh.getState().change(
        useMesh.getState().meshes.filter((m) => m.id !== e.id),
        null,
      );
      markChanged();
    }),
  center: () =>
    onSelected((e) => {
      replace(e.id, center(e.mesh));
      fitView();
    }),
  scale: () =>
    onSelected((e) => {
      const k = useMesh.getState().params.scale;
      if (!(k > 0)) return;
      replace(
        e.id,
        transform(e.mesh, ([x, y, z]) => [x * k, y * k, z * k]),
      );
      fitView();
    }),
  planeCut: () =>
    onSelected((e) =>
      runBusy('Plane cut', () => {
        const { point, normal } = cutPlane();
        replace(e.id, cut(e.mesh, point, normal));
      }),
    ),
  sectionToSketch: () => onSelected((e) => runBusy('Section', () => sectionSketch(e))),
  fitPlane: () =>
    onSelected(() => {
      useMesh.getState().setFit('plane');
      toast('Click on a flat area of the scan');
    }),
  fitCylinder: () =>
    onSelected(() => {
      useMesh.getState().setFit('cylinder');
      toast('Click on a cylindrical area of the scan (shaft or hole)');
    }),
  fitAt,
  toSolid(): void {
    const e = selectedEntry(useMesh.getState());
    if (!e) return;
    const n = meshStats(e.mesh).triangles;
    if (n > MAX_SOLID_TRIANGLES) {
      toast(`${n.toLocaleString('en-US')} triangles is too many for a solid - Reduce to below 80 000 first`, 'error');
      return;
    }
    if (holeCount(e.mesh) > 0) {
      toast('The mesh has holes - use Fill Holes first', 'error');
      return;
    }
    addFeatureAtMarker({ id: newId('f'), name: `${e.name} solid`, type: 'meshSolid', mesh: e.id });
    // the feature is the newest step now: undo takes it back before any mesh step
    useMesh.getState().forgetHistory();
    toast('Mesh converted to a solid body (this can take a moment)');
  },
};
