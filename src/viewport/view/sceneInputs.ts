// What the 3D view hands the scene besides the bodies, worked out from the design store: which
// sketches show and how each is picked, the work planes, the reference geometry, and the faces and
// edges to highlight. Pure functions of the state, so the rules can be read and tested in one place.
import type { Sel } from '../../model/session';
import type { StoreState } from '../../model/store/state';
import { activeFeatures } from '../../model/store/timeline';
import type { Feature, HoleFeature, SketchFeature, V3 } from '../../model/types';
import { add, cross, normalize, scale } from '../../model/vec';
import type { BodyMesh } from '../../model/report';
import type { Hit } from '../pick/types';
import type { CurvePickKind, RefItem, SketchInput, WorkPlaneInput } from '../scene/inputs';

/** The store fields these rules read. */
export type InputState = Pick<
  StoreState,
  'features' | 'marker' | 'command' | 'selection' | 'mode' | 'editSketchId' | 'env' | 'meshes'
>;

/** The sketch ids a feature consumes: its profile sketch, its path's sketch and its loft sections' sketches. */
function consumedSketches(f: Feature): string[] {
  const r = f as { sketch?: unknown; path?: { sketch?: unknown }; sections?: { sketch: string }[] };
  const out: string[] = [];
  if (typeof r.sketch === 'string') out.push(r.sketch);
  if (typeof r.path?.sketch === 'string') out.push(r.path.sketch);
  for (const s of r.sections ?? []) out.push(s.sketch);
  return out;
}

/** The draft's string-valued field, when it has one. */
function field(draft: Feature | undefined, key: string): unknown {
  return draft ? (draft as unknown as Record<string, unknown>)[key] : undefined;
}

const PICKS_ANY_SKETCH = new Set(['region', 'axis', 'path', 'curves']);

/** The sketches the view draws, with how each is being picked. */
export function sketchInputs(s: InputState): SketchInput[] {
  if (s.env === 'render') return [];
  const features = activeFeatures(s);
  const cmd = s.command;
  const draft = cmd?.draft;
  const pick = cmd?.pick ?? 'none';
  const sketches = features.filter((f): f is SketchFeature => f.type === 'sketch' && !f.suppressed);

  let shown: SketchFeature[];
  if (draft && (draft.type === 'hole' || draft.type === 'patternSketch')) {
    shown = sketches.filter((f) => f.id === field(draft, 'sketch'));
  } else if (cmd && PICKS_ANY_SKETCH.has(pick)) {
    shown = sketches.filter((f) => f.regions.length > 0 || f.geom.length > 0);
  } else {
    shown = sketches.filter((f) => {
      if (f.hidden !== undefined) return !f.hidden;
      const at = features.indexOf(f);
      return !features.slice(at + 1).some((later) => consumedSketches(later).includes(f.id));
    });
  }
  shown = shown.filter((f) => f.id !== (s.mode === 'sketch' ? s.editSketchId : null));

  const showRegions = pick === 'region' || (s.mode === 'model' && !cmd);
  return shown.map((f) => ({
    id: f.id,
    plane: f.plane,
    geom: f.geom,
    regions: f.regions,
    showRegions,
    selectedRegions: selectedRegions(s, f.id),
    curvePick: curvePick(s, f.id),
    selectedCurves: selectedCurves(draft, f.id),
    pickingProfiles: pick === 'region',
  }));
}

function selectedRegions(s: InputState, id: string): number[] {
  const draft = s.command?.draft;
  if (!s.command) {
    return s.selection
      .filter((x) => x.kind === 'region' && x.sketch === id && x.index !== undefined)
      .map((x) => x.index!);
  }
  const out: number[] = [];
  const regions = field(draft, 'regions');
  if (Array.isArray(regions) && field(draft, 'sketch') === id) out.push(...(regions as number[]));
  const sections = field(draft, 'sections');
  if (Array.isArray(sections)) {
    for (const sec of sections as { sketch: string; region: number }[]) if (sec.sketch === id) out.push(sec.region);
  }
  return out;
}

