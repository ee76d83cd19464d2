// The render settings of the render environment: lighting, mode, quality, resolution and ground.
import type { RenderSettings } from '../../model/options';
import { runAction } from '../../model/actions';
import { useStore } from '../../model/store';
import { STYLES, type Lighting } from '../../appearance/lighting';
import { Icon } from '../../widgets/Icon';
import { Seg } from '../../widgets/fields/Seg';
import { Toggle } from '../../widgets/fields/Toggle';
import { AppearancePanel } from '../../components/panel/AppearancePanel';

/** The lighting styles in their table's order, by the label the studio gives each. */
const LIGHTING = (Object.keys(STYLES) as Lighting[]).map((l) => [l, STYLES[l].label] as const);
const MODE = [
  ['rt', 'Ray traced'],
  ['rast', 'Realtime'],
] as const;
const QUALITY = [
  ['100', 'Draft'],
  ['400', 'Good'],
  ['1500', 'High'],
  ['4000', 'Final'],
] as const;
const RESOLUTION = [
  ['0.5', '½'],
  ['1', '1×'],
  ['2', '2×'],
] as const;

export function StudioPanel() {
  const render = useStore((s) => s.render);
  const setRender = useStore((s) => s.setRender);
  const setEnv = useStore((s) => s.setEnv);
  const set = (patch: Partial<RenderSettings>) => setRender(patch);
  return (
    <section className="pp-card" aria-label="Render Studio">
      <header className="pp-head">
        <h3>Render Studio</h3>
        <span className="pp-aside">path traced</span>
      </header>
      <div className="pp-row">
        <span>Lighting style</span>
        <Seg
          label="Lighting style"
          small
          value={render.lighting}
          options={LIGHTING}
          onChange={(v) => set({ lighting: v })}
        />
      </div>
      <div className="pp-row">
        <span>Mode</span>
        <Seg
          label="Mode"
          small
          value={render.raytrace ? 'rt' : 'rast'}
          options={MODE}
          onChange={(v) => set({ raytrace: v === 'rt' })}
        />
      </div>
      <div className="pp-row">
        <span>Quality (samples)</span>
        <Seg
          label="Quality (samples)"
          small
          value={String(render.maxSamples)}
          options={QUALITY}
          onChange={(v) => set({ maxSamples: Number(v) })}
        />
      </div>
      <div className="pp-row">
        <span>Resolution</span>
        <Seg
          label="Resolution"
          small
          value={String(render.scale)}
          options={RESOLUTION}
          onChange={(v) => set({ scale: Number(v) })}
        />
      </div>
      <Toggle label="Ground plane & shadows" value={render.ground} onChange={(v) => set({ ground: v })} />
      <div className="pp-actions">
        <button type="button" onClick={() => setEnv('model')}>
          Finish
        </button>
        <button type="button" className="accent" onClick={() => runAction('file.saveRender')}>
          <Icon name="image" size={16} /> Save Image
        </button>
      </div>
    </section>
  );
}

/** The studio's panel with the appearance browser under it: the bodies' looks beside the scene's settings. */
export function StudioColumn() {
  return (
    <>
      <StudioPanel />
      <AppearancePanel embedded />
    </>
  );
}
