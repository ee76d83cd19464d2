// Typed expressions: the text of every number field and sketch dimension. Expressions come from
// the user and from opened files, so they are read by a small parser of their own and never run
// as code. The text first has its units resolved (decimal commas, mixed numbers such as 1 1/4,
// unit words, degree marks), then names are looked up and the arithmetic is evaluated. Anything
// outside the grammar, and any result that is not a finite number, has no value (null).

/** Millimetres per unit word; inch words are matched before "cm" and "mm". */
const UNIT_WORDS: readonly [RegExp, number][] = [
  [/([0-9)])\s*(inch|in|")(?![A-Za-z0-9_])/gi, 25.4],
  [/([0-9)])\s*(cm)(?![A-Za-z0-9_])/gi, 10],
  [/([0-9)])\s*(mm)(?![A-Za-z0-9_])/gi, 1],
];

const DEG = Math.PI / 180;
const arg0 = (a: number[]) => (a.length > 0 ? a[0] : NaN);

/** The functions of expressions; sin, cos and tan take degrees, the inverses answer degrees. */
const FUNCTIONS: Readonly<Record<string, (args: number[]) => number>> = {
  sqrt: (a) => Math.sqrt(arg0(a)),
  abs: (a) => Math.abs(arg0(a)),
  min: (a) => (a.length ? Math.min(...a) : NaN),
  max: (a) => (a.length ? Math.max(...a) : NaN),
  round: (a) => Math.round(arg0(a)),
  floor: (a) => Math.floor(arg0(a)),
  ceil: (a) => Math.ceil(arg0(a)),
  sin: (a) => Math.sin(arg0(a) * DEG),
  cos: (a) => Math.cos(arg0(a) * DEG),
  tan: (a) => Math.tan(arg0(a) * DEG),
  atan: (a) => Math.atan(arg0(a)) / DEG,
  asin: (a) => Math.asin(arg0(a)) / DEG,
  acos: (a) => Math.acos(arg0(a)) / DEG,
};
const CONSTANTS: Readonly<Record<string, number>> = { pi: Math.PI };

const has = (o: object, k: string) => Object.prototype.hasOwnProperty.call(o, k);

/** True for the names of functions and constants. */
export function isBuiltinName(name: string): boolean {
  return has(FUNCTIONS, name) || has(CONSTANTS, name);
}

/**
 * Rewrites the units of a typed text for a result in the unit of `unitMm` millimetres: decimal
 * commas become points, mixed numbers become sums, unit words become factors (or vanish when they
 * are the result's unit) and degree marks vanish.
 */
export function resolveUnits(text: string, unitMm: number): string {
  let t = text.replace(/(\d),(\d)/g, '$1.$2');
  t = t.replace(/(?<![A-Za-z0-9_.])(\d+(?:\.\d*)?)\s+(\d+)\s*\/\s*(\d+)/g, '($1+$2/$3)');
  for (const [re, mm] of UNIT_WORDS) {
    t = t.replace(re, (_m, before: string) => (mm === unitMm ? before : `${before}*(${mm}/${unitMm})`));
  }
  t = t.replace(/([0-9)])\s*(deg|°)/gi, '$1').replace(/°/g, '');
  return t.trim();
}

/** Parameter names an expression uses: lower case, in order, repeats kept, builtins left out. */
export function exprRefs(text: string): string[] {
  const names = resolveUnits(text, 1).match(/[A-Za-z_][A-Za-z0-9_]*/g) ?? [];
  return names.map((n) => n.toLowerCase()).filter((n) => !isBuiltinName(n));
}

type Token = { t: 'num'; v: number } | { t: 'name'; v: string } | { t: 'op'; v: string; tight: boolean }; // tight: no white space since the previous token

const NUM = /\d+\.?\d*|\.\d+/y;
const NAME = /[A-Za-z_][A-Za-z0-9_]*/y;

/** Splits the resolved text into tokens; null when a character or number is not allowed. */
function tokenize(s: string): Token[] | null {
  const out: Token[] = [];
  let i = 0;
  let spaced = true;
  while (i < s.length) {
    const c = s[i];
    if (/\s/.test(c)) {
      spaced = true;
      i++;
      continue;
    }
    NUM.lastIndex = i;
    NAME.lastIndex = i;
    const num = NUM.exec(s);
    const name = num ? null : NAME.exec(s);
    if (num) {
      if (/^0\d/.test(num[0])) return null; // 05, 007: a leading zero before further digits
      out.push({ t: 'num', v: Number(num[0]) });
      i += num[0].length;
    } else if (name) {
      out.push({ t: 'name', v: name[0].toLowerCase() });
      i += name[0].length;
    } else if ('+-*/(),^'.includes(c)) {
      out.push({ t: 'op', v: c, tight: !spaced });
      i++;
    } else {
      return null;
    }
    spaced = false;
  }
  return out;
}

