// Rectangular and circular patterns and the mirror of the sketch selection. The copies stay tied
// to their source (equal sizes, symmetric about the mirror line), and each operation is one step.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { V2 } from '../../../model/types';
import { MSG } from '../../dims';
import { SketchOps } from '../../ops';
import { SketchIndex } from '../../snap/geom';
import { NOTHING_SELECTED, SelectFirst, selectedEntities } from './selectFirst';
import { rotation } from './transform';
import type { ToolHost } from './types';
import { offeredLength, readLength, readNumber } from './values';

export const COUNT_TOO_LOW = 'The count must be at least 2';
export const GRID_TOO_SMALL = 'Count X × Count Y must be at least 2';
export const MIRROR_LINE = 'Click a line to mirror about';

/** The turns of the copies, in degrees: a full turn shares out evenly, a part turn ends on its angle. */
export function circularAngles(count: number, angle: number): number[] {
  const step = Math.abs(angle - 360) < 1e-9 ? angle / count : angle / (count - 1);
  return Array.from({ length: count - 1 }, (_, i) => (i + 1) * step);
}

/** The shifts of the copies of a grid, every cell but the source's own. */
export function gridShifts(countX: number, spacingX: number, countY: number, spacingY: number): V2[] {
  const out: V2[] = [];
  for (let j = 0; j < countY; j++) {
    for (let i = 0; i < countX; i++) if (i || j) out.push([i * spacingX, j * spacingY]);
  }
  return out;
}

/** The reflection about the line through a and b. */
export function reflection(a: V2, b: V2): (p: V2) => V2 {
  const len = Math.hypot(b[0] - a[0], b[1] - a[1]);
  const u: V2 = [(b[0] - a[0]) / len, (b[1] - a[1]) / len];
  return (p) => {
    const v: V2 = [p[0] - a[0], p[1] - a[1]];
    const k = v[0] * u[0] + v[1] * u[1];
    return [a[0] + 2 * k * u[0] - v[0], a[1] + 2 * k * u[1] - v[1]];
  };
}

/** A count box rounded to a whole number, or the message. */
function readCount(host: ToolHost, text: string): number | string {
  const v = readNumber(host, text);
  return v === null ? MSG.badValue : Math.round(v);
}

export class PatternTools extends SelectFirst {
  readonly tools: readonly SketchTool[] = ['skPatternRect', 'skPatternCirc', 'skMirror'];
  protected picksAfter(host: ToolHost): boolean {
    return host.tool === 'skMirror';
  }

  /** Copies of the selection, one per map, committed as one step. */
  private copies(host: ToolHost, maps: { f: (p: V2) => V2; rot?: number }[]): string | null {
    const ops = new SketchOps(host.sketch, (prefix) => host.newId(prefix));
    const ids = selectedEntities(host);
    for (const { f, rot } of maps) if (!ops.transform(ids, f, { copy: true, rot })) return NOTHING_SELECTED;
    return host.commit(ops.clean()) ? null : MSG.cannotSolve;
  }

  /** Rectangular goes straight to its values once the selection is confirmed. */
  protected confirmedNow(host: ToolHost): void {
    if (host.tool !== 'skPatternRect') return;
    const spacing = offeredLength(host, 20);
    host.openForm({
      fields: [
        { label: 'Count X', text: '3' },
        { label: 'Spacing X', text: spacing },
        { label: 'Count Y', text: '1' },
        { label: 'Spacing Y', text: spacing },
      ],
      at: host.cursor,
      apply: ([cx, sx, cy, sy]) => {
        const nx = readCount(host, cx);
        const ny = readCount(host, cy);
        if (typeof nx === 'string') return nx;
        if (typeof ny === 'string') return ny;
        const dx = readLength(host, sx);
        const dy = readLength(host, sy);
        if (dx === null || dy === null) return MSG.badValue;
        if (nx < 1 || ny < 1 || nx * ny < 2) return GRID_TOO_SMALL;
        const refused = this.copies(
          host,
          gridShifts(nx, dx, ny, dy).map(([x, y]) => ({ f: (p: V2): V2 => [p[0] + x, p[1] + y] })),
        );
        if (!refused) host.setTool('select');
        return refused;
      },
      cancel: () => {
        // back to the selection, which the user may change before confirming again
        this.confirmed = false;
      },
    });
  }

  protected act(host: ToolHost, p: V2): void {
    if (host.tool === 'skMirror') this.mirror(host, p);
    else if (host.tool === 'skPatternCirc') this.circular(host, host.where());
  }

  private circular(host: ToolHost, centre: V2): void {
    host.openForm({
      fields: [
        { label: 'Count', text: '6' },
        { label: 'Angle', text: '360' },
      ],
      at: centre,
      apply: ([countText, angleText]) => {
        const count = readCount(host, countText);
        if (typeof count === 'string') return count;
        if (count < 2) return COUNT_TOO_LOW;
        const angle = readNumber(host, angleText);
        if (angle === null) return MSG.angle;
        return this.copies(
          host,
          circularAngles(count, angle).map((a) => ({ f: rotation(centre, a), rot: (a * Math.PI) / 180 })),
        );
      },
    });
  }

  private mirror(host: ToolHost, p: V2): void {
    const hit = host.hit(p);
    const ix = new SketchIndex(host.sketch);
    const line = hit?.kind === 'entity' ? ix.line(hit.id) : null;
    if (!hit || !line) {
      host.toast(MIRROR_LINE, 'error');
      return;
    }
    const ops = new SketchOps(host.sketch, (prefix) => host.newId(prefix));
    const ids = selectedEntities(host);
    if (!ops.transform(ids, reflection(line[0], line[1]), { copy: true, mirror: true, mirrorLine: hit.id })) {
      host.toast(NOTHING_SELECTED, 'error');
      return;
    }
    if (!host.commit(ops.clean())) {
      host.toast(MSG.cannotSolve, 'error');
      return;
    }
    host.setTool('select');
  }

  protected stepPrompt(host: ToolHost): SketchPrompt | null {
    if (host.tool === 'skMirror') return { step: 'Step 2: click the line to mirror about' };
    if (host.tool === 'skPatternCirc')
      return { step: 'Step 2: click the centre point', tip: 'Then type count and angle' };
    return { step: 'Type the values' };
  }
}

export const patternTools = (): PatternTools => new PatternTools();
