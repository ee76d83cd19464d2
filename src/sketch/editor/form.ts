// Named value boxes a tool opens after its clicks (Radius, Angle, Count X …): one text per field,
// Tab and Shift+Tab move between them, Enter applies, Escape closes without applying. A box's
// first keystroke replaces the offered default. An applied form whose values are refused stays
// open with the message.
import type { SketchPrompt } from '../../model/session';
import type { V2 } from '../../model/types';

export interface FormField {
  label: string;
  text: string;
  /** shown while the text is empty */
  placeholder?: string;
}

export interface FormSpec {
  fields: FormField[];
  /** where the boxes stand, in sketch coordinates */
  at: V2;
  /** applies the texts; a message refuses them and keeps the boxes open */
  apply(texts: string[]): string | null;
  /** the boxes closed without applying */
  cancel?(): void;
}

/** "radius", "count and angle", "count x, spacing x, count y and spacing y". */
export function joinLabels(labels: readonly string[]): string {
  const low = labels.map((l) => l.toLowerCase());
  if (!low.length) return 'value';
  if (low.length === 1) return low[0];
  return `${low.slice(0, -1).join(', ')} and ${low[low.length - 1]}`;
}

export class ToolForm {
  spec: FormSpec | null = null;
  texts: string[] = [];
  active = 0;
  error: string | null = null;
  private fresh: boolean[] = [];

  get open(): boolean {
    return this.spec !== null;
  }

  show(spec: FormSpec): void {
    this.spec = spec;
    this.texts = spec.fields.map((f) => f.text);
    this.fresh = spec.fields.map(() => true);
    this.active = 0;
    this.error = null;
  }

  close(): void {
    this.spec = null;
    this.texts = [];
    this.fresh = [];
    this.error = null;
  }

  /** Applies the texts: true when accepted (the boxes close). */
  apply(): boolean {
    const spec = this.spec;
    if (!spec) return true;
    const error = spec.apply([...this.texts]);
    if (error) {
      this.error = error;
      return false;
    }
    if (this.spec === spec) this.close();
    return true;
  }

  cancel(): void {
    const spec = this.spec;
    this.close();
    spec?.cancel?.();
  }

  /** A key while the boxes are open; always used. Gives the refusal message when Enter was refused. */
  key(key: string, shift: boolean): { used: boolean; error?: string } {
    if (!this.spec) return { used: false };
    const n = this.texts.length;
    if (key === 'Enter') return this.apply() ? { used: true } : { used: true, error: this.error ?? undefined };
    if (key === 'Escape') {
      this.cancel();
      return { used: true };
    }
    if (key === 'Tab') {
      this.active = (this.active + (shift ? n - 1 : 1)) % n;
      return { used: true };
    }
    if (key === 'Backspace') {
      this.fresh[this.active] = false;
      this.texts[this.active] = this.texts[this.active].slice(0, -1);
      this.error = null;
      return { used: true };
    }
    if (key.length === 1) {
      this.texts[this.active] = this.fresh[this.active] ? key : this.texts[this.active] + key;
      this.fresh[this.active] = false;
      this.error = null;
      return { used: true };
    }
    return { used: true };
  }

  prompt(): SketchPrompt | null {
    if (!this.spec) return null;
    const labels = this.spec.fields.map((f) => f.label);
    return {
      step: `Type the ${joinLabels(labels)}  ·  Enter applies`,
      tip: labels.length > 1 ? 'Tab jumps to the next box  ·  Esc cancels' : 'Esc cancels',
    };
  }

  /** The boxes as labels: "Label: text", the active one marked. */
  labels(wpp: number): { at: V2; text: string; className: string; title?: string }[] {
    const spec = this.spec;
    if (!spec) return [];
    return spec.fields.map((f, i) => {
      const text = this.texts[i];
      const active = i === this.active;
      return {
        at: [spec.at[0] + 16 * wpp, spec.at[1] - (24 + i * 26) * wpp] as V2,
        text: `${f.label}: ${text || f.placeholder || ''}`,
        className: `sk-box form${active ? ' active' : ''}${active && this.error ? ' error' : ''}`,
        ...(active && this.error ? { title: this.error } : {}),
      };
    });
  }
}
