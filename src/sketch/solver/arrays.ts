// Plain number arrays for the solver's per-call structures. Engines allocate a small typed array
// far more slowly than a plain array (a separate backing store each time), and the solver builds
// a few dozen of them on every pointer move of a drag.

/** An array of n zeros. */
export function zeros(n: number): number[] {
  return new Array<number>(n).fill(0);
}

/** An array of n copies of x. */
export function filled(n: number, x: number): number[] {
  return new Array<number>(n).fill(x);
}
