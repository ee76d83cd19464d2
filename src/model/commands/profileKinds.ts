// The commands of the sketch and profile kinds: a 3D sketch, and extrude, revolve, loft, sweep,
// patch, stitch, pipe, coil, rib and emboss.
import type { PathRef } from '../types';
import {
  latestOf,
  latestSketch,
  lineOf,
  newOperation,
  selected,
  singleRegion,
  solidRegions,
  type DraftContext,
} from './context';
import type { KindTables } from './kind';

type ProfileKind =
  'sketch3d' | 'extrude' | 'revolve' | 'loft' | 'sweep' | 'patch' | 'stitch' | 'pipe' | 'coil' | 'rib' | 'emboss';

const sketchId = (ctx: DraftContext): string => latestSketch(ctx)?.id ?? '';

/** The latest sketch with at least one region. */
const withRegions = (ctx: DraftContext) => latestSketch(ctx, (s) => s.regions.length > 0);

const noPath = (): PathRef => ({ sketch: '', geom: [] });

export const PROFILE_COMMANDS: KindTables<ProfileKind> = {
  sketch3d: {
    needsBody: false,
    needsSketch: false,
    pick: 'point3d',
    editPick: 'point3d',
    draft: () => ({ points: [] }),
  },
  extrude: {
    profile: true,
    needsBody: false,
    needsSketch: true,
    pick: 'region',
    editPick: 'region',
    draft(ctx) {
      const sk = latestSketch(ctx);
      const picked = selected(ctx, 'region')
        .filter((s) => sk !== null && s.sketch === sk.id && s.index !== undefined)
        .map((s) => s.index!);
      return {
        sketch: sk?.id ?? '',
        regions: picked.length ? picked : singleRegion(sk),
        distance: 10,
        distance2: 10,
        direction: 'one',
        through: false,
        reverse: false,
        operation: newOperation(ctx),
      };
    },
  },
  revolve: {
    profile: true,
    needsBody: false,
    needsSketch: true,
    pick: 'region',
    editPick: 'region',
    draft(ctx) {
      const sk = latestSketch(ctx);
      return {
        sketch: sk?.id ?? '',
        regions: singleRegion(sk),
        axis: lineOf(sk, (g) => g.construction === true),
        angle: 360,
        reverse: false,
        operation: newOperation(ctx),
      };
    },
  },
  loft: {
    needsBody: false,
    needsSketch: false,
    pick: 'region',
    editPick: 'region',
    draft: (ctx) => ({ sections: [], ruled: false, operation: newOperation(ctx) }),
  },
  sweep: {
    profile: true,
    needsBody: false,
    needsSketch: true,
    pick: 'region',
    editPick: 'region',
    draft(ctx) {
      const sk = withRegions(ctx);
      return { sketch: sk?.id ?? '', regions: singleRegion(sk), path: noPath(), operation: newOperation(ctx) };
    },
  },
  patch: {
    needsBody: false,
    needsSketch: false,
    pick: 'region',
    editPick: 'region',
    draft(ctx) {
      const sk = withRegions(ctx);
      return { sketch: sk?.id ?? '', regions: singleRegion(sk) };
    },
  },
  stitch: {
    needsBody: true,
    needsSketch: false,
    pick: 'face',
    editPick: 'face',
    draft(ctx) {
      const bodies: number[] = [];
      for (const s of selected(ctx, 'face')) {
        const b = s.body ?? 0;
        if (ctx.result?.bodies[b]?.surface && !bodies.includes(b)) bodies.push(b);
      }
      return { bodies, tolerance: 0.01 };
    },
  },
  pipe: {
    needsBody: false,
    needsSketch: false,
    pick: 'path',
    editPick: 'path',
    draft: (ctx) => ({
      path: { sketch: latestOf(ctx, 'sketch3d')?.id ?? '', geom: [] },
      diameter: 20,
      thickness: 2,
      operation: newOperation(ctx),
    }),
  },
  coil: {
    profile: true,
    needsBody: false,
    needsSketch: true,
    pick: 'region',
    editPick: 'region',
    draft(ctx) {
      const sk = latestSketch(ctx);
      return {
        sketch: sk?.id ?? '',
        regions: singleRegion(sk),
        axis: lineOf(sk, (g) => g.axis === true || g.construction === true),
        pitch: 10,
        turns: 5,
        clockwise: false,
        reverse: false,
        operation: newOperation(ctx),
      };
    },
  },
  rib: {
    needsBody: true,
    needsSketch: true,
    pick: 'path',
    editPick: 'path',
    draft: (ctx) => ({ body: 0, path: { sketch: sketchId(ctx), geom: [] }, thickness: 3 }),
  },
  emboss: {
    profile: true,
    needsBody: true,
    needsSketch: true,
    pick: 'region',
    editPick: 'region',
    draft(ctx) {
      const sk = latestSketch(ctx);
      return { sketch: sk?.id ?? '', regions: solidRegions(sk), depth: 1, engrave: false, reverse: false, body: 0 };
    },
  },
};
