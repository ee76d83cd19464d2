// The "Aligned", "Horiz." and "Vert." buttons under a new point pair's value box: each runs the
// sketch action that measures the pair that way. The strip lives in the editor's label layer; it
// takes its own presses (the view leaves presses inside `.sk-kinds` alone).
import { runAction } from '../../../model/actions';
import type { ConstraintKind } from '../../../model/types';

/** The buttons in order: the kind each shows as chosen, its label and its action. */
const KIND_BUTTONS: readonly { kind: ConstraintKind; label: string; action: string }[] = [
  { kind: 'distance', label: 'Aligned', action: 'sketch.dimAligned' },
  { kind: 'hDistance', label: 'Horiz.', action: 'sketch.dimHorizontal' },
  { kind: 'vDistance', label: 'Vert.', action: 'sketch.dimVertical' },
];

export class KindButtons {
  readonly el: HTMLDivElement;
  private readonly buttons: HTMLButtonElement[];

  /** `after` runs once a button's action ran, so the editor redraws. */
  constructor(doc: Document, after: () => void) {
    this.el = doc.createElement('div');
    this.el.className = 'sk-kinds';
    this.el.dataset.testid = 'dim-kinds';
    this.el.style.display = 'none';
    this.buttons = KIND_BUTTONS.map((b) => {
      const btn = doc.createElement('button');
      btn.type = 'button';
      btn.textContent = b.label;
      btn.addEventListener('pointerdown', (e) => e.stopPropagation());
      btn.addEventListener('click', (e) => {
        e.stopPropagation();
        runAction(b.action, { via: 'click' });
        after();
      });
      this.el.appendChild(btn);
      return btn;
    });
  }

  /** Shows the strip at screen position `at` with `kind` marked, or hides it (null). */
  show(at: { x: number; y: number } | null, kind: ConstraintKind | null): void {
    if (!at) {
      this.el.style.display = 'none';
      return;
    }
    this.el.style.display = '';
    this.el.style.transform = `translate(${Math.round(at.x)}px, ${Math.round(at.y)}px) translate(-50%, 0)`;
    this.buttons.forEach((btn, i) => btn.classList.toggle('on', KIND_BUTTONS[i].kind === kind));
  }
}