class Invalid extends Error {}

/** Deep enough for any typed text; deeper nesting is refused rather than overflowing the stack. */
const MAX_DEPTH = 200;

class Parser {
  private i = 0;
  private depth = 0;
  constructor(
    private readonly toks: Token[],
    private readonly vars: Readonly<Record<string, number>>,
  ) {}

  private peek(): Token | undefined {
    return this.toks[this.i];
  }
  private isOp(v: string): boolean {
    const k = this.toks[this.i];
    return k !== undefined && k.t === 'op' && k.v === v;
  }
  private expect(v: string): void {
    if (!this.isOp(v)) throw new Invalid();
    this.i++;
  }
  private enter(): void {
    if (++this.depth > MAX_DEPTH) throw new Invalid();
  }

  parseAll(): number {
    const v = this.comma();
    if (this.i !== this.toks.length) throw new Invalid(); // values side by side, or a stray ")"
    return v;
  }

  /** A list separated by commas outside a call yields its last value. */
  private comma(): number {
    let v = this.sum();
    while (this.isOp(',')) {
      this.i++;
      v = this.sum();
    }
    return v;
  }

  private sum(): number {
    let v = this.product();
    for (;;) {
      if (this.isOp('+')) {
        this.i++;
        v += this.product();
      } else if (this.isOp('-')) {
        this.i++;
        v -= this.product();
      } else return v;
    }
  }

  private product(): number {
    let v = this.unary().v;
    for (;;) {
      if (this.isOp('*')) {
        this.i++;
        v *= this.unary().v;
      } else if (this.isOp('/')) {
        this.i++;
        v /= this.unary().v;
      } else return v;
    }
  }

  /** A signed operand; a sign may not stand right before the base of a power (-2^2 is refused). */
  private unary(): { v: number; power: boolean } {
    const k = this.peek();
    if (k && k.t === 'op' && (k.v === '+' || k.v === '-')) {
      const prev = this.toks[this.i - 1];
      if (k.tight && prev && prev.t === 'op' && prev.v === k.v) throw new Invalid(); // 2--3, 2++3
      this.i++;
      this.enter();
      const inner = this.unary();
      this.depth--;
      if (inner.power) throw new Invalid();
      return { v: k.v === '-' ? -inner.v : inner.v, power: false };
    }
    return this.power();
  }

  /** base ^ exponent, grouping from the right: 2^3^2 is 2^9. */
  private power(): { v: number; power: boolean } {
    const base = this.primary();
    if (!this.isOp('^')) return { v: base, power: false };
    this.i++;
    this.enter();
    const exp = this.unary();
    this.depth--;
    return { v: Math.pow(base, exp.v), power: true };
  }

  private primary(): number {
    const k = this.peek();
    if (!k) throw new Invalid();
    if (k.t === 'num') {
      this.i++;
      return k.v;
    }
    if (k.t === 'op') {
      if (k.v !== '(') throw new Invalid();
      this.i++;
      this.enter();
      const v = this.comma();
      this.depth--;
      this.expect(')');
      return v;
    }
    this.i++;
    const name = k.v;
    if (has(this.vars, name)) {
      // a parameter shadows a builtin; one without a number (null from a file) has no value, not 0
      const v: unknown = this.vars[name];
      return typeof v === 'number' ? v : NaN;
    }
    if (has(CONSTANTS, name)) return CONSTANTS[name];
    if (!has(FUNCTIONS, name)) throw new Invalid();
    if (!this.isOp('(')) return NaN; // a function name without a call has no value
    this.i++;
    this.enter();
    const args: number[] = [];
    if (!this.isOp(')')) {
      args.push(this.sum());
      while (this.isOp(',')) {
        this.i++;
        args.push(this.sum());
      }
    }
    this.depth--;
    this.expect(')');
    return FUNCTIONS[name](args);
  }
}

/**
 * Evaluates a typed expression. `variables` maps lower-case parameter names to values; plain
 * numbers are in the unit of `unitMm` millimetres, and explicit units are converted to it.
 * Returns null for invalid text and for results that are not finite.
 */
export function evalExpr(text: string, variables: Readonly<Record<string, number>> = {}, unitMm = 1): number | null {
  if (typeof text !== 'string') return null;
  const resolved = resolveUnits(text, unitMm);
  if (resolved === '') return null;
  const toks = tokenize(resolved);
  if (!toks) return null;
  try {
    const v = new Parser(toks, variables).parseAll();
    return Number.isFinite(v) ? v : null;
  } catch (e) {
    if (e instanceof Invalid) return null;
    throw e;
  }
}
