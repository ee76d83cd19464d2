// The Text tool: a click places the start of the baseline, then the "Text" and "Height" boxes
// ask for the words and the cap height. The boxes stay open while the text is blank or the
// height is not a positive length.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { LenUnit, V2 } from '../../../model/types';
import { fmtLenEdit, niceLen } from '../../../model/units';
import { dimParams, evalLength, MSG } from '../../dims';
import { ClickTool, draftOf } from './shapeKit';
import type { Click, ToolFactory, ToolHandler, ToolHost } from './types';

export const DEFAULT_TEXT = 'VimREK';
/** Cap height offered for a new text (mm; an inch document gets the nearest round inch value). */
const DEFAULT_HEIGHT = 10;
export const BLANK_TEXT = 'Type the text';

/** The offered height as the document unit shows it. */
export const defaultHeightText = (unit: LenUnit): string => fmtLenEdit(niceLen(DEFAULT_HEIGHT, unit), unit);

class TextTool extends ClickTool implements ToolHandler {
  readonly tools: readonly SketchTool[] = ['text'];

  click(host: ToolHost): void {
    const at = host.here();
    host.clearBoxes();
    host.openForm({
      fields: [
        { label: 'Text', text: DEFAULT_TEXT },
        { label: 'Height', text: defaultHeightText(host.units) },
      ],
      at: at.p,
      apply: ([text, height]) => this.apply(host, at, text, height),
    });
  }

  private apply(host: ToolHost, at: Click, text: string, heightText: string): string | null {
    if (!text.trim()) return BLANK_TEXT;
    const size = evalLength(heightText, dimParams(host.sketch, host.units), host.units);
    if (size === null || !(size > 0)) return MSG.positive;
    const d = draftOf(host);
    d.entity('tx', { kind: 'text', p: d.place(at), text, size });
    return host.commit(d.sketch) ? null : MSG.cannotSolve;
  }

  prompt(): SketchPrompt {
    return { step: 'Click where the text starts', tip: 'Then type the text and its height' };
  }

  preview(): V2[][] {
    return [];
  }
}

export const textTool: ToolFactory = () => new TextTool();
