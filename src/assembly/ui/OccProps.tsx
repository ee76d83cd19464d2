// The properties of one selected occurrence: what it is (linked part or component), its figures
// (bodies, volume, the mass of one piece), where it stands, whether it is grounded, its material
// and appearance, and the commands that act on it.
import { DEFAULT_MATERIAL, MATERIALS, density } from '../../model/materials';
import { useStore } from '../../model/store';
import { fmtVolume } from '../../model/units';
import { APPEARANCES, bodyLook } from '../../appearance/appearances';
import {
  breakLink,
  copyOccurrence,
  editInPlace,
  fmtMass,
  setComponentAppearance,
  setComponentMaterial,
  setGrounded,
  startJoint,
  startMove,
  updateFromFile,
  useAsm,
} from '../store';
import type { AsmComponent, CompResult, Occurrence } from '../types';
import { Icon } from '../../widgets/Icon';
import { positionTexts } from './placement';
import { Stat } from './Stat';

export const LINKED_MATERIAL_TIP = "A linked part's material is set in its own file";

/** The volume of a component's bodies that are not surfaces, in mm³. */
function solidVolume(result: CompResult | undefined): number {
  return (result?.res?.bodies ?? []).reduce(
    (sum, b) => sum + (!b.surface && typeof b.volume === 'number' && Number.isFinite(b.volume) ? b.volume : 0),
    0,
  );
}

const materialText = (name: string) => `${name} · ${density(name)} g/cm³`;

function MaterialField({ comp }: { comp: AsmComponent }) {
  const material = comp.part.material ?? DEFAULT_MATERIAL;
  if (comp.source) {
    return (
      <div className="pp-field asm-readonly" title={LINKED_MATERIAL_TIP}>
        <span>Material</span>
        <span className="asm-material" aria-label="Material">
          {materialText(material)}
        </span>
      </div>
    );
  }
  return (
    <label className="pp-field">
      <span>Material</span>
      <select value={material} onChange={(e) => setComponentMaterial(comp.id, e.target.value)}>
        {MATERIALS.map(([name]) => (
          <option key={name} value={name}>
            {materialText(name)}
          </option>
        ))}
      </select>
    </label>
  );
}

export function OccProps({ occ, comp }: { occ: Occurrence; comp: AsmComponent }) {
  const result = useAsm((s) => s.results[comp.id]);
  const stale = useAsm((s) => s.outdated.includes(comp.id));
  const bodies = result?.res?.bodies;
  const volume = solidVolume(result);
  const mass = (volume / 1000) * density(comp.part.material ?? DEFAULT_MATERIAL);
  const place = positionTexts(occ.T);
  const look = bodies?.length ? (bodyLook(comp.part.appearances ?? {}, bodies, 0) ?? APPEARANCES[0].id) : null;
  return (
    <section className="pp-card asm-props" aria-label="Component">
      <header className="pp-head">
        <h3 className="asm-title">
          <span className="asm-head-icon">
            <Icon name={comp.source ? 'link' : 'component'} size={16} />
          </span>
          {occ.name}
        </h3>
        <span className="pp-aside">{comp.source ? 'linked part' : 'component'}</span>
      </header>
      {comp.source && <p className="pp-hint asm-path">{`${comp.source.path}${stale ? ' · changed on disk' : ''}`}</p>}
      <div className="pp-stats">
        <Stat label="Bodies" value={bodies ? String(bodies.length) : '…'} />
        <Stat label="Volume" value={fmtVolume(volume).join(' ')} />
        <Stat label="Mass" value={fmtMass(mass)} sub="each" />
      </div>
      <div className="pp-field asm-position" aria-label="Position">
        <span>Position</span>
        <span className="asm-pos-values">
          <span className="asm-pos-at">{place.at}</span>
          <span className="asm-pos-turn">{place.turn}</span>
        </span>
      </div>
      <label className="pp-field asm-switch">
        <span>Grounded</span>
        <input
          type="checkbox"
          role="switch"
          checked={occ.grounded === true}
          onChange={(e) => setGrounded(occ.id, e.target.checked)}
        />
      </label>
      <MaterialField comp={comp} />
      {look !== null && (
        <label className="pp-field">
          <span>Appearance</span>
          <select value={look} onChange={(e) => setComponentAppearance(comp.id, e.target.value)}>
            {APPEARANCES.map((a) => (
              <option key={a.id} value={a.id}>
                {a.name}
              </option>
            ))}
          </select>
        </label>
      )}
      <div className="pp-actions asm-buttons">
        {comp.source ? (
          <>
            <button type="button" onClick={() => void useStore.getState().openFileAt(comp.source!.path)}>
              Open Part
            </button>
            {stale && (
              <button type="button" onClick={() => void updateFromFile([comp.id])}>
                Update from File
              </button>
            )}
            <button type="button" onClick={() => breakLink(comp.id)}>
              Break Link
            </button>
          </>
        ) : (
          <button type="button" onClick={() => editInPlace(occ.id)}>
            Edit in Place
          </button>
        )}
        <button type="button" onClick={() => startMove([occ.id])}>
          Move
        </button>
        <button type="button" onClick={() => startJoint('rigid')}>
          Joint
        </button>
        <button type="button" onClick={() => copyOccurrence(occ.id)}>
          Insert Another
        </button>
      </div>
    </section>
  );
}
