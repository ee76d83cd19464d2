// The HTML labels of the sketch editor: dimension values, constraint glyphs and read-outs. Names,
// expressions and texts come from the user and from opened files, so they are always set as
// text, never parsed as markup.
export interface LabelSpec {
  text: string;
  /** the tooltip */
  title?: string;
  className?: string;
}

/** A label element holding `text` as plain text. */
export function makeLabel(doc: Document, spec: LabelSpec): HTMLDivElement {
  const el = doc.createElement('div');
  setLabel(el, spec);
  return el;
}

/** Updates a label's text, tooltip and class, as plain text. */
export function setLabel(el: HTMLElement, spec: LabelSpec): void {
  if (el.textContent !== spec.text) el.textContent = spec.text;
  if (spec.title !== undefined) el.title = spec.title;
  else el.removeAttribute('title');
  if (spec.className !== undefined) el.className = spec.className;
}
