// The commands of the dress-up and body kinds: fillet, chamfer, shell, face draft, thread, split,
// combine, move bodies, thicken/offset, delete face, hole and mirror. All of them work on a body.
import type { V3 } from '../types';
import { latestSketch, latestSolid, pointCount, selected, subRefs, type DraftContext } from './context';
import type { KindTables } from './kind';

type BodyKind =
  | 'fillet'
  | 'chamfer'
  | 'shell'
  | 'draft'
  | 'thread'
  | 'split'
  | 'combine'
  | 'moveBody'
  | 'thicken'
  | 'deleteFace'
  | 'hole'
  | 'mirror';

const ZERO = (): V3 => [0, 0, 0];

/** The sketch whose points a new hole drills at: one with points that no hole or pattern uses yet. */
function holeSketch(ctx: DraftContext) {
  const used = new Set(
    ctx.features.flatMap((f) => ((f.type === 'hole' || f.type === 'patternSketch') && f.sketch ? [f.sketch] : [])),
  );
  return latestSketch(ctx, (s) => !s.suppressed && !used.has(s.id) && pointCount(s) > 0);
}

/** Where a new hole goes: at the clicked point of a selected planar face, else at a sketch's points. */
function holePlace(ctx: DraftContext) {
  const face = selected(ctx, 'face').find((s) => s.normal && s.point);
  if (face) return { body: face.body ?? 0, positions: [[...face.point!] as V3], normal: [...face.normal!] as V3 };
  const sk = holeSketch(ctx);
  if (sk) return { body: 0, sketch: sk.id, positions: [], normal: [...sk.plane.normal] as V3 };
  return { body: 0, positions: [], normal: [0, 0, 1] as V3 };
}

const body = { needsBody: true, needsSketch: false } as const;
/** a body kind whose picks are made on the part without its own preview */
const onBase = { ...body, pickOnBase: true } as const;

export const BODY_COMMANDS: KindTables<BodyKind> = {
  fillet: {
    ...onBase,
    pick: 'edge',
    editPick: 'edge',
    draft: (ctx) => ({ edges: subRefs(ctx, 'edge'), radius: 2 }),
  },
  chamfer: {
    ...onBase,
    pick: 'edge',
    editPick: 'edge',
    draft: (ctx) => ({ edges: subRefs(ctx, 'edge'), distance: 1 }),
  },
  shell: {
    ...onBase,
    pick: 'face',
    editPick: 'face',
    draft: (ctx) => ({ faces: subRefs(ctx, 'face'), thickness: 2 }),
  },
  draft: {
    ...onBase,
    pick: 'face',
    editPick: 'face',
    originPlanes: true,
    // pulled straight up from the ground plane: the view is Y-up
    draft: () => ({ faces: [], pull: [0, 1, 0], angle: 3, fixedOrigin: ZERO(), fixedNormal: [0, 1, 0] }),
  },
  thread: {
    ...onBase,
    pick: 'cylinder',
    editPick: 'cylinder',
    draft: () => ({
      body: 0,
      origin: ZERO(),
      axis: [0, 0, 1],
      radius: 0,
      pitch: 1.25,
      length: 10,
      external: true,
      modeled: false,
      designation: '',
    }),
  },
  split: {
    ...onBase,
    pick: 'plane',
    editPick: 'plane',
    originPlanes: true,
    draft: () => ({ body: 0, origin: ZERO(), normal: [1, 0, 0], keep: 'both' }),
  },
  combine: {
    ...onBase,
    pick: 'none',
    draft: () => ({ base: 0, tools: [1], operation: 'join', keepTools: false }),
    // the base receives the result and cannot be one of its own tools
    settle: (d, patch) => (patch.base === undefined ? d : { ...d, tools: d.tools.filter((t) => t !== d.base) }),
  },
  moveBody: {
    ...onBase,
    pick: 'face',
    draft: (ctx) => ({
      body: ctx.selection.find((s) => s.body !== undefined)?.body ?? 0,
      translate: ZERO(),
      rotateAxis: [0, 0, 1],
      rotateOrigin: ZERO(),
      angle: 0,
      copy: false,
    }),
  },
  thicken: {
    ...onBase,
    pick: 'face',
    editPick: 'face',
    draft: (ctx) => ({ faces: subRefs(ctx, 'face'), body: 0, distance: 2, mode: 'face' }),
  },
  deleteFace: {
    ...onBase,
    pick: 'face',
    editPick: 'face',
    draft: (ctx) => ({ faces: subRefs(ctx, 'face') }),
  },
  hole: {
    ...body,
    pick: 'facePoint',
    editPick: 'facePoint',
    draft: (ctx) => ({
      ...holePlace(ctx),
      diameter: 6.6,
      depth: 10,
      through: false,
      holeType: 'simple',
      cbDiameter: 11,
      cbDepth: 6.4,
      csDiameter: 13,
      csAngle: 90,
      drillPoint: true,
    }),
  },
  mirror: {
    ...onBase,
    pick: 'plane',
    editPick: 'plane',
    originPlanes: true,
    draft(ctx) {
      const solid = latestSolid(ctx);
      return { features: solid ? [solid.id] : [], body: 0, origin: ZERO(), normal: [1, 0, 0], merge: true };
    },
  },
};