function curvePick(s: InputState, id: string): CurvePickKind | null {
  const cmd = s.command;
  if (!cmd) return null;
  const draft = cmd.draft;
  const hasAxis = typeof field(draft, 'axis') === 'string';
  if (hasAxis && (cmd.pick === 'axis' || cmd.pick === 'region') && field(draft, 'sketch') === id) return 'lines';
  if (draft.type === 'workPlane' && cmd.pick === 'plane') return 'lines';
  if (draft.type === 'workAxis' && cmd.pick === 'axisRef') return 'lines';
  if (cmd.pick === 'path' || cmd.pick === 'curves') return 'curves';
  return null;
}

function selectedCurves(draft: Feature | undefined, id: string): string[] {
  if (!draft) return [];
  const out: string[] = [];
  const path = field(draft, 'path') as { sketch?: string; geom?: string[] } | undefined;
  if (path?.sketch === id) out.push(...(path.geom ?? []));
  const path2 = field(draft, 'path2') as { sketch?: string; geom?: string[] } | undefined;
  if (path2?.sketch === id) out.push(...(path2.geom ?? []));
  if (field(draft, 'sketch') === id) {
    const axis = field(draft, 'axis');
    if (typeof axis === 'string' && axis) out.push(axis);
    const curves = field(draft, 'curves');
    if (Array.isArray(curves)) out.push(...(curves as string[]));
  }
  return out;
}

/** The work planes drawn: visible, unsuppressed, not the one being edited, and the draft's own. */
export function workPlaneInputs(s: InputState): WorkPlaneInput[] {
  if (s.env === 'render') return [];
  const cmd = s.command;
  const out: WorkPlaneInput[] = [];
  for (const f of activeFeatures(s)) {
    if (f.type !== 'workPlane' || f.suppressed || f.hidden || f.id === cmd?.editId) continue;
    const selected = s.selection.some((x) => x.kind === 'plane' && x.work === f.id);
    out.push({ id: f.id, plane: f.plane, selected });
  }
  if (cmd?.draft.type === 'workPlane') out.push({ id: cmd.draft.id, plane: cmd.draft.plane, selected: true });
  return out;
}

/** The box of one body's mesh, or null without vertices. */
function bodyBox(mesh: BodyMesh | undefined): { lo: V3; hi: V3 } | null {
  const p = mesh?.positions;
  if (!p || p.length < 3) return null;
  const lo: V3 = [Infinity, Infinity, Infinity];
  const hi: V3 = [-Infinity, -Infinity, -Infinity];
  for (let i = 0; i < p.length; i += 3) {
    for (let k = 0; k < 3; k++) {
      lo[k] = Math.min(lo[k], p[i + k]);
      hi[k] = Math.max(hi[k], p[i + k]);
    }
  }
  return { lo, hi };
}

/** How far a ray from `o` along `d` runs inside the box (0 when it starts outside or misses). */
export function runInBox(o: V3, d: V3, box: { lo: V3; hi: V3 }): number {
  let near = 0;
  let far = Infinity;
  for (let k = 0; k < 3; k++) {
    if (Math.abs(d[k]) < 1e-12) {
      if (o[k] < box.lo[k] - 1e-9 || o[k] > box.hi[k] + 1e-9) return 0;
      continue;
    }
    const a = (box.lo[k] - o[k]) / d[k];
    const b = (box.hi[k] - o[k]) / d[k];
    near = Math.max(near, Math.min(a, b));
    far = Math.min(far, Math.max(a, b));
  }
  return far > near ? far - near : 0;
}

/** The centres of a hole: its own positions, or the points of its placement sketch. */
function holeCentres(hole: HoleFeature, features: readonly Feature[]): V3[] {
  if (!hole.sketch) return hole.positions;
  const sk = features.find((f): f is SketchFeature => f.id === hole.sketch && f.type === 'sketch');
  if (!sk) return [];
  const y = cross(sk.plane.normal, sk.plane.xDir);
  return sk.geom
    .filter((g) => g.k === 'point' && g.a && !g.construction)
    .map((g) => add(sk.plane.origin, add(scale(sk.plane.xDir, g.a![0]), scale(y, g.a![1]))));
}

