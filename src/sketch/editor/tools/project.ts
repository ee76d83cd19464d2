// Project Geometry: hovering shows the part edge or face (or 3D sketch point or segment) under the
// cursor highlighted, and what a click would make as a dashed yellow outline in the plane; a
// click projects it into the sketch.
import type { SketchPrompt } from '../../../model/session';
import type { V2 } from '../../../model/types';
import { MSG } from '../../dims';
import { pickOutline, projectPick } from './projectPick';
import type { ModelPick, ModelView, ToolFactory, ToolHost } from './types';

export const projectTool: ToolFactory = () => {
  let hovered: ModelPick | null = null;
  let model: ModelView | null = null;
  const hover = (next: ModelPick | null): void => {
    if (!hovered && !next) return;
    hovered = next;
    model?.hover(next);
  };
  return {
    tools: ['project'],
    picksItems: () => true,
    move(host: ToolHost) {
      model = host.model;
      hover(model?.pick(host.cursor) ?? null);
    },
    click(host: ToolHost, p: V2) {
      model = host.model;
      if (!model) return;
      const pick = model.pick(p);
      const r = projectPick(host.sketch, model.plane, pick, (prefix) => host.newId(prefix));
      if ('error' in r) host.toast(r.error, 'error');
      else if (!host.commit(r.sketch)) host.toast(MSG.cannotSolve, 'error');
    },
    reset() {
      hover(null);
    },
    outline(host: ToolHost) {
      return host.model ? pickOutline(host.model.plane, hovered, host.wpp) : [];
    },
    prompt(): SketchPrompt {
      return {
        step: 'Click a model edge or face, or a 3D sketch point / line, to project it into the sketch',
        tip: 'The yellow dashed outline shows what you get',
      };
    },
  };
};
