// Move, Copy, Stretch, Rotate and Scale of the sketch selection. Move and Copy take a base point
// and a target (typed as distance and angle too), or a press on the geometry dragged to its new
// place, with a ghost of the selection following the cursor; Move and Stretch then return to
// Select while Copy stays on for more copies. Rotate and Scale take a point, then their value.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { SketchData, V2 } from '../../../model/types';
import { MSG, type DynStage } from '../../dims';
import { SketchOps, type TransformOptions } from '../../ops';
import type { SketchHit } from '../../snap';
import { pointsOf } from '../../ops/work';
import { SketchIndex } from '../../snap/geom';
import { ghostOf, movablePoints, SelectFirst, selectedEntities } from './selectFirst';
import type { Mods, ToolHost } from './types';
import { readNumber } from './values';

const MOVE_BASE: SketchPrompt = { step: 'Step 2: click the base point  ·  or drag the geometry to its new place' };
const COPY_BASE: SketchPrompt = {
  ...MOVE_BASE,
  tip: 'Copy stays on: click again for more copies, OK / Esc when done',
};
const MOVE_TARGET: SketchPrompt = {
  step: 'Step 3: click the new position  ·  or type the distance, Tab, the angle',
  tip: 'The ghost shows where it goes',
};

const sub = (a: V2, b: V2): V2 => [a[0] - b[0], a[1] - b[1]];
const shift =
  (d: V2) =>
  (p: V2): V2 => [p[0] + d[0], p[1] + d[1]];

/** The turn about `c` by `deg` degrees. */
export function rotation(c: V2, deg: number): (p: V2) => V2 {
  const a = (deg * Math.PI) / 180;
  const [cs, sn] = [Math.cos(a), Math.sin(a)];
  return (p) => {
    const [x, y] = sub(p, c);
    return [c[0] + cs * x - sn * y, c[1] + sn * x + cs * y];
  };
}

/**
 * The sketch with the orientation ties of the turned entities following the turn: "horizontal" and
 * "vertical" swap for a quarter turn, stay for a half turn and go for any other angle.
 */
export function turnTies(sketch: SketchData, ids: readonly string[], deg: number): SketchData {
  const rot = (deg * Math.PI) / 180;
  const ix = new SketchIndex(sketch);
  const inside = new Set(ids);
  for (const id of ids) {
    const e = ix.entities.get(id);
    if (e) for (const p of pointsOf(e)) inside.add(p);
  }
  const square = Math.abs(Math.sin(2 * rot)) < 1e-9;
  const swap = Math.abs(Math.sin(rot)) > 0.5;
  const constraints = sketch.constraints.flatMap((c) => {
    if ((c.kind !== 'horizontal' && c.kind !== 'vertical') || !c.refs.every((r) => inside.has(r))) return [c];
    if (!square) return [];
    return [swap ? { ...c, kind: c.kind === 'horizontal' ? ('vertical' as const) : ('horizontal' as const) } : c];
  });
  return { ...sketch, constraints };
}

/** The entities mapped through `f` in place (or copied), as a cleaned sketch; null when none. */
export function transformed(
  host: ToolHost,
  ids: readonly string[],
  f: (p: V2) => V2,
  options: TransformOptions = {},
  from: SketchData = host.sketch,
): SketchData | null {
  const ops = new SketchOps(from, (prefix) => host.newId(prefix));
  return ops.transform([...ids], f, options) ? ops.clean() : null;
}

/**
 * Commits a changed sketch with the moved points held where they were put; when their constraints
 * do not allow that (a horizontal line turned), the solver brings them back as far as needed.
 */
function commitMoved(host: ToolHost, next: SketchData, held: readonly string[]): boolean {
  return host.commit(next, held) || host.commit(next);
}

/** As `commitMoved`, saying so when the sketch cannot be solved at all. */
function commitOrSay(host: ToolHost, next: SketchData, held: readonly string[]): boolean {
  if (commitMoved(host, next, held)) return true;
  host.toast(MSG.cannotSolve, 'error');
  return false;
}

/**
 * What a press on the geometry drags along: the entity, or for a point the selected entity that
 * uses it, else the first entity that does (a press near a line's end still drags the line).
 */
function pressedItem(host: ToolHost, hit: SketchHit): string {
  if (hit.kind === 'entity') return hit.id;
  const users = host.sketch.entities.filter((e) => pointsOf(e).includes(hit.id)).map((e) => e.id);
  return users.find((id) => host.selection.includes(id)) ?? users[0] ?? hit.id;
}

interface Press {
  item: string;
  at: V2;
}

export class TransformTools extends SelectFirst {
  readonly tools: readonly SketchTool[] = ['move', 'copy', 'stretch', 'rotate', 'scale'];
  private base: V2 | null = null;
  /** a press on the geometry that a drag turns into a move */
  private press: Press | null = null;

  protected resetStage(): void {
    this.base = null;
    this.press = null;
  }

  protected dropStage(): boolean {
    if (!this.base) return false;
    this.base = null;
    return true;
  }

  protected dragging(): boolean {
    return this.press !== null;
  }

  protected underWay(): boolean {
    return this.base !== null;
  }

  private dragsGeometry(host: ToolHost): boolean {
    return host.tool === 'move' || host.tool === 'copy';
  }

  protected act(host: ToolHost): void {
    const at = host.where();
    const t = host.tool;
    if (t === 'rotate' || t === 'scale') {
      this.askValue(host, at);
      return;
    }
    if (!this.base) {
      this.base = at;
      return;
    }
    const d = sub(at, this.base);
    if (t === 'stretch') this.stretch(host, d);
    else this.shiftBy(host, selectedEntities(host), d);
  }

