// The projection of an assembly drawing's views: the service rebuilds every visible component once
// and projects the placed bodies together, one answer per view in request order.
import type { ViewRequest } from '../../kernel/api';
import { activeSheet } from '../../drawing/store';
import type { ViewLines } from '../../model/report';
import { useStore } from '../../model/store';
import { assemblyRequest, call } from '../kernel';
import { trackProjection } from './live';

export const NO_PARTS = 'the assembly has no parts yet';

const modelViewCount = () => activeSheet()?.views.filter((v) => v.kind !== 'flat').length ?? 0;

/** Projects the views of the open assembly; an empty assembly answers no lines, said once. */
export function projectAssembly(views: readonly ViewRequest[]): Promise<ViewLines[]> {
  const full = views.length >= modelViewCount();
  return trackProjection(full, async () => {
    const req = assemblyRequest();
    if (!req || !req.insts.length) {
      // one message for the whole redraw: every view fails for the same reason
      useStore.getState().toast(NO_PARTS, 'error');
      return views.map(() => ({ lines: [], error: null }));
    }
    const answer = await call('project', { parts: req.parts, insts: req.insts, views });
    return (typeof answer === 'string' ? JSON.parse(answer) : answer) as ViewLines[];
  });
}
