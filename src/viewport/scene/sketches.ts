// The model's sketches in the 3D view: each sketch placed on its plane, its curves, construction
// curves and points, the overlays that make curves pickable, and its closed regions filled (with
// outlines while profiles are being picked). The drawn regions and pickable curves are handed back
// with what the picker needs to know of them.
import * as THREE from 'three';
import type { GeomOut, PlaneDef, RegionOut, V2 } from '../../model/types';
import { arcPoints, ellipsePoints, signedArea, splinePoints } from '../../model/curves/sampling';
import { splineSample } from '../../model/curves/spline';
import { textContours } from '../../model/curves/text';
import { dots } from './dots';
import { fatLines, type LineMaterials } from './fatLines';
import type { CurveObject, RegionObject, SketchInput } from './inputs';
import { C } from './palette';

/** Segments of a full circle and of an arc. */
export const CIRCLE_SEGMENTS = 72;
export const ARC_SEGMENTS = 36;
/** grey of the regions and outlines not picked while profiles are picked */
const PROFILE_GREY = 0x8a8f9a;
const HOVER_REMOVE = 0xff453a;

/** The placement of a plane: columns x direction, normal × x direction, normal, origin. */
export function planeMatrix(plane: PlaneDef): THREE.Matrix4 {
  const n = new THREE.Vector3(...plane.normal).normalize();
  const x = new THREE.Vector3(...plane.xDir).normalize();
  const y = new THREE.Vector3().crossVectors(n, x);
  const o = new THREE.Vector3(...plane.origin);
  return new THREE.Matrix4().makeBasis(x, y, n).setPosition(o);
}

function pushPolyline(pts: readonly V2[], out: number[], closed: boolean): void {
  const n = pts.length;
  const last = closed ? n : n - 1;
  for (let i = 0; i < last; i++) {
    const a = pts[i];
    const b = pts[(i + 1) % n];
    out.push(a[0], a[1], 0, b[0], b[1], 0);
  }
}

/**
 * A sketch curve as line segments in its plane (pairs of points, z = 0): a line is one segment, a
 * circle 72, an arc 36 counter-clockwise from its start to its end; ellipses, splines and text
 * follow their sampling. Points add nothing.
 */
export function pushGeom(g: GeomOut, out: number[]): void {
  if (g.k === 'line' && g.a && g.b) {
    out.push(g.a[0], g.a[1], 0, g.b[0], g.b[1], 0);
  } else if (g.k === 'circle' && g.c && g.r !== undefined) {
    const start: V2 = [g.c[0] + g.r, g.c[1]];
    pushPolyline(arcPoints(g.c, start, start, CIRCLE_SEGMENTS), out, false);
  } else if (g.k === 'arc' && g.c && g.a && g.b) {
    pushPolyline(arcPoints(g.c, g.a, g.b, ARC_SEGMENTS), out, false);
  } else if (g.k === 'ellipse' && g.c && g.r !== undefined && g.r2 !== undefined) {
    pushPolyline(ellipsePoints(g.c, g.r, g.r2, g.rot ?? 0, CIRCLE_SEGMENTS), out, true);
  } else if (g.k === 'spline' && g.pts && g.pts.length >= 2) {
    pushPolyline(g.poles ? splineSample(g.poles, 12) : splinePoints(g.pts), out, false);
  } else if (g.k === 'text' && g.a && g.r !== undefined && g.text) {
    for (const contour of textContours(g.text, g.r, g.a)) pushPolyline(contour, out, true);
  }
}

/** Which curves get a pickable overlay for a curve-pick kind. */
export function curvePickable(g: GeomOut, kind: SketchInput['curvePick']): boolean {
  if (kind === 'lines') return g.k === 'line';
  if (kind === 'curves') return g.k !== 'point' && g.k !== 'text';
  return false;
}

/** A region's area: its outer polygon less its holes. */
export function regionArea(r: RegionOut): number {
  if (r.area !== undefined) return r.area;
  const outer = Math.abs(signedArea(r.poly ?? []));
  return outer - (r.holes ?? []).reduce((s, h) => s + Math.abs(signedArea(h)), 0);
}

export interface RegionLook {
  color: number;
  opacity: number;
}

/** How a region is filled: selected or not, while its profiles are picked or not, hovered or not. */
export function regionLook(
  selected: boolean,
  picking: boolean,
  hover: 'none' | 'hover' | 'removeOnly' = 'none',
): RegionLook {
  if (hover !== 'none' && selected) return { color: HOVER_REMOVE, opacity: 0.45 };
  if (hover === 'hover') return { color: C.hover, opacity: 0.32 };
  if (picking) return selected ? { color: C.select, opacity: 0.5 } : { color: PROFILE_GREY, opacity: 0.08 };
  return selected ? { color: C.select, opacity: 0.55 } : { color: C.region, opacity: 0.14 };
}

