// Actions that move the end-of-part marker: the timeline's step buttons and the "marker here"
// entries of the browser and timeline menus. The marker never moves while a command runs or a
// sketch is open.
import type { StoreState } from '../store';
import { busy, call, type ActionContext, type UserAction } from './types';

/** Where the marker stands now, as a count of active features. */
function position(s: StoreState): number {
  return s.marker ?? s.features.length;
}

function indexOf(s: StoreState, ctx: ActionContext): number {
  const id = ctx.feature ?? s.featureSel;
  return id ? s.features.findIndex((f) => f.id === id) : -1;
}

function step(
  id: string,
  label: string,
  icon: 'first' | 'prev' | 'next' | 'last',
  to: (s: StoreState) => number,
): UserAction {
  return {
    id,
    label,
    icon,
    enabled: (s) => !busy(s),
    perform: (s) => ({ calls: [call('setMarker', to(s))] }),
  };
}

function markerHere(id: string, label: string): UserAction {
  return {
    id,
    label,
    icon: 'last',
    enabled: (s, ctx) => !busy(s) && indexOf(s, ctx) >= 0,
    perform: (s, ctx) => ({ calls: [call('setMarker', indexOf(s, ctx))] }),
  };
}

export const TIMELINE_ACTIONS: readonly UserAction[] = [
  step('timeline.beginning', 'Beginning', 'first', () => 0),
  step('timeline.back', 'Step back', 'prev', (s) => Math.max(0, position(s) - 1)),
  step('timeline.forward', 'Step forward', 'next', (s) => Math.min(s.features.length, position(s) + 1)),
  step('timeline.end', 'End', 'last', (s) => s.features.length),
  markerHere('feature.markerHere', 'Move End of Part Here'),
  markerHere('timeline.markerHere', 'Roll History Marker Here'),
];
