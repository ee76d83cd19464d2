// Editing actions: undo and redo on the active history, the feature-list edits of the browser and
// the timeline (delete, suppress, visibility, rename, edit), confirming and cancelling a command,
// and what Escape and Delete do where no editor takes them.
import { activeHistory, type StoreState } from '../store';
import type { Command } from '../session';
import { isHideable, type C3, type Feature, type Sketch3dFeature } from '../types';
import { busy, call, info, noChange, type ActionContext, type UserAction } from './types';

/** Undo or redo on the active history: the store routes the step to the target that has it. */
function historyStep(back: boolean): UserAction['perform'] {
  return () => ({ calls: [call(back ? 'undo' : 'redo')] });
}

/** The feature an entry acts on: the one it was opened on, else the one selected. */
function targetOf(s: StoreState, ctx: ActionContext): Feature | undefined {
  const id = ctx.feature ?? s.featureSel;
  return id ? s.features.find((f) => f.id === id) : undefined;
}

const hasTarget = (s: StoreState, ctx: ActionContext) => targetOf(s, ctx) !== undefined;

/** The point that a running 3D-sketch command edits, when it edits one. */
function selectedPoint(s: StoreState): { command: Command; draft: Sketch3dFeature; index: number } | null {
  const command = s.command;
  if (command?.pick !== 'edit3d' || command.draft.type !== 'sketch3d' || command.sel === undefined) return null;
  const index = command.sel;
  if (!Number.isInteger(index) || index < 0 || index >= command.draft.points.length) return null;
  return { command, draft: command.draft, index };
}

/**
 * The constraints of a 3D sketch once point i is gone: those that fix it or name one of the two
 * segments meeting there (i − 1 and i) go, and the points and segments after it move down one.
 */
export function withoutPoint(constraints: readonly C3[], i: number): C3[] {
  const meets = (seg: number | undefined) => seg === i - 1 || seg === i;
  const lower = (n: number) => (n > i ? n - 1 : n);
  return constraints
    .filter((c) => (c.kind === 'fix' ? c.a !== i : !meets(c.a) && !meets(c.b)))
    .map((c) => (c.b === undefined ? { ...c, a: lower(c.a) } : { ...c, a: lower(c.a), b: lower(c.b) }));
}

