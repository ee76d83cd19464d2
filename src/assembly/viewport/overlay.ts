// The painter of the assembly's overlay in the 3D view: see-through tints over the hovered and the
// selected components, glyphs (a ring, a disc and three axes) at the selected joints and at the
// frames of the joint being made, the snap dots under the cursor, and the Move command's
// manipulator. Glyphs keep their size on the screen: they carry it in pixels and are scaled on
// every camera change. The see-through neighbours of a component edited in place are kept up to
// date here too (ghosts.ts).
import * as THREE from 'three';
import { useStore } from '../../model/store';
import { alignMatrix, frameMatrix } from '../joints';
import { chain, toWorld } from '../mat4';
import { bodyMap } from '../refresh';
import { useAsm } from '../state';
import type { M4, V3 } from '../types';
import { updateGhosts } from './ghosts';
import { clearGroup, groupOf } from './groups';
import { atTop, picksOcc, toolView, viewState } from './shared';
import { activeView, type AsmView } from './view';

export const OVERLAY_NAME = 'asm-overlay';

const HOVER = 0xa497ff;
const SELECTED = 0x6e5bf4;
const FIRST = 0x34c759;
const SECOND = 0x4fb3ff;
const JOINT = 0xf5c542;
const PROBLEM = 0xff453a;
const SNAP = 0xffd84a;

function tint(g: THREE.Group, occ: string, color: number, opacity: number): void {
  const map = bodyMap();
  const meshes = useStore.getState().meshes;
  map.forEach((at, i) => {
    const mesh = meshes[i];
    if (at.occ !== occ || !mesh?.indices.length) return;
    const geometry = new THREE.BufferGeometry();
    geometry.setAttribute('position', new THREE.BufferAttribute(mesh.positions, 3));
    geometry.setIndex(new THREE.BufferAttribute(mesh.indices, 1));
    const material = new THREE.MeshBasicMaterial({
      color,
      transparent: true,
      opacity,
      depthWrite: false,
      side: THREE.DoubleSide,
      polygonOffset: true,
      polygonOffsetFactor: -1,
      polygonOffsetUnits: -1,
      toneMapped: false,
    });
    const m = new THREE.Mesh(geometry, material);
    m.renderOrder = 29;
    g.add(m);
  });
}

const lineMat = (color: number) =>
  new THREE.LineBasicMaterial({ color, depthTest: false, depthWrite: false, transparent: true, toneMapped: false });

/** A glyph at a frame: a unit ring, a small disc and three axes, `px` pixels across its ring's radius. */
export function glyph(frame: M4, color: number, px: number): THREE.Group {
  const g = new THREE.Group();
  const ring: number[] = [];
  for (let i = 0; i < 41; i++) {
    const a = (i / 40) * Math.PI * 2;
    ring.push(Math.cos(a), Math.sin(a), 0);
  }
  const ringGeo = new THREE.BufferGeometry();
  ringGeo.setAttribute('position', new THREE.Float32BufferAttribute(ring, 3));
  g.add(new THREE.Line(ringGeo, lineMat(color)));
  const disc = new THREE.Mesh(
    new THREE.CircleGeometry(0.22, 16),
    new THREE.MeshBasicMaterial({
      color,
      depthTest: false,
      depthWrite: false,
      transparent: true,
      side: THREE.DoubleSide,
      toneMapped: false,
    }),
  );
  g.add(disc);
  for (const [end, c] of [
    [[1.7, 0, 0], 0xff5a5a],
    [[0, 1.7, 0], 0x5ad46a],
    [[0, 0, 2.6], 0x4f8dff],
  ] as const) {
    const geo = new THREE.BufferGeometry();
    geo.setAttribute('position', new THREE.Float32BufferAttribute([0, 0, 0, ...end], 3));
    g.add(new THREE.Line(geo, lineMat(c)));
  }
  g.traverse((o) => (o.renderOrder = 30));
  const m = new THREE.Matrix4().fromArray(frame);
  const scale = new THREE.Vector3();
  m.decompose(g.position, g.quaternion, scale);
  g.userData.px = px;
  return g;
}

function dots(points: readonly V3[]): THREE.Points {
  const geo = new THREE.BufferGeometry();
  geo.setAttribute('position', new THREE.Float32BufferAttribute(points.flat(), 3));
  const p = new THREE.Points(
    geo,
    new THREE.PointsMaterial({
      color: SNAP,
      size: 8,
      sizeAttenuation: false,
      depthTest: false,
      depthWrite: false,
      transparent: true,
      toneMapped: false,
    }),
  );
  p.renderOrder = 31;
  return p;
}