function regionMesh(r: RegionOut, look: RegionLook, picking: boolean): THREE.Mesh | null {
  const poly = r.poly ?? [];
  if (poly.length < 3) return null;
  const shape = new THREE.Shape(poly.map(([x, y]) => new THREE.Vector2(x, y)));
  for (const h of r.holes ?? []) {
    if (h.length >= 3) shape.holes.push(new THREE.Path(h.map(([x, y]) => new THREE.Vector2(x, y))));
  }
  const g = new THREE.ShapeGeometry(shape);
  g.translate(0, 0, 0.01);
  const m = new THREE.MeshBasicMaterial({
    color: look.color,
    transparent: true,
    opacity: look.opacity,
    side: THREE.DoubleSide,
    depthWrite: false,
    depthTest: !picking,
    toneMapped: false,
  });
  const mesh = new THREE.Mesh(g, m);
  mesh.renderOrder = picking ? 8 : 3;
  return mesh;
}

function regionOutline(r: RegionOut, selected: boolean, lines: LineMaterials): THREE.Object3D {
  const pts: number[] = [];
  for (const loop of [r.poly ?? [], ...(r.holes ?? [])]) pushPolyline(loop, pts, true);
  for (let i = 2; i < pts.length; i += 3) pts[i] = 0.02;
  const mat = selected
    ? lines.make({ color: C.select, width: 3.2, depthTest: false })
    : lines.make({ color: PROFILE_GREY, width: 1.4, dashed: true, opacity: 0.9, depthTest: false });
  const line = fatLines(pts, mat);
  line.renderOrder = 9;
  return line;
}

export interface DrawnSketches {
  group: THREE.Group;
  regions: RegionObject[];
  curves: CurveObject[];
}

function drawSketch(s: SketchInput, lines: LineMaterials, out: DrawnSketches): void {
  const g = new THREE.Group();
  g.name = s.id;
  g.matrixAutoUpdate = false;
  g.matrix.copy(planeMatrix(s.plane));
  const solid: number[] = [];
  const dashed: number[] = [];
  const points: number[] = [];
  const selectedCurves = new Set(s.selectedCurves ?? []);
  for (const geom of s.geom) {
    if (geom.k === 'point') {
      if (geom.a) points.push(geom.a[0], geom.a[1], 0);
      continue;
    }
    pushGeom(geom, geom.construction || geom.axis ? dashed : solid);
    if (curvePickable(geom, s.curvePick)) {
      const seg: number[] = [];
      pushGeom(geom, seg);
      if (seg.length === 0) continue;
      const chosen = selectedCurves.has(geom.id);
      const mat = lines.make(chosen ? { color: C.select, width: 4 } : { color: C.construction, width: 2.5 });
      const line = fatLines(seg, mat);
      line.renderOrder = 5;
      line.userData = { sketch: s.id, geom: geom.id };
      g.add(line);
      const world = new Float32Array(seg);
      new THREE.BufferAttribute(world, 3).applyMatrix4(g.matrix);
      out.curves.push({ line, sketch: s.id, geom: geom.id, segments: world });
    }
  }
  if (solid.length) g.add(fatLines(solid, lines.make({ color: C.sketch, width: 1.6 })));
  if (dashed.length) g.add(fatLines(dashed, lines.make({ color: C.construction, width: 1.2, dashed: true })));
  if (points.length) g.add(dots(points, { color: C.sketch, size: 6 }));
  if (s.showRegions) {
    const picking = !!s.pickingProfiles;
    const selected = new Set(s.selectedRegions);
    s.regions.forEach((r, index) => {
      const chosen = selected.has(index);
      const mesh = regionMesh(r, regionLook(chosen, picking), picking);
      if (!mesh) return;
      mesh.userData = { sketch: s.id, region: index };
      g.add(mesh);
      if (picking) g.add(regionOutline(r, chosen, lines));
      out.regions.push({ mesh, sketch: s.id, index, area: regionArea(r), selected: chosen, picking });
    });
  }
  g.updateMatrixWorld(true);
  out.group.add(g);
}

/** Draws the sketches into one group. */
export function buildSketches(list: readonly SketchInput[], lines: LineMaterials): DrawnSketches {
  const out: DrawnSketches = { group: new THREE.Group(), regions: [], curves: [] };
  for (const s of list) drawSketch(s, lines, out);
  return out;
}

/** Colours the hovered region (a sketch id and region index; none restores all). */
export function hoverRegions(
  regions: readonly RegionObject[],
  sketch: string | null,
  index: number | null,
  removeOnly: boolean,
): void {
  for (const r of regions) {
    const hovered = r.sketch === sketch && r.index === index;
    const look = regionLook(r.selected, !!r.picking, hovered ? (removeOnly ? 'removeOnly' : 'hover') : 'none');
    const m = r.mesh.material as THREE.MeshBasicMaterial;
    m.color.setHex(look.color);
    m.opacity = look.opacity;
  }
}
