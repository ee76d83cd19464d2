// The new-design dialog: the five kinds of design as cards beside a panel with the chosen kind's
// description, its name and its unit. It opens on "Part Design" with an empty name each time, the
// focus in the name box; the unit is the one last chosen for a new design. Escape and Enter belong
// to it while it is open, before any other handler sees them.
import { useEffect, useRef, useState } from 'react';
import { loadNewUnits, saveNewUnits } from '../../model/options';
import type { LenUnit } from '../../model/types';
import { Icon } from '../../widgets/Icon';
import { useOverlayKeys } from '../../widgets/useOutsideClick';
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
  const card = NEW_KINDS.find((k) => k.kind === kind)!;
  const nameBox = useRef<HTMLInputElement>(null);
  // the name is typed straight away: its box has the focus when the dialog opens
  useEffect(() => nameBox.current?.focus(), []);

  useOverlayKeys((e) => {
    if (e.key === 'Escape') setNewDialog(false);
    else if (e.key === 'Enter' && !(e.target instanceof HTMLButtonElement)) createDesign(kind, name, unit);
    else return false;
    return true;
  });

  return (
    <div
      className="new-design-backdrop"
      onPointerDown={(e) => {
        if (e.target === e.currentTarget) setNewDialog(false);
      }}
    >
      <div className="new-design" role="dialog" aria-modal="true" aria-label="New design">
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
                onClick={() => setKind(k.kind)}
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
    </div>
  );
}
