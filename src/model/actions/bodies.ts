// Actions on the bodies of the last rebuild, from the browser's body rows and menu and from the
// marking menu: showing and hiding them (document settings without an undo step) and moving one.
import type { StoreState } from '../store';
import { busy, call, type ActionContext, type UserAction } from './types';

function bodyOf(ctx: ActionContext): number | undefined {
  const b = ctx.body;
  return b !== undefined && Number.isInteger(b) && b >= 0 ? b : undefined;
}

const hidden = (s: StoreState, ctx: ActionContext) => s.hiddenBodies.includes(bodyOf(ctx)!);

export const BODY_VISIBILITY_ACTIONS: readonly UserAction[] = [
  {
    id: 'body.toggle',
    label: 'Hide',
    icon: 'eyeOff',
    enabled: (_s, ctx) => bodyOf(ctx) !== undefined,
    show: (s, ctx) => (hidden(s, ctx) ? { label: 'Show', icon: 'eye' } : { label: 'Hide', icon: 'eyeOff' }),
    perform: (_s, ctx) => ({ calls: [call('toggleBody', bodyOf(ctx)!)] }),
  },
  {
    id: 'body.hide',
    label: 'Hide Body',
    icon: 'eyeOff',
    enabled: (s, ctx) => bodyOf(ctx) !== undefined && !hidden(s, ctx),
    perform: (_s, ctx) => ({ calls: [call('toggleBody', bodyOf(ctx)!)] }),
  },
  {
    id: 'body.showAll',
    label: 'Show All Bodies',
    icon: 'eye',
    enabled: (s) => s.hiddenBodies.length > 0,
    perform: () => ({ calls: [call('showAllBodies')] }),
  },
  {
    // the command starts on that body; its result reaches the part's history when it is confirmed
    id: 'body.move',
    label: 'Move Body',
    icon: 'move',
    enabled: (s, ctx) => !busy(s) && bodyOf(ctx) !== undefined,
    perform: (_s, ctx) => ({ calls: [call('startCommand', 'moveBody', { body: bodyOf(ctx)! })] }),
  },
];