export const EDIT_ACTIONS: readonly UserAction[] = [
  {
    id: 'edit.undo',
    label: 'Undo',
    icon: 'undo',
    keys: ['Mod+Z'],
    scope: 'app',
    enabled: (s) => activeHistory(s).past > 0,
    perform: historyStep(true),
  },
  {
    id: 'edit.redo',
    label: 'Redo',
    icon: 'redo',
    keys: ['Mod+Shift+Z', 'Mod+Y'],
    scope: 'app',
    enabled: (s) => activeHistory(s).future > 0,
    perform: historyStep(false),
  },
  {
    // a click on a browser row or timeline item: selects it, or clears the selection when it was
    id: 'feature.select',
    label: 'Select',
    icon: 'select',
    enabled: (s, ctx) => ctx.feature !== undefined && s.features.some((f) => f.id === ctx.feature),
    perform: (s, ctx) => ({ calls: [call('selectFeature', s.featureSel === ctx.feature ? null : ctx.feature!)] }),
  },
  {
    id: 'feature.delete',
    label: 'Delete',
    icon: 'trash',
    keys: ['Delete', 'Backspace'],
    scope: 'model',
    enabled: hasTarget,
    perform: (s, ctx) => {
      const f = targetOf(s, ctx)!;
      return {
        calls: [call('deleteFeature', f.id)],
        ...(ctx.via === 'key' ? info(`Deleted ${f.name}  ·  Ctrl+Z brings it back`) : {}),
      };
    },
  },
  {
    id: 'feature.suppress',
    label: 'Suppress',
    icon: 'eyeOff',
    enabled: hasTarget,
    show: (s, ctx) =>
      targetOf(s, ctx)?.suppressed ? { label: 'Unsuppress', icon: 'eye' } : { label: 'Suppress', icon: 'eyeOff' },
    perform: (s, ctx) => ({ calls: [call('toggleSuppress', targetOf(s, ctx)!.id)] }),
  },
  {
    // drawn-only kinds are hidden in the view without an undo step or an unsaved mark
    id: 'feature.toggleHidden',
    label: 'Toggle visibility',
    icon: 'eye',
    enabled: (s, ctx) => {
      const f = targetOf(s, ctx);
      return f !== undefined && isHideable(f);
    },
    perform: (s, ctx) => ({ calls: [call('toggleHidden', targetOf(s, ctx)!.id)] }),
  },
  {
    id: 'feature.rename',
    label: 'Rename',
    icon: 'text',
    enabled: hasTarget,
    perform: (s, ctx) => {
      // an emptied name field keeps the old name
      if (!ctx.text) return noChange;
      return { calls: [call('renameFeature', targetOf(s, ctx)!.id, ctx.text)] };
    },
  },
  {
    id: 'feature.edit',
    label: 'Edit',
    icon: 'direct',
    enabled: hasTarget,
    perform: (s, ctx) => ({ calls: [call('editFeature', targetOf(s, ctx)!.id)] }),
  },
  {
    id: 'menu.editSketch',
    label: 'Edit Sketch',
    icon: 'sketch',
    enabled: (s, ctx) => s.features.some((f) => f.id === ctx.feature && f.type === 'sketch'),
    perform: (_s, ctx) => ({ calls: [call('editSketch', ctx.feature!)] }),
  },
  {
    id: 'timeline.edit',
    label: 'Edit Feature',
    icon: 'direct',
    enabled: hasTarget,
    perform: (s, ctx) => ({ calls: [call('editFeature', targetOf(s, ctx)!.id)] }),
  },
  {
    id: 'command.ok',
    label: 'OK',
    icon: 'check',
    keys: ['Enter'],
    scope: 'command',
    enabled: (s) => s.command !== null,
    perform: () => ({ calls: [call('okCommand')] }),
  },
  {
    id: 'command.cancel',
    label: 'Cancel',
    icon: 'x',
    keys: ['Escape'],
    scope: 'command',
    enabled: (s) => s.command !== null || s.pickingSketchPlane,
    perform: () => ({ calls: [call('cancelCommand')] }),
  },
  {
    id: 'sketch3d.deletePoint',
    label: 'Delete Point',
    icon: 'trash',
    keys: ['Delete', 'Backspace'],
    scope: 'command',
    enabled: (s) => selectedPoint(s) !== null,
    perform: (s) => {
      const { draft, index } = selectedPoint(s)!;
      const points = draft.points.filter((_, k) => k !== index);
      const next: Sketch3dFeature = { ...draft, points };
      if (draft.constraints) next.constraints = withoutPoint(draft.constraints, index);
      return {
        calls: [call('deleteDraftPoint', next)],
        ...info(`Point P${index + 1} deleted  ·  Ctrl+Z brings it back`),
      };
    },
  },
  {
    id: 'measure.done',
    label: 'Done',
    icon: 'check',
    keys: ['Escape'],
    scope: 'measure',
    enabled: (s) => s.measure !== null,
    perform: () => ({ calls: [call('endMeasure')] }),
  },
  {
    // Escape never leaves a sketch; the sketch editor takes the key first when it has a use for it
    id: 'sketch.escape',
    label: 'Cancel',
    icon: 'x',
    keys: ['Escape'],
    scope: 'sketch',
    enabled: (s) => s.mode === 'sketch',
    perform: () => info('Click Finish Sketch to leave the sketch'),
  },
  {
    id: 'selection.clear',
    label: 'Clear Selection',
    icon: 'select',
    keys: ['Escape'],
    scope: 'model',
    enabled: (s) => !busy(s),
    perform: () => ({ calls: [call('selectNothing')] }),
  },
];
