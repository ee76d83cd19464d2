// The commands of the sheet-metal kinds: face, flange, contour flange, lofted flange and cut. The
// sheet's thickness, bend radius and K-factor come from the document's sheet-metal style.
import type { SmFlangeFeature } from '../types';
import { latestSketch, selected, solidRegions, type DraftContext } from './context';
import type { KindTables } from './kind';

type SheetKind = 'smFace' | 'smFlange' | 'smContour' | 'smLoft' | 'smCut';

const sheet = (ctx: DraftContext) => ({
  thickness: ctx.sheet.thickness,
  bendRadius: ctx.sheet.bendRadius,
  kFactor: ctx.sheet.kFactor,
});

/** What the Hem button makes of a flange draft: folded flat onto the sheet. */
export const HEM_PRESET: Partial<SmFlangeFeature> = { angle: 180, length: 10, hem: true, bendRadius: 0.5 };

export const SHEET_COMMANDS: KindTables<SheetKind> = {
  smFace: {
    profile: true,
    needsBody: false,
    needsSketch: true,
    pick: 'region',
    editPick: 'region',
    draft(ctx) {
      const sk = latestSketch(ctx);
      return { sketch: sk?.id ?? '', regions: solidRegions(sk).slice(0, 1), ...sheet(ctx), reverse: false };
    },
  },
  smFlange: {
    needsBody: true,
    needsSketch: false,
    pick: 'edge',
    editPick: 'edge',
    draft(ctx) {
      // the edge keeps its body, so a flange on a second sheet bends from that sheet
      const first = selected(ctx, 'edge').find((s) => s.point);
      return { edge: first ? { body: first.body ?? 0, p: [...first.point!] } : null, angle: 90, length: 20 };
    },
  },
  smContour: {
    needsBody: false,
    needsSketch: true,
    pick: 'path',
    editPick: 'path',
    draft: (ctx) => ({
      path: { sketch: latestSketch(ctx)?.id ?? '', geom: [] },
      width: 50,
      ...sheet(ctx),
      flip: false,
    }),
  },
  smLoft: {
    needsBody: false,
    needsSketch: true,
    pick: 'path',
    editPick: 'path',
    draft: (ctx) => ({
      path: { sketch: '', geom: [] },
      path2: { sketch: '', geom: [] },
      thickness: ctx.sheet.thickness,
      flip: false,
      rail: 1,
    }),
  },
  smCut: {
    profile: true,
    needsBody: true,
    needsSketch: true,
    pick: 'region',
    editPick: 'region',
    draft(ctx) {
      const sk = latestSketch(ctx);
      return { sketch: sk?.id ?? '', regions: solidRegions(sk) };
    },
  },
};
