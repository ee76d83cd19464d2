// The tool card: which tool or command is at work, the inputs it needs in order with the one
// being worked on, a tip, and how to finish or leave. Embedded in a command's panel it also moves
// the pick on by itself as inputs come in; docked, it serves the sketch tools, the choice of a
// sketch plane and measuring, or shows the card an environment docks in its place (a scan fit
// waiting for its click). A click on a step that needs a pick makes that pick current.
import { useEffect, useRef } from 'react';
import { Icon } from '../../widgets/Icon';
import { runAction } from '../../model/actions';
import type { PickMode } from '../../model/session';
import { useStore } from '../../model/store';
import { advancePick, type AdvanceMemory } from '../../viewport/toolCard/advance';
import { commandCard, dockedCard, rowPick, stepMark, stepNotes, type CardModel } from '../../viewport/toolCard/card';
import { commandSteps } from '../../viewport/toolCard/steps';
import { FramePlaceView } from '../frame/slots';
import '../../styles/toolcard.css';

/** The open sketch editor's own finish and escape, when the view has one to offer. */
export interface CardEditor {
  ok(): void;
  escape(): void;
}

function useCardState() {
  const command = useStore((s) => s.command);
  const mode = useStore((s) => s.mode);
  const sketchTool = useStore((s) => s.sketchTool);
  const sketchPrompt = useStore((s) => s.sketchPrompt);
  const pickingSketchPlane = useStore((s) => s.pickingSketchPlane);
  const measure = useStore((s) => s.measure);
  const units = useStore((s) => s.units);
  const features = useStore((s) => s.features);
  return { command, mode, sketchTool, sketchPrompt, pickingSketchPlane, measure, units, features };
}

/** Moves the command's pick on as its inputs come in (the embedded card only). */
function useAutoAdvance(state: ReturnType<typeof useCardState>, on: boolean): void {
  const memory = useRef<AdvanceMemory | null>(null);
  const { command, units, features } = state;
  useEffect(() => {
    if (!on || !command) {
      memory.current = null;
      return;
    }
    const { steps } = commandSteps(command, { units, features });
    const next = advancePick(memory.current, command, steps);
    memory.current = next.memory;
    if (next.pick) useStore.getState().setPick(next.pick);
  }, [on, command, units, features]);
}

function finish(card: CardModel, editor?: CardEditor): void {
  if (card.kind === 'command') runAction('command.ok');
  else if (editor) editor.ok();
  else runAction('sketch.ok');
}

function leave(card: CardModel, editor?: CardEditor): void {
  if (card.kind === 'measure') runAction('measure.done');
  else if (card.kind === 'tool') {
    if (editor) editor.escape();
    else useStore.getState().dropSketchTool();
  } else runAction('command.cancel');
}

export function ToolCard({ embedded = false, editor }: { embedded?: boolean; editor?: CardEditor }) {
  const state = useCardState();
  useAutoAdvance(state, embedded);
  const card = embedded ? commandCard(state) : dockedCard(state);
  if (!card) return null;
  return (
    <CardView
      card={card}
      current={state.command?.pick ?? 'none'}
      onOk={() => finish(card, editor)}
      onLeave={() => leave(card, editor)}
    />
  );
}

/**
 * Draws a card: its head with the buttons it has (their clicks call back), its rows with the one
 * being worked on, and its tip. A command's row that needs a pick other than `current` makes it
 * current on a click. An environment's docked card draws with it too.
 */
export function CardView({
  card,
  current = 'none',
  onOk,
  onLeave,
}: {
  card: CardModel;
  current?: PickMode;
  onOk?: () => void;
  onLeave?: () => void;
}) {
  const total = card.rows.length;
  return (
    <section className={`toolcard toolcard-${card.kind}`} data-testid="toolcard" aria-label={card.title}>
      <header className="toolcard-head">
        <Icon name={card.icon} size={18} />
        <span className="toolcard-title">{card.title}</span>
        {(card.ok || card.leave) && (
          <span className="toolcard-actions">
            {card.ok && (
              <button type="button" className="toolcard-ok" onClick={onOk}>
                OK <kbd>Enter</kbd>
              </button>
            )}
            {card.leave && (
              <button type="button" className="toolcard-leave" onClick={onLeave}>
                {card.leave}
                {card.leave === 'Cancel' && <kbd>Esc</kbd>}
              </button>
            )}
          </span>
        )}
      </header>
      <ol className="toolcard-steps">
        {card.rows.map((row, i) => {
          const pick = card.kind === 'command' ? rowPick(row, current) : null;
          const cls = ['toolcard-step', row.done && 'done', i === card.active && 'active', pick && 'pickable'];
          return (
            <li
              key={i}
              className={cls.filter(Boolean).join(' ')}
              aria-current={i === card.active ? 'step' : undefined}
              onClick={pick ? () => useStore.getState().setPick(pick) : undefined}
            >
              <span className="toolcard-mark">{stepMark(row, i, total)}</span>
              <span className="toolcard-label">
                {row.label}
                <span className="toolcard-notes">{stepNotes(row)}</span>
              </span>
            </li>
          );
        })}
      </ol>
      {card.tip && <p className="toolcard-tip">{card.tip}</p>}
    </section>
  );
}

/**
 * The card at the top of the right-hand panel: the card an environment docks there (a scan fit),
 * or the docked card of the sketch tool, plane choice or measurement. A running command's card is
 * in the command's dialog instead.
 */
export function ToolCardDock({ editor }: { editor?: CardEditor }) {
  const running = useStore((s) => s.command !== null);
  return running ? null : <FramePlaceView place="card" own={() => <ToolCard editor={editor} />} />;
}
