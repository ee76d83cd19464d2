// Reference geometry in the 3D view: work axes (dashed lines across the model), work points, user
// coordinate systems, 3D sketches and cosmetic threads. Work axes and 3D sketches are handed back
// for picking.
import * as THREE from 'three';
import type { V3 } from '../../model/types';
import { dots } from './dots';
import { fatLines, type LineMaterials } from './fatLines';
import type { RefItem, RefPickObject } from './inputs';
import { C } from './palette';

const THREAD_COLOR = 0xf5c542;
const AXIS_COLORS = [0xff453a, 0x34c759, 0x4fb3ff] as const;

/** The size of reference geometry over a box of bodies. */
export function refSize(box: THREE.Box3): number {
  return box.isEmpty() ? 60 : Math.max(40, 0.7 * box.getSize(new THREE.Vector3()).length());
}

const v = (p: V3) => new THREE.Vector3(...p);

/** The ends of a work axis: from min(0, t) − S/2 to max(0, t) + S/2, t where it passes the model's centre. */
export function axisEnds(origin: V3, dir: V3, box: THREE.Box3): [V3, V3] {
  const d = v(dir).normalize();
  const s = refSize(box);
  const t = box.isEmpty() ? 0 : box.getCenter(new THREE.Vector3()).sub(v(origin)).dot(d);
  const at = (k: number) => v(origin).addScaledVector(d, k).toArray() as V3;
  return [at(Math.min(0, t) - s / 2), at(Math.max(0, t) + s / 2)];
}

/** Helix points of a cosmetic thread: radius 1.002 r, 24 segments a turn, min(200, length / (0.25 r)) turns. */
export function helixPoints(origin: V3, dir: V3, radius: number, length: number): V3[] {
  const a = v(dir).normalize();
  const helper = Math.abs(a.x) < 0.9 ? new THREE.Vector3(1, 0, 0) : new THREE.Vector3(0, 1, 0);
  const u = new THREE.Vector3().crossVectors(a, helper).normalize();
  const w = new THREE.Vector3().crossVectors(a, u);
  const r = 1.002 * radius;
  const turns = radius > 0 ? Math.min(200, length / (0.25 * radius)) : 0;
  const n = Math.max(1, Math.ceil(turns * 24));
  const out: V3[] = [];
  for (let i = 0; i <= n; i++) {
    const k = i / n;
    const angle = 2 * Math.PI * turns * k;
    const p = v(origin)
      .addScaledVector(a, length * k)
      .addScaledVector(u, r * Math.cos(angle))
      .addScaledVector(w, r * Math.sin(angle));
    out.push(p.toArray() as V3);
  }
  return out;
}

function polylineSegments(points: readonly V3[]): number[] {
  const out: number[] = [];
  for (let i = 0; i + 1 < points.length; i++) out.push(...points[i], ...points[i + 1]);
  return out;
}

function arrow(origin: V3, dir: THREE.Vector3, length: number, color: number): THREE.ArrowHelper {
  const a = new THREE.ArrowHelper(dir.clone().normalize(), v(origin), length, color, length * 0.18, length * 0.08);
  a.traverse((o) => {
    const m = (o as THREE.Mesh).material as THREE.Material | undefined;
    if (m) m.toneMapped = false;
  });
  return a;
}

export interface DrawnRefs {
  group: THREE.Group;
  picks: RefPickObject[];
}

/** Draws the reference items over a box of bodies. */
export function buildRefGeometry(items: readonly RefItem[], box: THREE.Box3, lines: LineMaterials): DrawnRefs {
  const group = new THREE.Group();
  const picks: RefPickObject[] = [];
  const s = refSize(box);
  for (const item of items) {
    const color = item.selected ? C.select : C.work;
    if (item.kind === 'axis') {
      const ends = axisEnds(item.origin, item.dir, box);
      const line = fatLines([...ends[0], ...ends[1]], lines.make({ color, width: 2, dashed: true }));
      line.userData = { workAxis: item.id };
      group.add(line);
      picks.push({ kind: 'axis', id: item.id, points: ends, axis: { origin: item.origin, dir: item.dir } });
    } else if (item.kind === 'point') {
      group.add(dots(item.point, { color, size: 10, depthTest: false }));
    } else if (item.kind === 'ucs') {
      const x = v(item.xDir).normalize();
      const y = v(item.yDir).normalize();
      const z = new THREE.Vector3().crossVectors(x, y);
      [x, y, z].forEach((d, i) => group.add(arrow(item.origin, d, s / 4, AXIS_COLORS[i])));
    } else if (item.kind === 'poly') {
      const lineColor = item.selected ? C.select : C.sketch;
      if (item.points.length > 1) {
        const line = fatLines(
          polylineSegments(item.points),
          lines.make({ color: lineColor, width: 2.2, depthTest: false }),
        );
        line.renderOrder = 10;
        group.add(line);
      }
      if (item.points.length) group.add(dots(item.points.flat(), { color: lineColor, size: 7, depthTest: false }));
      picks.push({ kind: 'poly', id: item.id, points: item.points });
    } else if (item.kind === 'thread') {
      const pts = helixPoints(item.origin, item.dir, item.radius, item.length);
      const g = new THREE.BufferGeometry().setFromPoints(pts.map(v));
      const m = new THREE.LineBasicMaterial({
        color: item.selected ? C.select : THREAD_COLOR,
        transparent: true,
        opacity: 0.55,
        toneMapped: false,
      });
      group.add(new THREE.Line(g, m));
    }
  }
  return { group, picks };
}