  // ---- Move and Copy ----

  private shiftBy(host: ToolHost, ids: readonly string[], d: V2): void {
    const copy = host.tool === 'copy';
    if (Math.hypot(d[0], d[1]) > 1e-9) {
      const next = transformed(host, ids, shift(d), { copy });
      if (next && !commitOrSay(host, next, copy ? [] : movablePoints(host.sketch, ids))) return;
    }
    host.clearBoxes();
    this.base = null;
    if (!copy) host.setTool('select');
  }

  /** A press on the geometry (before or after confirming) may become a drag of it. */
  protected pressItem(host: ToolHost, p: V2, hit: SketchHit, mods: Mods): boolean {
    if (host.tool === 'stretch') {
      // Stretch selects on the press, as Select does
      const sel = host.selection;
      host.setSelection(
        mods.shift ? (sel.includes(hit.id) ? sel.filter((x) => x !== hit.id) : [...sel, hit.id]) : [hit.id],
      );
      return true;
    }
    if (!this.dragsGeometry(host)) return false;
    const at = hit.kind === 'point' ? (new SketchIndex(host.sketch).pos(hit.id) ?? p) : p;
    this.press = { item: pressedItem(host, hit), at };
    return true;
  }

  protected pressConfirmed(host: ToolHost, p: V2): boolean {
    if (this.base || !this.dragsGeometry(host)) return false;
    const hit = host.hit(p);
    return hit ? this.pressItem(host, p, hit, { shift: false, ctrl: false }) : false;
  }

  protected emptyClick(host: ToolHost, shiftHeld: boolean): void {
    if (host.tool === 'stretch' && !shiftHeld) host.setSelection([]);
  }

  protected release(host: ToolHost, p: V2, click: boolean, mods: Mods): void {
    const press = this.press;
    this.press = null;
    if (!press) return;
    if (click) {
      this.click(host, p, mods);
      return;
    }
    const sel = host.selection.includes(press.item) ? [...host.selection] : [...host.selection, press.item];
    host.setSelection(sel);
    this.confirmed = true;
    this.shiftBy(host, selectedEntities(host), sub(host.where(), press.at));
  }

  // ---- Stretch ----

  /** The selected points, or when none the ends of the selected lines, moved by `d` and held. */
  private stretch(host: ToolHost, d: V2): void {
    const s = host.sketch;
    const ix = new SketchIndex(s);
    let ids = host.selection.filter((id) => ix.points.has(id));
    if (!ids.length) {
      ids = [
        ...new Set(
          host.selection.flatMap((id) => {
            const e = ix.entities.get(id);
            return e?.kind === 'line' ? [e.p1, e.p2] : [];
          }),
        ),
      ];
    }
    const free = new Set(ids.filter((id) => id !== 'o' && !ix.points.get(id)!.fixed));
    if (free.size && Math.hypot(d[0], d[1]) > 1e-9) {
      const next: SketchData = {
        ...s,
        points: s.points.map((q) => (free.has(q.id) ? { ...q, x: q.x + d[0], y: q.y + d[1] } : q)),
      };
      if (!host.commit(next, [...free])) {
        host.toast(MSG.cannotSolve, 'error');
        return;
      }
    }
    this.base = null;
    host.setTool('select');
  }

  // ---- Rotate and Scale ----

  private askValue(host: ToolHost, at: V2): void {
    const rotate = host.tool === 'rotate';
    host.openForm({
      fields: [rotate ? { label: 'Angle', text: '90' } : { label: 'Scale factor', text: '2' }],
      at,
      apply: ([text]) => {
        const v = readNumber(host, text);
        if (rotate && v === null) return MSG.angle;
        if (!rotate && (v === null || !(v > 0))) return MSG.positive;
        const ids = selectedEntities(host);
        const next = rotate
          ? transformed(host, ids, rotation(at, v!), { rot: (v! * Math.PI) / 180 }, turnTies(host.sketch, ids, v!))
          : transformed(host, ids, (p) => [at[0] + v! * (p[0] - at[0]), at[1] + v! * (p[1] - at[1])], { scale: v! });
        if (next && !commitMoved(host, next, movablePoints(host.sketch, ids))) return MSG.cannotSolve;
        return null;
      },
    });
  }

  // ---- what the editor shows ----

  stage(host: ToolHost): DynStage | null {
    return this.base && this.dragsGeometry(host) ? { kind: 'polar', from: this.base } : null;
  }

  protected ghost(host: ToolHost): V2[][] {
    if (this.press) {
      const ids = [...new Set([...selectedEntities(host), this.press.item])];
      return ghostOf(host.sketch, ids, shift(sub(host.where(), this.press.at)), host.wpp);
    }
    if (!this.base) return [];
    if (host.tool === 'stretch') return [[this.base, host.where()]];
    return ghostOf(host.sketch, selectedEntities(host), shift(sub(host.where(), this.base)), host.wpp);
  }

  protected stepPrompt(host: ToolHost): SketchPrompt | null {
    switch (host.tool) {
      case 'move':
        return this.base ? MOVE_TARGET : MOVE_BASE;
      case 'copy':
        return this.base ? MOVE_TARGET : COPY_BASE;
      case 'stretch':
        return { step: this.base ? 'Step 3: click the new position' : 'Step 2: click the base point' };
      case 'rotate':
        return { step: 'Step 2: click the centre of rotation', tip: 'Then type the angle' };
      default:
        return { step: 'Step 2: click the base point', tip: 'Then type the scale factor' };
    }
  }
}

export const transformTools = (): TransformTools => new TransformTools();
