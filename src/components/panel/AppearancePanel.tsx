// The appearance browser: which preset each body of the last rebuild wears, and the swatches that
// change it. Stand-alone it closes back to the properties; embedded in the render environment not.
import { useState } from 'react';
import { useStore } from '../../model/store';
import { APPEARANCES, appearance, bodyLook, swatchCss, type AppearanceGroup } from '../../appearance/appearances';
import { Icon } from '../../widgets/Icon';

const GROUPS: readonly AppearanceGroup[] = ['Metal', 'Plastic', 'Other'];
const NO_BODIES: never[] = [];

export function AppearancePanel({ embedded = false }: { embedded?: boolean }) {
  const bodies = useStore((s) => s.result?.bodies ?? NO_BODIES);
  const looks = useStore((s) => s.appearances);
  const setAppearance = useStore((s) => s.setAppearance);
  const [chosen, setChosen] = useState(0);
  const body = chosen < bodies.length ? chosen : 0;
  const current = appearance(bodyLook(looks, bodies, body));
  return (
    <section className="pp-card" aria-label="Appearance">
      <header className="pp-head">
        <h3>Appearance</h3>
        {!embedded && (
          <button
            type="button"
            className="pp-close"
            title="Close"
            onClick={() => useStore.getState().setPanel('props')}
          >
            <Icon name="x" size={14} />
          </button>
        )}
      </header>
      {bodies.length === 0 ? (
        <p className="pp-hint">Create a body first.</p>
      ) : (
        <>
          <label className="pp-field">
            <span>Body</span>
            <select value={body} onChange={(e) => setChosen(Number(e.target.value))}>
              {bodies.map((_, i) => (
                <option key={i} value={i}>{`Body ${i + 1} · ${appearance(bodyLook(looks, bodies, i)).name}`}</option>
              ))}
            </select>
          </label>
          {GROUPS.map((group) => (
            <div key={group} className="pp-swatch-group">
              <h4>{group}</h4>
              <div className="pp-swatches">
                {APPEARANCES.filter((a) => a.group === group).map((a) => (
                  <button
                    key={a.id}
                    type="button"
                    title={a.name}
                    aria-label={a.name}
                    className={a.id === current.id ? 'pp-swatch on' : 'pp-swatch'}
                    style={{ background: swatchCss(a) }}
                    onClick={() => setAppearance(body, a.id)}
                  />
                ))}
              </div>
            </div>
          ))}
          <p className="pp-current">{current.name}</p>
        </>
      )}
    </section>
  );
}