/** Scales the overlay's fixed-size objects to their size in pixels at the current zoom. */
export function rescale(view: AsmView): void {
  const g = view.scene.getObjectByName(OVERLAY_NAME);
  if (!g) return;
  const wpp = view.worldPerPixel();
  for (const o of g.children) {
    const px = o.userData.px as number | undefined;
    if (px) o.scale.setScalar(px * wpp);
  }
}

/** The frame of a joint on its component 2 after the alignment, in the assembly. */
function jointFrame(T2: M4, joint: Parameters<typeof alignMatrix>[0]): M4 {
  return chain(T2, frameMatrix(joint.b), alignMatrix(joint));
}

/** The centre of the moved occurrences' composed bodies' boxes; the first one's origin when they have none. */
function moveCentre(occs: readonly string[]): V3 | null {
  const s = useAsm.getState();
  const bodies = useStore.getState().result?.bodies ?? [];
  const lo = [Infinity, Infinity, Infinity];
  const hi = [-Infinity, -Infinity, -Infinity];
  bodyMap().forEach((at, i) => {
    const box = bodies[i]?.bbox;
    if (!occs.includes(at.occ) || !box || box.length < 6 || box.some((v) => typeof v !== 'number')) return;
    for (let k = 0; k < 3; k++) {
      lo[k] = Math.min(lo[k], box[k] as number);
      hi[k] = Math.max(hi[k], box[k + 3] as number);
    }
  });
  if (Number.isFinite(lo[0])) return [(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2];
  const first = s.doc?.occurrences.find((o) => o.id === occs[0]);
  return first ? toWorld(first.T, [0, 0, 0]) : null;
}

/** Puts the assembly's manipulator where it stands now, or removes it (for a view that drew over it). */
export function showManipulator(view: AsmView): void {
  if (viewState.gizmo) view.setGizmo(viewState.gizmo, viewState.hot);
}

/** Redraws the assembly's overlay in the live view. */
export function drawAsmOverlay(): void {
  const view = activeView();
  if (!view) return;
  const g = groupOf(view, OVERLAY_NAME);
  clearGroup(g);
  updateGhosts(view);
  const s = useAsm.getState();
  const doc = s.doc;
  if (!atTop() || !doc) {
    if (viewState.gizmo) view.setGizmo(null);
    viewState.gizmo = null;
    view.request();
    return;
  }
  const T = new Map(doc.occurrences.map((o) => [o.id, o.T]));
  const tool = toolView();
  const joint = tool?.kind === 'joint' ? tool : null;
  if (s.hover?.kind === 'occ' && (!joint || picksOcc(joint))) tint(g, s.hover.id, HOVER, 0.22);
  for (const item of s.sel) if (item.kind === 'occ') tint(g, item.id, SELECTED, 0.3);
  for (const item of s.sel) {
    const j = item.kind === 'joint' ? doc.joints.find((x) => x.id === item.id) : undefined;
    const T2 = j && T.get(j.b.occ);
    if (j && T2) g.add(glyph(jointFrame(T2, j), s.status[j.id] ? PROBLEM : JOINT, 15));
  }
  if (joint) {
    const step = joint.step ?? 0;
    const draft = joint.draft;
    if (joint.asBuilt) {
      if (joint.occA) tint(g, joint.occA, FIRST, 0.3);
      if (joint.occB) tint(g, joint.occB, SECOND, 0.3);
    } else if (step >= 1 && draft && T.get(draft.a.occ)) {
      g.add(glyph(chain(T.get(draft.a.occ)!, frameMatrix(draft.a)), FIRST, 13));
    }
    const placed = step >= (joint.asBuilt ? 3 : 2);
    const T2 = draft && T.get(draft.b.occ);
    if (placed && draft && T2) g.add(glyph(jointFrame(T2, draft), s.status[draft.id] ? PROBLEM : JOINT, 17));
    const snap = viewState.snap;
    if (snap) {
      if (snap.dots.length) g.add(dots(snap.dots));
      g.add(glyph(snap.world, SNAP, 14));
    }
  }
  if (tool?.kind === 'drive' && tool.joint) {
    const j = doc.joints.find((x) => x.id === tool.joint);
    const T2 = j && T.get(j.b.occ);
    if (j && T2) g.add(glyph(jointFrame(T2, j), JOINT, 15));
  }
  const centre = tool?.kind === 'move' ? moveCentre(tool.occs ?? []) : null;
  if (centre) {
    viewState.gizmo = centre;
    view.setGizmo(centre, viewState.hot);
  } else if (viewState.gizmo) {
    viewState.gizmo = null;
    viewState.hot = null;
    view.setGizmo(null);
  }
  rescale(view);
  view.request();
}