/** The cosmetic thread of every centre of a tapped hole that is not modelled, clipped to its body's box. */
function holeThreads(hole: HoleFeature, s: InputState, selected: boolean): RefItem[] {
  const tap = hole.tap;
  if (!tap || tap.modeled) return [];
  const dir = normalize(scale(hole.normal, -1));
  const box = bodyBox(s.meshes[hole.body]);
  const wanted = tap.length && tap.length > 0 ? tap.length : hole.through ? Infinity : hole.depth;
  return holeCentres(hole, activeFeatures(s)).flatMap((origin, i) => {
    // a centre a hair outside the box (on its face) still starts the thread
    const inside = box ? runInBox(add(origin, scale(dir, -1e-6)), dir, box) : wanted;
    const length = Math.min(wanted, inside);
    if (!(length > 0) || !Number.isFinite(length)) return [];
    return [{ id: `${hole.id}:${i}`, kind: 'thread' as const, origin, dir, radius: tap.major / 2, length, selected }];
  });
}

/** Reference geometry: work axes, points, coordinate systems, 3D sketches and cosmetic threads. */
export function refInputs(s: InputState, hovered3d: string | null = null): RefItem[] {
  if (s.env === 'render') return [];
  const cmd = s.command;
  const list = activeFeatures(s).filter((f) => !f.suppressed && f.id !== cmd?.editId);
  if (cmd) list.push(cmd.draft);
  const draftPath = (field(cmd?.draft, 'path') as { sketch?: string } | undefined)?.sketch;
  const out: RefItem[] = [];
  for (const f of list) {
    const isDraft = f === cmd?.draft;
    const hidden = (f as { hidden?: boolean }).hidden === true;
    switch (f.type) {
      case 'workAxis':
        if (!hidden) out.push({ id: f.id, kind: 'axis', origin: f.origin, dir: f.dir, selected: isDraft });
        break;
      case 'workPoint':
        if (!hidden) out.push({ id: f.id, kind: 'point', point: f.point, selected: isDraft });
        break;
      case 'ucs':
        if (!hidden)
          out.push({ id: f.id, kind: 'ucs', origin: f.origin, xDir: f.xDir, yDir: f.yDir, selected: isDraft });
        break;
      case 'sketch3d': {
        if (hidden) break;
        const selected = isDraft || f.id === draftPath || f.id === hovered3d;
        out.push({ id: f.id, kind: 'poly', points: f.points, selected });
        break;
      }
      case 'thread':
        if (!f.modeled && f.length > 0) {
          out.push({
            id: f.id,
            kind: 'thread',
            origin: f.origin,
            dir: f.axis,
            radius: f.radius,
            length: f.length,
            selected: isDraft,
          });
        }
        break;
      case 'hole':
        out.push(...holeThreads(f, s, isDraft));
        break;
      default:
        break;
    }
  }
  return out;
}

/** One face or edge to highlight. */
export interface HighlightItem {
  kind: 'face' | 'edge';
  body: number;
  index: number;
  /** drawn in the hover colour rather than the selection colour */
  hover?: boolean;
}

/** The selected faces and edges and the hovered one; nothing in the render studio. */
export function highlightItems(
  s: Pick<InputState, 'selection' | 'env'>,
  hover: Hit | null,
  draftRefs: readonly HighlightItem[] = [],
): HighlightItem[] {
  if (s.env === 'render') return [];
  const picked = (x: Sel) => (x.kind === 'face' || x.kind === 'edge') && x.body !== undefined && x.index !== undefined;
  const out: HighlightItem[] = s.selection
    .filter(picked)
    .map((x) => ({ kind: x.kind as 'face' | 'edge', body: x.body!, index: x.index! }));
  out.push(...draftRefs);
  if (
    hover &&
    (hover.kind === 'face' || hover.kind === 'edge') &&
    hover.body !== undefined &&
    hover.index !== undefined
  ) {
    out.push({ kind: hover.kind, body: hover.body, index: hover.index, hover: true });
  }
  return out;
}

/** Whether the origin planes show: asked for, or while a sketch plane is chosen, in the part's own environments. */
export function originPlanesShown(s: Pick<StoreState, 'showOriginPlanes' | 'pickingSketchPlane' | 'env'>): boolean {
  return (s.env === 'model' || s.env === 'sheet') && (s.showOriginPlanes || s.pickingSketchPlane);
}

/** Ghost bodies while profiles are picked: a draft with regions, or a loft with sections. */
export function ghostShown(s: Pick<StoreState, 'command'>): boolean {
  const d = s.command?.draft;
  return Array.isArray(field(d, 'regions')) || (d?.type === 'loft' && Array.isArray(d.sections));
}
