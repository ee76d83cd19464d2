// The see-through neighbours of a component edited in place: every other visible occurrence drawn
// in the edited component's coordinates, faint surfaces and their edges, never picked (they are not
// among the view's bodies). Rebuilt only when what they show changed: the edited occurrence, the
// occurrences' ids, placements or hidden flags, or the components' results.
import * as THREE from 'three';
import type { BodyMesh } from '../../model/report';
import { invert, mul } from '../mat4';
import { useAsm } from '../state';
import { clearGroup, groupOf } from './groups';
import type { AsmView } from './view';

export const GHOSTS_NAME = 'asm-ghosts';

const ids = new WeakMap<object, number>();
let nextId = 1;
const idOf = (o: object | null | undefined) => {
  if (!o) return 0;
  let id = ids.get(o);
  if (!id) ids.set(o, (id = nextId++));
  return id;
};

const keys = new WeakMap<AsmView, string>();

/** What the ghosts show, as a text that changes whenever it does. */
function ghostKey(): string {
  const s = useAsm.getState();
  if (!s.doc || !s.editing) return '';
  const occs = s.doc.occurrences.map((o) => `${o.id}|${o.comp}|${o.hidden ? 1 : 0}|${o.T.join(',')}`);
  const results = Object.entries(s.results).map(([id, r]) => `${id}:${idOf(r.res)}`);
  return `${s.editing}#${occs.join(';')}#${results.join(';')}`;
}

function edgesOf(mesh: BodyMesh): Float32Array {
  let n = 0;
  for (const e of mesh.edges) n += Math.max(0, e.length / 3 - 1);
  const out = new Float32Array(n * 6);
  let k = 0;
  for (const e of mesh.edges) {
    for (let i = 0; i + 5 < e.length; i += 3) {
      out.set(e.subarray(i, i + 6), k);
      k += 6;
    }
  }
  return out;
}

/** Brings the ghosts up to date with the assembly; answers whether they were rebuilt. */
export function updateGhosts(view: AsmView): boolean {
  const key = ghostKey();
  if (keys.get(view) === key) return false;
  keys.set(view, key);
  const g = groupOf(view, GHOSTS_NAME);
  clearGroup(g);
  const s = useAsm.getState();
  const doc = s.doc;
  const edited = doc?.occurrences.find((o) => o.id === s.editing);
  if (!doc || !edited) return true;
  const back = invert(edited.T);
  const surface = new THREE.MeshStandardMaterial({
    color: 0x9aa0aa,
    transparent: true,
    opacity: 0.18,
    depthWrite: false,
    roughness: 1,
    metalness: 0,
  });
  const lines = new THREE.LineBasicMaterial({ color: 0x8a8f99, transparent: true, opacity: 0.35 });
  let used = false;
  for (const occ of doc.occurrences) {
    if (occ.id === edited.id || occ.hidden) continue;
    const res = s.results[occ.comp]?.res;
    if (!res) continue;
    const m = new THREE.Matrix4().fromArray(mul(back, occ.T));
    for (const mesh of res.meshes) {
      if (!mesh) continue;
      const geo = new THREE.BufferGeometry();
      geo.setAttribute('position', new THREE.BufferAttribute(mesh.positions, 3));
      if (mesh.normals.length) geo.setAttribute('normal', new THREE.BufferAttribute(mesh.normals, 3));
      geo.setIndex(new THREE.BufferAttribute(mesh.indices, 1));
      const body = new THREE.Mesh(geo, surface);
      const edgeGeo = new THREE.BufferGeometry();
      edgeGeo.setAttribute('position', new THREE.BufferAttribute(edgesOf(mesh), 3));
      const edges = new THREE.LineSegments(edgeGeo, lines);
      for (const o of [body, edges]) {
        o.matrixAutoUpdate = false;
        o.matrix.copy(m);
        g.add(o);
      }
      used = true;
    }
  }
  if (!used) {
    surface.dispose();
    lines.dispose();
  }
  view.request();
  return true;
}
