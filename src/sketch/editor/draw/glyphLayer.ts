// The constraint glyphs as HTML icons in the editor's label layer: one icon per placed relation,
// kept between redraws and reused by position in the list, moved on every rendered frame to its
// anchor's screen position plus its pixel offset. A click on a glyph selects its relation (Shift
// adds it to the selection).
import type { ConstraintKind, V2 } from '../../../model/types';
import { makeGlyphIcon, type GlyphPlace } from '../../dims';

export class GlyphLayer {
  private readonly icons: { el: HTMLDivElement; kind: ConstraintKind }[] = [];
  private places: readonly GlyphPlace[] = [];

  constructor(
    private readonly layer: HTMLElement,
    private readonly pick: (constraint: string, add: boolean) => void,
  ) {}

  /** Shows `places` (none hides every glyph); `selected` relations are highlighted. */
  show(places: readonly GlyphPlace[], selected: ReadonlySet<string>): void {
    this.places = places;
    places.forEach((g, i) => {
      let icon = this.icons[i];
      if (!icon || icon.kind !== g.kind) {
        icon?.el.remove();
        const el = makeGlyphIcon(this.layer.ownerDocument, g.kind);
        el.addEventListener('pointerdown', this.onPress);
        this.layer.appendChild(el);
        icon = { el, kind: g.kind };
        this.icons[i] = icon;
      }
      icon.el.dataset.constraint = g.constraint;
      icon.el.dataset.kind = g.kind;
      icon.el.classList.toggle('selected', selected.has(g.constraint));
      icon.el.style.display = '';
    });
    for (let i = places.length; i < this.icons.length; i++) this.icons[i].el.style.display = 'none';
  }

  /** Moves every shown glyph to its anchor's screen position. */
  place(screenOf: (p: V2) => { x: number; y: number }): void {
    this.places.forEach((g, i) => {
      const s = screenOf(g.at);
      const el = this.icons[i].el;
      el.style.transform = `translate(${Math.round(s.x + g.px[0])}px, ${Math.round(s.y + g.px[1])}px) translate(-50%, -50%)`;
    });
  }

  dispose(): void {
    for (const icon of this.icons) icon.el.remove();
    this.icons.length = 0;
  }

  private readonly onPress = (e: PointerEvent): void => {
    const id = (e.currentTarget as HTMLElement).dataset.constraint;
    if (e.button !== 0 || !id) return;
    e.stopPropagation();
    e.preventDefault();
    this.pick(id, e.shiftKey);
  };
}
