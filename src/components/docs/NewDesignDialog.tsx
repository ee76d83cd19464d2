// The new-design dialog: the five kinds of design as cards beside a panel with the chosen kind's
// description, its name and its unit. It opens on "Part Design" with an empty name each time, the
// focus in the name box; the unit is the one last chosen for a new design. Choosing a kind puts
// the focus back in the name box (or on the dialog, for a drawing, which has no name), so what is
// typed next names the design and Enter creates it. Escape and Enter belong to it while it is
// open, before any other handler sees them.
import { useEffect, useRef, useState } from 'react';
import { loadNewUnits, saveNewUnits } from '../../model/options';
import type { LenUnit } from '../../model/types';
import { Icon } from '../../widgets/Icon';
import { Modal } from '../../widgets/Modal';
import { NEW_KINDS, type NewKind } from '../../documents/tabs/names';
import { assemblyStarter } from '../../documents/tabs/parts';
import { newTab, setNewDialog, suggestName, useDocs } from '../../documents/tabs/store';
import './docs.css';

/** Whether a kind can be made in this build: assemblies need the assembly store. */
function available(kind: NewKind): boolean {
  return kind !== 'assembly' || assemblyStarter() !== undefined;
}

/** Makes the design: the unit is remembered for the next one. */
function createDesign(kind: NewKind, name: string, unit: LenUnit): void {
  if (!available(kind)) return;
  saveNewUnits(unit);
  newTab(kind, name, unit);
}

const UNITS: readonly [LenUnit, string][] = [
  ['mm', 'Millimetre (mm)'],
  ['in', 'Inch (in)'],
];

export function NewDesignDialog() {
  const open = useDocs((s) => s.newDialog);
  // read once, when the dialog is first made
  const [unit, setUnit] = useState<LenUnit>(loadNewUnits);
  return open ? <NewDesignCard unit={unit} setUnit={setUnit} /> : null;
}

function NewDesignCard({ unit, setUnit }: { unit: LenUnit; setUnit: (u: LenUnit) => void }) {
  // mounted afresh on every opening: part, and no name
  const [kind, setKind] = useState<NewKind>('part');
  const [name, setName] = useState('');
  // counts the choices of a kind, so that choosing the chosen card again still moves the focus
  const [choices, setChoices] = useState(0);
  const card = NEW_KINDS.find((k) => k.kind === kind)!;
  const nameBox = useRef<HTMLInputElement>(null);
  const dialog = useRef<HTMLDivElement>(null);
  // the name is typed straight away: its box has the focus when the dialog opens and after a kind
  // is chosen (a card keeps no focus, or the keys would go to it and Enter would only click it)
  useEffect(() => (nameBox.current ?? dialog.current)?.focus(), [choices]);

  const choose = (chosen: NewKind) => {
    setKind(chosen);
    setChoices((n) => n + 1);
  };
  const enter = (e: KeyboardEvent) => {
    if (e.key !== 'Enter' || e.target instanceof HTMLButtonElement) return false;
    createDesign(kind, name, unit);
    return true;
  };

  return (
    <Modal
      className="new-design-backdrop"
      onEscape={() => setNewDialog(false)}
      onOverlayKey={enter}
      onPointerDown={(e) => {
        if (e.target === e.currentTarget) setNewDialog(false);
      }}
    >
      <div className="new-design" role="dialog" aria-modal="true" aria-label="New design" ref={dialog} tabIndex={-1}>
        <div className="new-design-head">
          <h2>What do you want to design?</h2>
          <button
            type="button"
            className="icon-btn"
            title="Close (Esc)"
            aria-label="Close"
            onClick={() => setNewDialog(false)}
          >
            <Icon name="x" size={16} />
          </button>
        </div>
        <div className="new-design-body">
          <div className="new-design-kinds">
            {NEW_KINDS.map((k) => (
              <button
                type="button"
                key={k.kind}
                className={k.kind === kind ? 'kind-card on' : 'kind-card'}
                disabled={!available(k.kind)}
                title={available(k.kind) ? undefined : 'Assemblies are not part of this build yet'}
                onClick={() => choose(k.kind)}
                onDoubleClick={() => createDesign(k.kind, name, unit)}
              >
                <Icon name={k.icon} size={42} />
                <span>{k.label}</span>
              </button>
            ))}
          </div>
          <div className="new-design-side">
            <h3>{card.label}</h3>
            <p>{card.description}</p>
            {kind !== 'drawing' && (
              <>
                <label className="new-design-field">
                  <span>Name</span>
                  <input
                    ref={nameBox}
                    value={name}
                    placeholder={suggestName(kind)}
                    onChange={(e) => setName(e.target.value)}
                    spellCheck={false}
                  />
                </label>
                <div className="new-design-field">
                  <span>Units</span>
                  <div className="new-design-units" role="radiogroup" aria-label="Units">
                    {UNITS.map(([u, label]) => (
                      <button
                        type="button"
                        key={u}
                        role="radio"
                        aria-checked={u === unit}
                        className={u === unit ? 'on' : undefined}
                        onClick={() => setUnit(u)}
                      >
                        {label}
                      </button>
                    ))}
                  </div>
                </div>
              </>
            )}
          </div>
        </div>
        <div className="new-design-actions">
          <button type="button" className="plain-btn" onClick={() => setNewDialog(false)}>
            Cancel <kbd>Esc</kbd>
          </button>
          <button
            type="button"
            className="accent-btn"
            disabled={!available(kind)}
            onClick={() => createDesign(kind, name, unit)}
          >
            Create <kbd>Enter</kbd>
          </button>
        </div>
      </div>
    </Modal>
  );
}
