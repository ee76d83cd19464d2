// What the tool card shows in each situation: its title and icon, its rows (the steps, with the
// one being worked on), the tip and the buttons that finish or leave. A command's rows are its
// inputs, the line of values left to set and how to finish; the sketch tools, the choice of a
// sketch plane and measuring have cards of their own (an environment may dock its own instead).
import { featureIcon } from '../../model/featureIcons';
import { featureLabel } from '../../model/types';
import type { StoreState } from '../../model/store';
import type { PickMode } from '../../model/session';
import { activeStep, stepOfPick } from './advance';
import { commandHint } from './hints';
import { commandSteps, type Step, type StepContext } from './steps';
import { toolIcon, toolName } from './toolNames';
import { countText } from './units';

/** The card's kind; 'fit' is an environment's card (the scan fit waiting for its click). */
export type CardKind = 'command' | 'tool' | 'select' | 'plane' | 'fit' | 'measure';

export interface CardModel {
  kind: CardKind;
  title: string;
  icon: string;
  rows: Step[];
  /** index of the row being worked on, -1 for none */
  active: number;
  tip: string;
  /** whether the card has an OK button */
  ok: boolean;
  /** the button that leaves: "Cancel", "Done", or none */
  leave: 'Cancel' | 'Done' | null;
}

type CardState = Pick<
  StoreState,
  'command' | 'mode' | 'sketchTool' | 'sketchPrompt' | 'pickingSketchPlane' | 'measure' | 'units' | 'features'
>;

/** The card of the running command. */
export function commandCard(s: CardState): CardModel | null {
  const cmd = s.command;
  if (!cmd) return null;
  const ctx: StepContext = { units: s.units, features: s.features };
  const { steps, values } = commandSteps(cmd, ctx);
  const finish =
    cmd.draft.type === 'sketch3d'
      ? 'OK / Enter finishes the 3D sketch'
      : cmd.editId
        ? 'OK / Enter applies the change'
        : 'OK / Enter creates it';
  const rows: Step[] = [...steps, ...(values ? [{ label: values, done: false }] : []), { label: finish, done: false }];
  const own = stepOfPick(steps, cmd.pick);
  const active = activeStep(steps, cmd.pick);
  return {
    kind: 'command',
    title: cmd.editId ? `Edit ${cmd.draft.name}` : featureLabel(cmd.draft),
    icon: featureIcon(cmd.draft),
    rows,
    active: active >= 0 ? active : steps.length,
    tip: (own >= 0 ? steps[own].hint : undefined) ?? commandHint(cmd, ctx),
    ok: true,
    leave: 'Cancel',
  };
}

/** The card docked at the top of the right-hand panel outside commands, or null when none shows. */
export function dockedCard(s: CardState): CardModel | null {
  if (s.mode === 'sketch') {
    if (s.sketchTool === 'select') {
      return {
        kind: 'select',
        title: 'Select',
        icon: 'select',
        rows: [{ label: 'Click or box-select geometry  ·  drag it to move it  ·  Delete removes', done: false }],
        active: 0,
        tip: 'Box left→right = fully inside, right→left = touching  ·  click a dimension to edit it',
        ok: false,
        leave: null,
      };
    }
    return {
      kind: 'tool',
      title: toolName(s.sketchTool),
      icon: toolIcon(s.sketchTool),
      rows: [{ label: s.sketchPrompt?.step ?? '', done: false }],
      active: 0,
      tip: s.sketchPrompt?.tip ?? '',
      ok: true,
      leave: 'Cancel',
    };
  }
  if (s.pickingSketchPlane && !s.command) {
    return {
      kind: 'plane',
      title: 'New 2D Sketch',
      icon: 'sketch',
      rows: [
        { label: 'Click an origin plane, work plane or flat face', done: false },
        { label: 'Draw the sketch, then Finish Sketch', done: false },
      ],
      active: 0,
      tip: 'Press on a face and drag = sketch on a plane offset from it',
      ok: false,
      leave: 'Cancel',
    };
  }
  if (s.measure) {
    const n = s.measure.pts.length;
    const rows: Step[] = [
      { label: 'Click the first point, edge or face', done: n >= 1 },
      { label: 'Click the second one', done: n >= 2 },
      { label: 'Read the result in the panel  ·  click again to measure again', done: false },
    ];
    return {
      kind: 'measure',
      title: 'Measure',
      icon: 'measure',
      rows,
      active: rows.findIndex((r) => !r.done),
      tip: 'Two flat faces give the face distance (parallel) or the angle between them',
      ok: false,
      leave: 'Done',
    };
  }
  return null;
}

/** The text after a step's label: its count, "optional" and the automatic note. */
export function stepNotes(row: Step): string {
  const notes: string[] = [];
  if (row.count !== undefined && row.count > 0) notes.push(countText(row.count, row.unit));
  if (row.optional && !row.done) notes.push('optional');
  if (row.auto) notes.push(row.auto);
  return notes.map((n) => ` · ${n}`).join('');
}

/** The mark before a step: ✓ when done, else its number, or › when the card has one step. */
export const stepMark = (row: Step, index: number, total: number): string =>
  row.done ? '✓' : total === 1 ? '›' : String(index + 1);

/** The pick a click on a row makes current, or null when the row has none or is current. */
export function rowPick(row: Step, current: PickMode): PickMode | null {
  return row.pick && row.pick !== current ? row.pick : null;
}
