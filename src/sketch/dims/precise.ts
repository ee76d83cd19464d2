// Precise input: while a point-placing tool waits for a point and no measurement box exists,
// typing a number opens X (holding what was typed) and Y (the cursor's y), both in the document
// unit; Tab moves between them and Enter clicks exactly there.
import type { LenUnit, V2 } from '../../model/types';
import { isStartKey, evalPrecise } from './dyn';
import { openPrecise } from './tools';

export class PreciseInput {
  x = '';
  y = '';
  /** 0 for X, 1 for Y */
  active: 0 | 1 = 0;
  open = false;
  /** the active box was just entered: the next character replaces its text */
  private fresh = false;
  error: string | null = null;

  /** Opens with the typed character when it starts a number; false otherwise. */
  start(key: string, cursor: V2, unit: LenUnit): boolean {
    if (this.open || !isStartKey(key)) return false;
    const o = openPrecise(key, cursor, unit);
    this.x = o.x;
    this.y = o.y;
    this.active = 0;
    this.open = true;
    this.fresh = false;
    this.error = null;
    return true;
  }

  /** A key while open: characters, Backspace and Tab; true when it was used. */
  key(key: string): boolean {
    if (!this.open) return false;
    const field = this.active === 0 ? 'x' : 'y';
    if (key === 'Tab') {
      this.active = this.active === 0 ? 1 : 0;
      this.fresh = true;
      return true;
    }
    if (key === 'Backspace') {
      this[field] = this.fresh ? '' : this[field].slice(0, -1);
      this.fresh = false;
      return true;
    }
    if (key.length !== 1) return false;
    const ch = key === ',' ? '.' : key;
    this[field] = this.fresh ? ch : this[field] + ch;
    this.fresh = false;
    return true;
  }

  /** The typed point (millimetres), or null with `error` set to the message. */
  commit(params: Record<string, number>, unit: LenUnit): V2 | null {
    const r = evalPrecise(this.x, this.y, params, unit);
    if ('error' in r) {
      this.error = r.error;
      return null;
    }
    this.close();
    return r.p;
  }

  close(): void {
    this.open = false;
    this.x = '';
    this.y = '';
    this.error = null;
  }
}
