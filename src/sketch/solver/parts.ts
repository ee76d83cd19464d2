// The independent parts of a sketch's equation system: equations grouped so that no two parts
// read the same variable. The solver, its sparsity patterns and the rank count all work part by
// part, so the record lives apart from each of them.
import { zeros } from './arrays';
import type { Residual } from './residuals';

/** A set of equations and the variables they read, closed under sharing a variable. */
export interface Part {
  eqs: Residual[];
  vars: number[];
}

/** Splits the equations into independent parts; equations that read no variable are returned apart. */
export function splitParts(n: number, eqs: Residual[]): { parts: Part[]; constant: Residual[] } {
  const parent = zeros(n);
  for (let i = 0; i < n; i++) parent[i] = i;
  const find = (i: number): number => {
    while (parent[i] !== i) {
      parent[i] = parent[parent[i]];
      i = parent[i];
    }
    return i;
  };
  for (let i = 0; i < eqs.length; i++) {
    const vs = eqs[i].vars;
    for (let k = 1; k < vs.length; k++) {
      const a = find(vs[0]);
      const b = find(vs[k]);
      if (a !== b) parent[a] = b;
    }
  }
  const byRoot = new Map<number, Part>();
  const constant: Residual[] = [];
  for (let i = 0; i < eqs.length; i++) {
    const e = eqs[i];
    if (e.vars.length === 0) {
      constant.push(e);
      continue;
    }
    const root = find(e.vars[0]);
    let p = byRoot.get(root);
    if (!p) byRoot.set(root, (p = { eqs: [], vars: [] }));
    p.eqs.push(e);
  }
  const seen = zeros(n);
  for (const p of byRoot.values()) {
    for (let i = 0; i < p.eqs.length; i++) {
      const vs = p.eqs[i].vars;
      for (let t = 0; t < vs.length; t++) {
        const k = vs[t];
        if (!seen[k]) {
          seen[k] = 1;
          p.vars.push(k);
        }
      }
    }
  }
  return { parts: [...byRoot.values()], constant };
}
