// Moving the command's pick on by itself: when a command has just started with its current
// input already in, or the current input has just come in, the next later input that needs a
// pick (and is not in yet, or still holds a default the command chose) becomes the current pick.
// An input where one keeps adding (`stay`) never moves on, and going back to an earlier input to
// add more stays there.
import type { Command, PickMode } from '../../model/session';
import type { Step } from './steps';

/** What the card remembers between two looks at the command. */
export interface AdvanceMemory {
  draftId: string;
  pick: PickMode;
  done: boolean;
}

/** The step the current pick serves: the first with that pick. */
export const stepOfPick = (steps: readonly Step[], pick: PickMode): number => steps.findIndex((s) => s.pick === pick);

/** The step being worked on: the current pick's step when it is not done, else the first not done. */
export function activeStep(steps: readonly Step[], pick: PickMode): number {
  const own = stepOfPick(steps, pick);
  if (own >= 0 && !steps[own].done) return own;
  return steps.findIndex((s) => !s.done);
}

/**
 * The pick to move on to (or null to stay) and what to remember for the next look. Every look
 * (each change of the command) passes through here.
 */
export function advancePick(
  memory: AdvanceMemory | null,
  cmd: Pick<Command, 'draft' | 'pick'>,
  steps: readonly Step[],
): { memory: AdvanceMemory; pick: PickMode | null } {
  const at = stepOfPick(steps, cmd.pick);
  const step = at >= 0 ? steps[at] : undefined;
  const done = !!step?.done;
  const next: AdvanceMemory = { draftId: cmd.draft.id, pick: cmd.pick, done };
  const started = !memory || memory.draftId !== cmd.draft.id;
  const cameIn = !started && memory.pick === cmd.pick && !memory.done && done;
  if (!step || step.stay || !done || !(started || cameIn)) return { memory: next, pick: null };
  const later = steps.slice(at + 1).find((s) => s.pick && s.pick !== cmd.pick && (!s.done || s.auto));
  if (!later?.pick) return { memory: next, pick: null };
  return { memory: { ...next, pick: later.pick, done: later.done }, pick: later.pick };
}
