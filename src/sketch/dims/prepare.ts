// Names and expressions of dimensions, settled on every commit. Unnamed dimensions are named
// d0, d1 ... after the largest number in use; then every driving dimension with an expression is
// evaluated after the dimensions it names, and takes the value. An expression that names itself,
// an unknown name or a cycle, or gives no positive length, cannot be evaluated: a strict pass
// reports the first such dimension; the ordinary pass removes the expression and keeps the value.
import { evalExpr, exprRefs } from '../../model/expr';
import { DIMENSION_KINDS, type SketchData, type SkConstraint } from '../../model/types';
import { MM_PER } from '../../model/units';
import { SketchIndex } from '../snap/geom';
import { measure } from './measure';

export const isDimension = (c: SkConstraint): boolean => DIMENSION_KINDS.includes(c.kind);
export const isLengthDim = (c: SkConstraint): boolean => isDimension(c) && c.kind !== 'angle';

export type PrepareResult =
  | { ok: true; sketch: SketchData; /** names whose expression was removed */ dropped: string[] }
  | { ok: false; /** the first dimension whose expression cannot be evaluated */ failed: string };

/** The message of a strict pass that failed on dimension `name`. */
export const exprFailMessage = (name: string): string =>
  `Expression of ${name} cannot be evaluated (circular reference?)`;

/** The info message naming the expressions an ordinary pass removed, or null. */
export function droppedExprMessage(names: readonly string[]): string | null {
  if (!names.length) return null;
  return names.length === 1
    ? `Expression of ${names[0]} could not be evaluated and was removed (it keeps its value)`
    : `Expressions of ${names.join(', ')} could not be evaluated and were removed (they keep their values)`;
}

const NAME_NUMBER = /^d(\d+)$/i;

/** Names the unnamed dimensions and evaluates the expressions of the driving ones. */
export function prepareDims(sketch: SketchData, strict = false): PrepareResult {
  let next = 0;
  for (const c of sketch.constraints) {
    const m = c.name ? NAME_NUMBER.exec(c.name) : null;
    if (m) next = Math.max(next, Number(m[1]) + 1);
  }
  const cons = sketch.constraints.map((c) => (isDimension(c) && !c.name ? { ...c, name: `d${next++}` } : c));
  const work: SketchData = { ...sketch, constraints: cons };
  const ix = new SketchIndex(work);

  const byName = new Map<string, number>();
  cons.forEach((c, i) => {
    if (isDimension(c) && c.name && !byName.has(c.name.toLowerCase())) byName.set(c.name.toLowerCase(), i);
  });
  const values = cons.map((c) => (c.driven ? (measure(work, c, ix) ?? c.value ?? 0) : (c.value ?? 0)));
  const hasExpr = (i: number) => isDimension(cons[i]) && !cons[i].driven && !!cons[i].expr;

  const state = new Array<0 | 1 | 2>(cons.length).fill(0); // 0 new, 1 on the stack, 2 settled
  const failed = new Set<number>();
  const stack: number[] = [];
  const visit = (i: number): void => {
    state[i] = 1;
    stack.push(i);
    const c = cons[i];
    const vars: Record<string, number> = {};
    let ok = true;
    for (const ref of exprRefs(c.expr as string)) {
      const j = byName.get(ref);
      if (j === undefined || j === i) {
        ok = false;
        continue;
      }
      if (hasExpr(j)) {
        if (state[j] === 1) {
          for (let k = stack.indexOf(j); k < stack.length; k++) failed.add(stack[k]);
          ok = false;
          continue;
        }
        if (state[j] === 0) visit(j);
      }
    }
    const unitMm = isLengthDim(c) && c.exprUnit === 'in' ? MM_PER.in : 1;
    if (ok && !failed.has(i)) {
      for (const [name, j] of byName) vars[name] = isLengthDim(cons[j]) ? values[j] / unitMm : values[j];
      const v = evalExpr(c.expr as string, vars, unitMm);
      if (v === null || (isLengthDim(c) && !(v > 0))) failed.add(i);
      else values[i] = v * unitMm;
    } else failed.add(i);
    stack.pop();
    state[i] = 2;
  };
  for (let i = 0; i < cons.length; i++) if (hasExpr(i) && state[i] === 0) visit(i);

  if (strict) {
    for (let i = 0; i < cons.length; i++) if (failed.has(i)) return { ok: false, failed: cons[i].name as string };
  }
  const dropped: string[] = [];
  const out = cons.map((c, i) => {
    if (!hasExpr(i)) return c;
    if (failed.has(i)) {
      dropped.push(c.name as string);
      const rest = { ...c };
      delete rest.expr;
      delete rest.exprUnit;
      return rest;
    }
    return values[i] === c.value ? c : { ...c, value: values[i] };
  });
  return { ok: true, sketch: { ...sketch, constraints: out }, dropped };
}
